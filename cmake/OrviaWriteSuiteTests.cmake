# Run after a test program is linked: lists its suites and writes one CTest
# entry per suite. Inputs: TEST_EXECUTABLE, TEST_PREFIX, TEST_LABEL,
# TEST_TIMEOUT, TEST_WORKING_DIR, OUTPUT_FILE.
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with "."; a typed or
  # parameterised suite carries a "# TypeParam = ..." comment after it.
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${TEST_PREFIX}${suite}")
    string(APPEND content
      "add_test([=[${name}]=] \"${TEST_EXECUTABLE}\" [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY \"${TEST_WORKING_DIR}\""
      " TIMEOUT ${TEST_TIMEOUT} LABELS ${TEST_LABEL})\n")
  endif()
endforeach()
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
