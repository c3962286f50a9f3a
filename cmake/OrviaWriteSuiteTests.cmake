# Run after a test program is linked: lists its suites and writes one CTest
# entry per suite. Inputs: TEST_EXECUTABLE, TEST_PREFIX, TEST_LABEL,
# TEST_TIMEOUT, TEST_WORKING_DIR, OUTPUT_FILE; TEST_COSTS_FILE (optional):
# lines "<CTest name> <seconds>" that give a suite its COST and a TIMEOUT of
# four times those seconds where that is longer than TEST_TIMEOUT;
# TEST_SUITES_PER_PROCESS (optional, default 1): how many suites without a
# cost, next to one another in the listing, one entry runs together. A line
# "<CTest name>/<part> <seconds> <case>[:<case>...]" of the costs file gives
# those cases of a long suite (one with a cost line of its own) an entry of
# their own, "<CTest name>/<part>", with that cost and at least the suite's
# time limit; the suite's entry runs the cases no part names. So a suite
# of many long cases, each starting programs of its own, is shared out over
# the cores instead of ending a two-core run alone.
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  TIMEOUT 300)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${errors}")
endif()

# The long suites' costs: CTest starts the costliest first.
set(LONG_SUITE_TIMEOUT_FACTOR 4)
set(costs "")
set(parts "")
if(TEST_COSTS_FILE AND EXISTS "${TEST_COSTS_FILE}")
  file(STRINGS "${TEST_COSTS_FILE}" costs REGEX "^[^# ]+ +[0-9]+$")
  file(STRINGS "${TEST_COSTS_FILE}" parts REGEX "^[^# /]+/[^ ]+ +[0-9]+ +[^ ]+$")
endif()

if(NOT TEST_SUITES_PER_PROCESS MATCHES "^[1-9][0-9]*$")
  set(TEST_SUITES_PER_PROCESS 1)
endif()

set(content "")
# Writes the entry of one suite or a group of suites.
function(orvia_suite_entry name filter timeout cost)
  string(APPEND content
    "add_test([=[${name}]=] \"${TEST_EXECUTABLE}\" [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY \"${TEST_WORKING_DIR}\""
    " TIMEOUT ${timeout} LABELS ${TEST_LABEL}${cost})\n")
  set(content "${content}" PARENT_SCOPE)
endfunction()

# The short suites gathered so far, written as one entry.
set(group "")
function(orvia_flush_group)
  list(LENGTH group count)
  if(count EQUAL 0)
    return()
  endif()
  list(JOIN group "+" names)
  list(TRANSFORM group APPEND ".*" OUTPUT_VARIABLE patterns)
  list(JOIN patterns ":" filter)
  orvia_suite_entry("${TEST_PREFIX}${names}" "${filter}" ${TEST_TIMEOUT} "")
  set(content "${content}" PARENT_SCOPE)
  set(group "" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with "."; a typed or
  # parameterised suite carries a "# TypeParam = ..." comment after it.
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${TEST_PREFIX}${suite}")
    set(cost "")
    set(timeout ${TEST_TIMEOUT})
    foreach(entry IN LISTS costs)
      if(entry MATCHES "^([^ ]+) +([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL name)
        set(cost " COST ${CMAKE_MATCH_2}")
        # A long suite's limit keeps the margin a short one has over its
        # run time: on two busy cores it may take several times as long.
        math(EXPR long_timeout "${CMAKE_MATCH_2} * ${LONG_SUITE_TIMEOUT_FACTOR}")
        if(long_timeout GREATER timeout)
          set(timeout ${long_timeout})
        endif()
      endif()
    endforeach()
    if(cost STREQUAL "" AND TEST_SUITES_PER_PROCESS GREATER 1)
      list(APPEND group "${suite}")
      list(LENGTH group count)
      if(count GREATER_EQUAL TEST_SUITES_PER_PROCESS)
        orvia_flush_group()
      endif()
    else()
      # The suite's parts first, each with its own cost and limit; the
      # suite's entry leaves their cases out.
      set(left_out "")
      foreach(part IN LISTS parts)
        if(part MATCHES "^([^ /]+)/([^ ]+) +([0-9]+) +([^ ]+)$" AND CMAKE_MATCH_1 STREQUAL name)
          set(part_name "${name}/${CMAKE_MATCH_2}")
          set(part_cost "${CMAKE_MATCH_3}")
          string(REPLACE ":" ";" part_cases "${CMAKE_MATCH_4}")
          list(TRANSFORM part_cases PREPEND "${suite}.")
          list(JOIN part_cases ":" part_filter)
          list(APPEND left_out ${part_cases})
          # A part may take as long as the whole suite was allowed, or
          # four times its own cost where that is longer.
          math(EXPR part_timeout "${part_cost} * ${LONG_SUITE_TIMEOUT_FACTOR}")
          if(part_timeout LESS timeout)
            set(part_timeout ${timeout})
          endif()
          orvia_suite_entry("${part_name}" "${part_filter}" ${part_timeout} " COST ${part_cost}")
        endif()
      endforeach()
      set(filter "${suite}.*")
      if(left_out)
        list(JOIN left_out ":" negative)
        string(APPEND filter "-${negative}")
      endif()
      orvia_suite_entry("${name}" "${filter}" ${timeout} "${cost}")
    endif()
  endif()
endforeach()
orvia_flush_group()
if(content STREQUAL "")
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite")
endif()

# Rewritten only when the suites change, so CTest's view is stable between
# builds that add no suite.
set(old "")
if(EXISTS "${OUTPUT_FILE}")
  file(READ "${OUTPUT_FILE}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT_FILE}" "${content}")
endif()
