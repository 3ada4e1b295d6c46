# Writes the CTest entries of one Qt Test executable split by test function, after it is built:
#   cmake -DPARAMETERS=<file> -DEXECUTABLE=<file> -DOUTPUT=<file> -P test-entries.cmake
# The functions come from the executable itself (-functions), so a function added to the source
# gets its entry with the next build and none is left out. PARAMETERS (written by
# pralune_add_test) sets:
#   ENTRY_NAME      the executable's test name; an entry is ENTRY_NAME_<function>[_<group>]
#   ENTRY_RUNNER    the command each entry runs, which takes the entry's private home, the
#                   executable and its arguments: run-test.sh or a desktop's runner
#   ENTRY_LISTING_RUNNER run-test.sh, which lists the executable's contents offscreen
#   ENTRY_ROW_CHECK run-entry.sh, put before the runner of an entry that names rows
#   ENTRY_HOMES     the folder of the entries' homes, one per entry
#   ENTRY_EXCEPT    not these functions, which entries of their own run
#   ENTRY_ROWS      <function>=<n>: that function's rows in entries of n consecutive rows
#   ENTRY_GROUPS    <function>=<regex>: rows whose tags are the same once the regex's match is
#                   taken out run together, in their order; the rest names the entry
#   ENTRY_PROPERTIES the entries' test properties, as set_tests_properties takes them
cmake_minimum_required(VERSION 3.16)
include("${PARAMETERS}")

# Lists stay lists of lines whatever a data tag holds.
function(_entries_lines text out)
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(_entries_raw text out)
    string(REPLACE "<semicolon>" ";" text "${text}")
    string(REPLACE "<open>" "[" text "${text}")
    string(REPLACE "<close>" "]" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Runs the executable offscreen in a home of its own to ask it what it holds. Only the tests
# themselves check the start-up under the sanitizers: the listing leaves Qt's held memory and
# its uninstrumented locking unreported, as the tests do. Qt Test leaves by exit() once it has
# listed, so the temporary folders a test object makes at its construction stay: they are made
# in a folder of the listing's own.
function(_entries_ask option out)
    set(ENV{QT_QPA_PLATFORM} offscreen)
    set(ENV{ASAN_OPTIONS} "detect_leaks=0:abort_on_error=1")
    set(ENV{TSAN_OPTIONS} "report_bugs=0")
    set(_home "${ENTRY_HOMES}/${ENTRY_NAME}_listing")
    set(_temporary "${ENTRY_HOMES}/${ENTRY_NAME}_listing_temporary")
    file(MAKE_DIRECTORY "${_temporary}")
    set(ENV{TMPDIR} "${_temporary}")
    execute_process(COMMAND ${ENTRY_LISTING_RUNNER} "${_home}" "${EXECUTABLE}" ${option}
        OUTPUT_VARIABLE _listing ERROR_VARIABLE _error RESULT_VARIABLE _result)
    file(REMOVE_RECURSE "${_home}" "${_temporary}")
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "${EXECUTABLE} ${option} failed (${_result}):\n${_error}")
    endif()
    _entries_lines("${_listing}" _lines)
    set(${out} "${_lines}" PARENT_SCOPE)
endfunction()

set(_script "")
set(_entries "")
# An entry of rows fails unless each of them ran: Qt runs none past a tag it does not know, and
# still reports success. The entry of a function's last row also checks that the function has
# no row where it runs that the listing did not have (a tag made by the locale or the screen),
# which no entry would run: _last_row and _listed are those of the function being added.
function(_entries_add name)
    set(_arguments "")
    set(_rows 0)
    foreach(_argument IN LISTS ARGN)
        if(_argument MATCHES "^[^:]+:")
            math(EXPR _rows "${_rows} + 1")
        endif()
        _entries_raw("${_argument}" _argument)
        string(APPEND _arguments " [==[${_argument}]==]")
    endforeach()
    set(_runner "")
    list(LENGTH ARGN _count)
    if(_rows GREATER 0 AND _rows EQUAL _count)
        set(_runner " sh [==[${ENTRY_ROW_CHECK}]==] ${_rows}")
        if(_last_row IN_LIST ARGN)
            string(REGEX REPLACE ":.*" "" _function "${_last_row}")
            string(APPEND _runner " ${_function}=${_listed}")
        endif()
        string(APPEND _runner " --")
    endif()
    foreach(_part IN LISTS ENTRY_RUNNER)
        string(APPEND _runner " [==[${_part}]==]")
    endforeach()
    string(APPEND _script "add_test([==[${name}]==]${_runner}"
        " [==[${ENTRY_HOMES}/${name}]==]"
        " [==[${EXECUTABLE}]==]${_arguments})\n")
    set(_script "${_script}" PARENT_SCOPE)
    set(_entries ${_entries} "${name}" PARENT_SCOPE)
endfunction()

_entries_ask(-functions _listed)
set(_functions "")
foreach(_line IN LISTS _listed)
    if(_line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
        list(APPEND _functions "${CMAKE_MATCH_1}")
    elseif(NOT _line STREQUAL "")
        message(FATAL_ERROR "${EXECUTABLE} -functions: not a test function: ${_line}")
    endif()
endforeach()
if(NOT _functions)
    message(FATAL_ERROR "${EXECUTABLE} -functions lists no test function")
endif()

foreach(_function IN LISTS ENTRY_EXCEPT ENTRY_ROWS ENTRY_GROUPS)
    string(REGEX REPLACE "=.*" "" _function "${_function}")
    if(NOT _function IN_LIST _functions)
        message(FATAL_ERROR "${EXECUTABLE} has no test function ${_function}")
    endif()
endforeach()
if(ENTRY_EXCEPT)
    list(REMOVE_ITEM _functions ${ENTRY_EXCEPT})
endif()

set(_tagged "")
if(ENTRY_ROWS OR ENTRY_GROUPS)
    _entries_ask(-datatags _tagged)
endif()

# The rows of a function, as its entries name them. Qt runs the first of two rows of one tag
# wherever either is named, and the second never.
function(_entries_rows function out)
    set(_rows "")
    foreach(_line IN LISTS _tagged)
        if(NOT _line MATCHES "^[^ ]+ ${function} (.+)$")
            continue()
        endif()
        set(_row "${function}:${CMAKE_MATCH_1}")
        if(_row IN_LIST _rows)
            _entries_raw("${CMAKE_MATCH_1}" _tag)
            message(FATAL_ERROR "${EXECUTABLE}: ${function} has two rows tagged \"${_tag}\"")
        endif()
        list(APPEND _rows "${_row}")
    endforeach()
    set(${out} "${_rows}" PARENT_SCOPE)
endfunction()

foreach(_function IN LISTS _functions)
    set(_per_entry 0)
    foreach(_rows IN LISTS ENTRY_ROWS)
        if(_rows MATCHES "^${_function}=([0-9]+)$")
            set(_per_entry ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(_key "")
    foreach(_groups IN LISTS ENTRY_GROUPS)
        if(_groups MATCHES "^${_function}=(.+)$")
            set(_key "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    # -datatags prints "<class> <function> <tag>" for each row of a function with rows.
    set(_rows "")
    if(NOT _key STREQUAL "" OR _per_entry GREATER 0)
        _entries_rows(${_function} _rows)
    endif()
    set(_last_row "")
    list(LENGTH _rows _listed)
    if(_listed GREATER 0)
        list(GET _rows -1 _last_row)
    endif()
    if(NOT _key STREQUAL "")
        set(_names "")
        foreach(_row IN LISTS _rows)
            string(REGEX REPLACE "^${_function}:" "" _tag "${_row}")
            string(REGEX REPLACE "${_key}" "" _name "${_tag}")
            string(REGEX REPLACE "[^A-Za-z0-9]+" "_" _name "${_name}")
            string(REGEX REPLACE "^_|_$" "" _name "${_name}")
            if(NOT _name IN_LIST _names)
                list(APPEND _names "${_name}")
                set(_group_${_name} "")
            endif()
            list(APPEND _group_${_name} "${_row}")
        endforeach()
        if(NOT _names)
            message(FATAL_ERROR "${EXECUTABLE}: ${_function} has no rows to group")
        endif()
        foreach(_name IN LISTS _names)
            _entries_add("${ENTRY_NAME}_${_function}_${_name}" ${_group_${_name}})
        endforeach()
        continue()
    endif()
    if(_per_entry EQUAL 0)
        _entries_add("${ENTRY_NAME}_${_function}" "${_function}")
        continue()
    endif()
    set(_group "")
    set(_index 0)
    foreach(_row IN LISTS _rows)
        list(APPEND _group "${_row}")
        list(LENGTH _group _count)
        if(_count EQUAL _per_entry)
            math(EXPR _index "${_index} + 1")
            _entries_add("${ENTRY_NAME}_${_function}_${_index}" ${_group})
            set(_group "")
        endif()
    endforeach()
    if(_group OR _index EQUAL 0)
        math(EXPR _index "${_index} + 1")
        if(NOT _group)
            set(_group "${_function}")
        endif()
        _entries_add("${ENTRY_NAME}_${_function}_${_index}" ${_group})
    endif()
endforeach()

set(_names "")
foreach(_entry IN LISTS _entries)
    string(APPEND _names " [==[${_entry}]==]")
endforeach()
string(APPEND _script "set_tests_properties(${_names} PROPERTIES ${ENTRY_PROPERTIES})\n")
file(WRITE "${OUTPUT}" "${_script}")
