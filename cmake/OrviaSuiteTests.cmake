# Registers a GoogleTest program with CTest one test suite at a time.
#
# Every CTest entry starts a process, and a test program's start (dynamic
# loading, the GL driver, the font cache) costs far more than most tests, so a
# process per test case spent most of a two-core CI run starting programs. A
# process per suite keeps a failure's name precise enough to find it (CTest
# names are "<folder>.<Suite>"; the case is in the output) while running the
# suite's cases together, which also catches a case that leaves state behind
# for the next.
#
# ORVIA_TEST_PER_CASE=ON brings back one CTest entry per case.
option(ORVIA_TEST_PER_CASE "Register every test case with CTest on its own" OFF)
# ORVIA_TEST_SUITES_PER_PROCESS=N runs up to N short suites of a program, next
# to one another in its listing, in one process and one CTest entry named
# "<folder>.<Suite>+<Suite>+...", so that `ctest -R <Suite>` still finds each.
# The long suites (tests/suite-costs.txt) keep an entry of their own. On two
# cores most short suites took less time than their program's start (the
# dynamic loading of the GL driver's libraries above all), which CI paid over
# a thousand times. A program whose suites each need a process of their own
# (one application object a process, say) sets its target property
# ORVIA_SUITES_EACH_ALONE.
set(ORVIA_TEST_SUITES_PER_PROCESS 1 CACHE STRING "Short test suites run together in one process (1: each on its own)")

set(ORVIA_SUITE_WRITER ${CMAKE_CURRENT_LIST_DIR}/OrviaWriteSuiteTests.cmake)

# orvia_register_tests(<target> PREFIX <prefix> LABEL <label> TIMEOUT <seconds>)
function(orvia_register_tests target)
  cmake_parse_arguments(ARG "" "PREFIX;LABEL;TIMEOUT" "" ${ARGN})
  if(ORVIA_TEST_PER_CASE)
    gtest_discover_tests(${target} TEST_PREFIX "${ARG_PREFIX}" DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS ${ARG_LABEL})
    return()
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
            -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
            -D TEST_PREFIX=${ARG_PREFIX}
            -D TEST_LABEL=${ARG_LABEL}
            -D TEST_TIMEOUT=${ARG_TIMEOUT}
            -D TEST_SUITES_PER_PROCESS=$<IF:$<BOOL:$<TARGET_PROPERTY:${target},ORVIA_SUITES_EACH_ALONE>>,1,${ORVIA_TEST_SUITES_PER_PROCESS}>
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D OUTPUT_FILE=${out}
            -D TEST_COSTS_FILE=${PROJECT_SOURCE_DIR}/tests/suite-costs.txt
            -P ${ORVIA_SUITE_WRITER}
    VERBATIM)
  # Before the first build the file does not exist yet: CTest then reports the
  # program's suites as missing instead of passing with nothing run.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include}
    "if(EXISTS \"${out}\")\n"
    "  include(\"${out}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# orvia_test_cost(<CTest name>): gives an entry made with add_test (not one
# of a test program's suites) the COST its line in tests/suite-costs.txt
# names, so that CTest starts it among the long entries instead of last.
function(orvia_test_cost name)
  file(STRINGS ${PROJECT_SOURCE_DIR}/tests/suite-costs.txt lines REGEX "^[^# ]+ +[0-9]+$")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+) +([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL name)
      set_tests_properties(${name} PROPERTIES COST ${CMAKE_MATCH_2})
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/suite-costs.txt)
endfunction()
