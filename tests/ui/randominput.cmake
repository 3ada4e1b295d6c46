# Random input on the real window, for runs by hand on an X server with a window manager and
# xdotool (many starts, each its own seed); not a CTest entry, since its input is random.
add_executable(randominput randominput.cpp support/mainwindowchecks.cpp support/mainwindowchecks.h
    stalereceivers.cpp stalereceivers.h
    eventlooptest.cpp eventlooptest.h)
target_link_libraries(randominput PRIVATE Qt5::Test pralune_ui
    $<$<TARGET_EXISTS:simbench>:simbench> Qt5::Widgets)
target_include_directories(randominput PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
add_dependencies(randominput pralune_translations)
