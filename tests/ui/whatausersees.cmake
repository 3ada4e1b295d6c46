# The survey walks every kind of view along its roads through both fonts, themes and languages
# on the real window; under AddressSanitizer the whole walk takes most of an hour, and one row
# of the oscilloscope in the large font over two minutes on a loaded machine. One executable,
# its rows run by CTest in shards of one function, theme, language and kind of view each, side
# by side: no shard comes near its time limit on a machine twice as slow, and Qt Test's own
# limit for one row is the shard's. Started first, they are not the ones left running when
# everything else has finished.
set(_survey tst_whatausersees)
set(_survey_timeout 900)
add_executable(${_survey} whatausersees.cpp surveychecks.cpp surveychecks.h
    surveyreadings.cpp surveyreadings.h support/mainwindowchecks.cpp
    support/mainwindowchecks.h)
target_link_libraries(${_survey} PRIVATE Qt5::Test pralune_ui
    $<$<TARGET_EXISTS:simbench>:simbench> Qt5::Widgets)
target_include_directories(${_survey} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
add_dependencies(${_survey} pralune_translations)
set(_survey_shards)
set(_survey_functions whatAUserSees roadsToTheScreen restoredAtStart)
foreach(_function IN LISTS _survey_functions)
    foreach(_theme dark light)
        foreach(_language en ru)
            foreach(_kind oscilloscope multimeter generator supply)
                # The standard font's row before the large font's, whose glyphs are held to it.
                set(_shard "${_function}_${_theme}_${_language}_${_kind}")
                list(APPEND _survey_shards ${_shard})
                set(_survey_rows_${_shard}
                    "${_function}:${_theme}, ${_language}, standard, ${_kind}"
                    "${_function}:${_theme}, ${_language}, large, ${_kind}")
            endforeach()
        endforeach()
    endforeach()
endforeach()
foreach(_shard IN LISTS _survey_shards)
    set(_name ${_survey}_${_shard})
    add_test(NAME ${_name}
        COMMAND "${PRALUNE_TEST_RUNNER}" "${CMAKE_BINARY_DIR}/test-homes/${_name}"
                $<TARGET_FILE:${_survey}> ${_survey_rows_${_shard}})
    math(EXPR _survey_timeout_ms "${_survey_timeout} * 1000")
    set_tests_properties(${_name} PROPERTIES
        LABELS app
        TIMEOUT ${_survey_timeout}
        COST 1000
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;QTEST_FUNCTION_TIMEOUT=${_survey_timeout_ms}")
endforeach()
# Any other function of the survey is an entry of its own, as the executable lists them.
pralune_add_test_entries(NAME ${_survey} TARGET ${_survey} EXCEPT ${_survey_functions}
    LABELS app TIMEOUT ${PRALUNE_TEST_TIMEOUT}
    ENVIRONMENT "${PRALUNE_TEST_ENVIRONMENT}")
