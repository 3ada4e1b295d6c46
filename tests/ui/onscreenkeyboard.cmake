# The on-screen keyboard is the whole process' input method, chosen before the application
# object, and its windows behave as the program's only on an X server: the test runs on the
# desktops alone, at the sizes it was seen on, each row in a process of its own, as the keyboard
# ties its selection handles to the window it first comes up over, once in a process.
add_executable(tst_onscreenkeyboard onscreenkeyboard.cpp support/mainwindowchecks.cpp
    support/mainwindowchecks.h stalereceivers.cpp stalereceivers.h
    eventlooptest.cpp eventlooptest.h)
target_link_libraries(tst_onscreenkeyboard PRIVATE Qt5::Test pralune_ui
    $<$<TARGET_EXISTS:simbench>:simbench> Qt5::Widgets)
target_include_directories(tst_onscreenkeyboard PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
add_dependencies(tst_onscreenkeyboard pralune_translations)
foreach(_size 1280x800 1024x768)
    pralune_add_desktop_test(NAME tst_onscreenkeyboard_desktop_${_size}
        TARGET tst_onscreenkeyboard SIZE ${_size} ROWS noClickReachesAGoneWindow=1)
endforeach()
