# The survey walks every kind of view along its roads through both fonts, themes and languages
# on the real window; under AddressSanitizer the whole walk takes most of an hour. One
# executable, its rows run by CTest in entries side by side: one function, theme, language and
# kind of view each (and one size, for the function that looks at each size apart), the
# standard font's row before the large font's, whose glyphs are held to it. No entry comes near
# its time limit on a machine several times as slow; any other function is an entry of its own.
set(_survey tst_whatausersees)
add_executable(${_survey} whatausersees.cpp surveychecks.cpp surveychecks.h
    surveyreadings.cpp surveyreadings.h support/mainwindowchecks.cpp
    support/mainwindowchecks.h)
target_link_libraries(${_survey} PRIVATE Qt5::Test pralune_ui
    $<$<TARGET_EXISTS:simbench>:simbench> Qt5::Widgets)
target_include_directories(${_survey} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
add_dependencies(${_survey} pralune_translations)
set(_survey_fonts ", (standard|large)")
pralune_add_test_entries(NAME ${_survey} TARGET ${_survey}
    GROUPS whatAUserSees=${_survey_fonts} roadsToTheScreen=${_survey_fonts}
           restoredAtStart=${_survey_fonts}
    LABELS app TIMEOUT ${PRALUNE_TEST_TIMEOUT} ENVIRONMENT "${PRALUNE_TEST_ENVIRONMENT}")
