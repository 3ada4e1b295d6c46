# Writes the CTest entries of one Qt Test executable split by test function, after it is built:
#   cmake -DPARAMETERS=<file> -DEXECUTABLE=<file> -DOUTPUT=<file> -P test-entries.cmake
# The functions come from the executable itself (-functions), so a function added to the source
# gets its entry with the next build and none is left out. PARAMETERS (written by
# pralune_add_test) sets:
#   ENTRY_NAME      the executable's test name; an entry is ENTRY_NAME_<function>[_<group>]
#   ENTRY_RUNNER    run-test.sh, which gives each entry and the listing a private home
#   ENTRY_HOMES     the folder of the entries' homes, one per entry
#   ENTRY_EXCEPT    not these functions, which entries of their own run
#   ENTRY_ROWS      <function>=<n>: that function's rows in entries of n consecutive rows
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

# Runs the executable offscreen in a home of its own to ask it what it holds.
function(_entries_ask option out)
    set(ENV{QT_QPA_PLATFORM} offscreen)
    set(ENV{ASAN_OPTIONS} "detect_leaks=0:abort_on_error=1")
    set(_home "${ENTRY_HOMES}/${ENTRY_NAME}_listing")
    execute_process(COMMAND ${ENTRY_RUNNER} "${_home}" "${EXECUTABLE}" ${option}
        OUTPUT_VARIABLE _listing ERROR_VARIABLE _error RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "${EXECUTABLE} ${option} failed (${_result}):\n${_error}")
    endif()
    file(REMOVE_RECURSE "${_home}")
    _entries_lines("${_listing}" _lines)
    set(${out} "${_lines}" PARENT_SCOPE)
endfunction()

set(_script "")
set(_entries "")
function(_entries_add name)
    set(_arguments "")
    foreach(_argument IN LISTS ARGN)
        _entries_raw("${_argument}" _argument)
        string(APPEND _arguments " [==[${_argument}]==]")
    endforeach()
    string(APPEND _script "add_test([==[${name}]==] [==[${ENTRY_RUNNER}]==]"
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

if(ENTRY_EXCEPT)
    list(REMOVE_ITEM _functions ${ENTRY_EXCEPT})
endif()

set(_tagged "")
if(ENTRY_ROWS)
    _entries_ask(-datatags _tagged)
endif()

foreach(_function IN LISTS _functions)
    set(_per_entry 0)
    foreach(_rows IN LISTS ENTRY_ROWS)
        if(_rows MATCHES "^${_function}=([0-9]+)$")
            set(_per_entry ${CMAKE_MATCH_1})
        endif()
    endforeach()
    if(_per_entry EQUAL 0)
        _entries_add("${ENTRY_NAME}_${_function}" "${_function}")
        continue()
    endif()
    # -datatags prints "<class> <function> <tag>" for each row of a function with rows.
    set(_group "")
    set(_index 0)
    foreach(_line IN LISTS _tagged)
        if(NOT _line MATCHES "^[^ ]+ ${_function} (.+)$")
            continue()
        endif()
        list(APPEND _group "${_function}:${CMAKE_MATCH_1}")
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
