# Run by CTest (it is included from each test program's CTest include file):
# lists the program's tests and registers them as CTest entries of whole
# suites, "<program>.<suite>:<suite>", each run in a process of its own. A
# process costs about a tenth of a second to start, more than many suites take
# to run, so consecutive suites share an entry until it holds
# VZ_TESTS_PER_ENTRY tests (1: one suite per entry).
#
# Listing happens when CTest starts and the program is newer than the list it
# wrote last time, so the build itself never runs a test program. The test
# main answers --gtest_list_tests without starting Qt, so listing needs no
# display. A program that cannot list its tests gets one entry that fails and
# says why, so that its tests are never silently left out.
#
# Expects: VZ_PROGRAM, VZ_PROGRAM_NAME, VZ_SUITES_FILE, VZ_INCLUDE_FILE (the
# file that set these), VZ_ENVIRONMENT, VZ_TIMEOUT, VZ_TESTS_PER_ENTRY and
# VZ_SERIAL_SUITES (suites that run alone, in an entry of their own, with no
# other test beside them) and VZ_SPLIT_SUITES (suites whose tests take many
# seconds each: every test is an entry of its own, "<program>.<suite>.<test>",
# so that no one entry holds the cores' last minute).

# One entry for the suites given, named after them as the filter that runs
# them is written: "<program>.<suite>:<suite>".
function(vz_append_entry entries_var suites serial)
  list(JOIN suites ":" joined)
  set(name "${VZ_PROGRAM_NAME}.${joined}")
  list(TRANSFORM suites APPEND ".*")
  list(JOIN suites ":" filter)
  string(CONCAT entry
    "add_test([=[${name}]=] \"${VZ_PROGRAM}\" [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT [=[${VZ_ENVIRONMENT}]=] "
    "TIMEOUT ${VZ_TIMEOUT} LABELS ${VZ_PROGRAM_NAME})\n")
  if(serial)
    string(APPEND entry "set_tests_properties([=[${name}]=] PROPERTIES RUN_SERIAL ON)\n")
  endif()
  set(${entries_var} "${${entries_var}}${entry}" PARENT_SCOPE)
endfunction()

# One entry for one test of a split suite: "<program>.<suite>.<test>".
function(vz_append_test_entry entries_var suite test)
  set(name "${VZ_PROGRAM_NAME}.${suite}.${test}")
  string(CONCAT entry
    "add_test([=[${name}]=] \"${VZ_PROGRAM}\" [=[--gtest_filter=${suite}.${test}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT [=[${VZ_ENVIRONMENT}]=] "
    "TIMEOUT ${VZ_TIMEOUT} LABELS ${VZ_PROGRAM_NAME})\n")
  set(${entries_var} "${${entries_var}}${entry}" PARENT_SCOPE)
endfunction()

function(vz_write_suite_entries)
  execute_process(
    COMMAND "${VZ_PROGRAM}" --gtest_list_tests
    RESULT_VARIABLE result
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    TIMEOUT 60)
  set(content "")
  if(NOT result EQUAL 0)
    string(REPLACE "\n" " " errors "${errors}")
    set(content "add_test([=[${VZ_PROGRAM_NAME}.listing]=] \"${CMAKE_COMMAND}\" -E echo "
                "[=[${VZ_PROGRAM} --gtest_list_tests failed (${result}): ${errors}]=])\n"
                "set_tests_properties([=[${VZ_PROGRAM_NAME}.listing]=] PROPERTIES WILL_FAIL ON)\n")
    file(WRITE "${VZ_SUITES_FILE}" "${content}")
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(group "")
  set(tests 0)
  set(grouped OFF)
  set(split "")
  foreach(line IN LISTS lines)
    # A suite line starts in the first column and ends with "."; a typed or
    # parameterised suite carries a comment after it. Its tests follow,
    # indented.
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.( .*)?$")
      if(tests GREATER_EQUAL VZ_TESTS_PER_ENTRY)
        vz_append_entry(content "${group}" OFF)
        set(group "")
        set(tests 0)
      endif()
      set(suite "${CMAKE_MATCH_1}")
      set(grouped ON)
      set(split "")
      # CTest reads this file with the old policies: no IN_LIST.
      list(FIND VZ_SERIAL_SUITES "${suite}" serial)
      list(FIND VZ_SPLIT_SUITES "${suite}" splits)
      if(serial GREATER -1)
        vz_append_entry(content "${suite}" ON)
        set(grouped OFF)
      elseif(splits GREATER -1)
        set(split "${suite}")
        set(grouped OFF)
      else()
        list(APPEND group "${suite}")
      endif()
    elseif(line MATCHES "^  ([^ ]+)" AND split)
      vz_append_test_entry(content "${split}" "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  [^ ]" AND grouped)
      math(EXPR tests "${tests} + 1")
    endif()
  endforeach()
  if(group)
    vz_append_entry(content "${group}" OFF)
  endif()
  if(content STREQUAL "")
    set(content "add_test([=[${VZ_PROGRAM_NAME}.listing]=] \"${CMAKE_COMMAND}\" -E echo [=[no tests listed]=])\n"
                "set_tests_properties([=[${VZ_PROGRAM_NAME}.listing]=] PROPERTIES WILL_FAIL ON)\n")
  endif()
  file(WRITE "${VZ_SUITES_FILE}" "${content}")
endfunction()

if(NOT EXISTS "${VZ_PROGRAM}")
  # Not built: one entry, which fails as CTest's entry for a missing program does.
  add_test("${VZ_PROGRAM_NAME}.listing" "${VZ_PROGRAM}")
else()
  if(NOT EXISTS "${VZ_SUITES_FILE}" OR NOT "${VZ_SUITES_FILE}" IS_NEWER_THAN "${VZ_PROGRAM}"
     OR NOT "${VZ_SUITES_FILE}" IS_NEWER_THAN "${VZ_INCLUDE_FILE}"
     OR NOT "${VZ_SUITES_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
    vz_write_suite_entries()
  endif()
  include("${VZ_SUITES_FILE}")
endif()

