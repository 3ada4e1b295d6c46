# pralune_add_test(NAME tst_x SOURCES a.cpp ... LIBS lib ... LABELS label ...
#                  [SPLIT [ROWS function=n ...]])
# One Qt Test executable registered with CTest. Each test runs through run-test.sh, which
# gives it a fresh HOME and XDG folders under the build tree, so QSettings' native store,
# the configuration folder and the Documents folder never touch the user's own.
# SPLIT: a long executable runs as one CTest entry per test function, tst_x_<function>, each
# with a home of its own, side by side; ROWS runs a function with long rows in entries of n
# consecutive rows, tst_x_<function>_<k>, each failing unless all its rows ran (run-entry.sh).
# Under the sanitizers a whole executable of GUI tests can take minutes; an entry should take
# well under one.
set(PRALUNE_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/run-test.sh")
set(PRALUNE_TEST_ENTRIES "${CMAKE_CURRENT_LIST_DIR}/test-entries.cmake")
set(PRALUNE_TEST_ROW_CHECK "${CMAKE_CURRENT_LIST_DIR}/run-entry.sh")
set(PRALUNE_TEST_TIMEOUT 300)
set(PRALUNE_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8")

function(pralune_add_test)
    cmake_parse_arguments(T "SPLIT" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT;ROWS"
        ${ARGN})
    if(NOT T_NAME)
        message(FATAL_ERROR "pralune_add_test needs NAME")
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBS})
    add_dependencies(${T_NAME} pralune_translations)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT ${PRALUNE_TEST_TIMEOUT})
    endif()
    set(_environment "${PRALUNE_TEST_ENVIRONMENT};${T_ENVIRONMENT}")
    if(T_SPLIT)
        pralune_add_test_entries(NAME ${T_NAME} TARGET ${T_NAME} ROWS ${T_ROWS}
            LABELS ${T_LABELS} TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${_environment}")
        return()
    endif()
    set(_home "${CMAKE_BINARY_DIR}/test-homes/${T_NAME}")
    add_test(NAME ${T_NAME}
        COMMAND "${PRALUNE_TEST_RUNNER}" "${_home}" $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${T_NAME} PROPERTIES
        LABELS "${T_LABELS}"
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "${_environment}")
endfunction()

# pralune_add_test_entries(NAME name TARGET executable [EXCEPT f ...] [ROWS function=n ...]
#                          [GROUPS function=regex ...] [RUNNER command ...] LABELS ...
#                          TIMEOUT s ENVIRONMENT ... [FIXTURES_REQUIRED ...] [RESOURCE_LOCK ...])
# The entries of a split executable (see SPLIT above): each runs the executable with its
# functions or rows through run-test.sh, in a home of its own; RUNNER puts another command in
# its place that takes the home and what follows as run-test.sh does (a desktop's, say). The executable lists its
# functions once it is built (test-entries.cmake), so a new test function gets an entry of its
# own without a word here; EXCEPT leaves out those that entries of their own run; GROUPS runs
# together the rows whose tags differ only in what the regex matches (test-entries.cmake).
# Until the executable is built, one entry says so and fails.
function(pralune_add_test_entries)
    set(_properties LABELS TIMEOUT ENVIRONMENT FIXTURES_REQUIRED RESOURCE_LOCK)
    cmake_parse_arguments(E "" "NAME;TARGET" "EXCEPT;ROWS;GROUPS;RUNNER;${_properties}" ${ARGN})
    if(NOT E_RUNNER)
        set(E_RUNNER "${PRALUNE_TEST_RUNNER}")
    endif()
    set(_values "")
    foreach(_property IN LISTS _properties)
        if(DEFINED E_${_property})
            string(APPEND _values " ${_property} [==[${E_${_property}}]==]")
        endif()
    endforeach()
    set(_parameters "${CMAKE_CURRENT_BINARY_DIR}/${E_NAME}_entries_parameters.cmake")
    set(_entries "${CMAKE_CURRENT_BINARY_DIR}/${E_NAME}_entries.cmake")
    file(GENERATE OUTPUT "${_parameters}" CONTENT
"set(ENTRY_NAME [==[${E_NAME}]==])
set(ENTRY_EXCEPT [==[${E_EXCEPT}]==])
set(ENTRY_ROWS [==[${E_ROWS}]==])
set(ENTRY_GROUPS [==[${E_GROUPS}]==])
set(ENTRY_RUNNER [==[${E_RUNNER}]==])
set(ENTRY_LISTING_RUNNER [==[${PRALUNE_TEST_RUNNER}]==])
set(ENTRY_ROW_CHECK [==[${PRALUNE_TEST_ROW_CHECK}]==])
set(ENTRY_HOMES [==[${CMAKE_BINARY_DIR}/test-homes]==])
set(ENTRY_PROPERTIES [===[${_values}]===])
")
    add_custom_command(OUTPUT "${_entries}"
        COMMAND "${CMAKE_COMMAND}" -DPARAMETERS=${_parameters}
                -DEXECUTABLE=$<TARGET_FILE:${E_TARGET}> -DOUTPUT=${_entries}
                -P "${PRALUNE_TEST_ENTRIES}"
        DEPENDS ${E_TARGET} "${_parameters}" "${PRALUNE_TEST_ENTRIES}" "${PRALUNE_TEST_RUNNER}"
                "${PRALUNE_TEST_ROW_CHECK}"
        COMMENT "Listing the test functions of ${E_TARGET} for ${E_NAME}"
        VERBATIM)
    add_custom_target(${E_NAME}_entries ALL DEPENDS "${_entries}")
    set(_include "${CMAKE_CURRENT_BINARY_DIR}/${E_NAME}_include.cmake")
    file(WRITE "${_include}"
"if(EXISTS [==[${_entries}]==])
    include([==[${_entries}]==])
else()
    add_test([==[${E_NAME}_NOT_BUILT]==] [==[${E_NAME}_NOT_BUILT]==])
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()

# Adds each listed sub-folder that has a CMakeLists.txt; folders fill in as work lands.
function(pralune_add_present_subdirectories)
    foreach(_dir IN LISTS ARGN)
        if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/CMakeLists.txt")
            add_subdirectory(${_dir})
        endif()
    endforeach()
endfunction()

# pralune_add_folder_tests(LABELS label ... LIBS lib ... [SPLIT tst_x ...]
#                          [ROWS tst_x:function=n ...])
# Every tst_*.cpp of the calling folder becomes one test executable linked to LIBS; the .cpp
# files under support/ (fixtures shared by the folder's tests) are compiled into each; those
# named in SPLIT run as one entry per test function, ROWS as pralune_add_test's ROWS.
# A test that needs more than that is registered by hand in a *.cmake file of the folder,
# which this includes, and is named other than tst_*.cpp.
function(pralune_add_folder_tests)
    cmake_parse_arguments(F "" "" "LABELS;LIBS;ENVIRONMENT;SPLIT;ROWS" ${ARGN})
    file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    file(GLOB _support CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/support/*.h")
    foreach(_test IN LISTS _tests)
        get_filename_component(_name "${_test}" NAME_WE)
        set(_split "")
        if(_name IN_LIST F_SPLIT)
            set(_split SPLIT ROWS)
            foreach(_rows IN LISTS F_ROWS)
                if(_rows MATCHES "^${_name}:(.+)$")
                    list(APPEND _split "${CMAKE_MATCH_1}")
                    list(REMOVE_ITEM F_ROWS "${_rows}")
                endif()
            endforeach()
            list(REMOVE_ITEM F_SPLIT ${_name})
        endif()
        pralune_add_test(NAME ${_name} SOURCES ${_test} ${_support} ${_split}
            LIBS ${F_LIBS} LABELS ${F_LABELS} ENVIRONMENT ${F_ENVIRONMENT})
        target_include_directories(${_name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    endforeach()
    if(F_SPLIT OR F_ROWS)
        message(FATAL_ERROR "No split tst_*.cpp here for ${F_SPLIT} ${F_ROWS}")
    endif()
    file(GLOB _extra CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cmake")
    foreach(_file IN LISTS _extra)
        include("${_file}")
    endforeach()
endfunction()

# The desktops the tests that only a window manager shows run on: an X server with openbox,
# one per screen size, started by a CTest fixture before the first of those tests and stopped
# after the last (desktop-session.sh). Their tests carry the label desktop.
set(PRALUNE_DESKTOP_SESSIONS "${CMAKE_BINARY_DIR}/desktop-sessions")
set(PRALUNE_DESKTOP_SIZES 1280x800 1024x768 800x600)
set(PRALUNE_DESKTOP_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}")

# pralune_add_desktop_sessions(): the fixtures, once, in the tests' top folder.
function(pralune_add_desktop_sessions)
    set(_script "${PRALUNE_DESKTOP_SCRIPTS}/desktop-session.sh")
    foreach(_size IN LISTS PRALUNE_DESKTOP_SIZES)
        set(_session desktop_${_size})
        add_test(NAME ${_session}_start
            COMMAND sh "${_script}" start "${PRALUNE_DESKTOP_SESSIONS}" ${_session} ${_size})
        add_test(NAME ${_session}_stop
            COMMAND sh "${_script}" stop "${PRALUNE_DESKTOP_SESSIONS}" ${_session})
        set_tests_properties(${_session}_start PROPERTIES
            LABELS desktop FIXTURES_SETUP ${_session} TIMEOUT 300)
        set_tests_properties(${_session}_stop PROPERTIES
            LABELS desktop FIXTURES_CLEANUP ${_session} TIMEOUT 60)
    endforeach()
endfunction()

# pralune_add_desktop_test(NAME name TARGET executable SIZE WxH [ARGS test functions ...]
#                          [ROWS function=n ...])
# An executable already registered offscreen, run once more on the desktop of that size. The
# tests of one desktop run one at a time: a window of one would take the focus of another's.
# ROWS runs it in entries as pralune_add_test_entries does, each a process of its own: for what
# Qt sets up once per process.
function(pralune_add_desktop_test)
    cmake_parse_arguments(T "" "NAME;TARGET;SIZE" "ARGS;ROWS" ${ARGN})
    set(_session desktop_${T_SIZE})
    set(_runner sh "${PRALUNE_DESKTOP_SCRIPTS}/run-desktop-test.sh"
        "${PRALUNE_DESKTOP_SESSIONS}/${_session}.display")
    set(_environment "QT_QPA_PLATFORM=xcb;LANG=C.UTF-8;LC_ALL=C.UTF-8")
    if(T_ROWS)
        pralune_add_test_entries(NAME ${T_NAME} TARGET ${T_TARGET} ROWS ${T_ROWS}
            RUNNER ${_runner} LABELS desktop TIMEOUT 300 FIXTURES_REQUIRED ${_session}
            RESOURCE_LOCK ${_session} ENVIRONMENT "${_environment}")
        return()
    endif()
    add_test(NAME ${T_NAME}
        COMMAND ${_runner} "${CMAKE_BINARY_DIR}/test-homes/${T_NAME}"
                $<TARGET_FILE:${T_TARGET}> ${T_ARGS})
    set_tests_properties(${T_NAME} PROPERTIES
        LABELS desktop
        TIMEOUT 300
        FIXTURES_REQUIRED ${_session}
        RESOURCE_LOCK ${_session}
        ENVIRONMENT "${_environment}")
endfunction()
