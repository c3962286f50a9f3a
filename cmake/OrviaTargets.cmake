# Helpers that keep every subsystem folder a library of the same shape.

# Compiler flags every Orvia target shares.
add_library(orvia_options INTERFACE)
target_compile_options(orvia_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(ORVIA_WERROR)
  target_compile_options(orvia_options INTERFACE -Werror)
endif()
if(ORVIA_SANITIZE)
  target_compile_options(orvia_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(orvia_options INTERFACE -fsanitize=address,undefined)
  # Lets a test that makes a fault the sanitizers stop first say so.
  target_compile_definitions(orvia_options INTERFACE ORVIA_SANITIZED)
endif()
if(ORVIA_TSAN)
  target_compile_options(orvia_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(orvia_options INTERFACE -fsanitize=thread)
  target_compile_definitions(orvia_options INTERFACE ORVIA_SANITIZED ORVIA_TSAN)
endif()
target_include_directories(orvia_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(orvia_options INTERFACE
  ORVIA_VERSION_STRING="${PROJECT_VERSION}"
  QT_NO_KEYWORDS)

# Extra compile options of the test programs' own files (not of the code they
# test), after the build type's, e.g. -O0 in a sanitized build. Their code is
# GoogleTest's macros around calls into the libraries, and optimising it was
# half of a cold CI build's compile time (docs/build-speed.md).
set(ORVIA_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options of the test programs' own files")
# The test files whose own loops (every pixel of a frame, every line of a
# conformance file) make up most of their run time: with the options above
# they would run several times slower, so they compile on their own (outside
# the unity batches) with these options instead, e.g. -O1.
set(ORVIA_TEST_HOT_COMPILE_OPTIONS "" CACHE STRING "Compile options of the test files in ORVIA_TEST_HOT_FILES")
# Extra compile options of the benchmark programs' own files, e.g.
# -fno-sanitize=fuzzer-no-link in the ci build: no fuzz target links them, so
# they need no coverage counters (docs/build-speed.md).
set(ORVIA_BENCH_COMPILE_OPTIONS "" CACHE STRING "Compile options of the benchmark programs' own files")
set(ORVIA_TEST_HOT_FILES
  tests/app/MovieFramesOnAirTest.cpp
  tests/app/OnAirScenarios.cpp
  tests/effects/image/ImageEffectOnAirTest.cpp
  tests/mainframe/RoadToAirTest.cpp
  tests/output/virtual/DamageTrackingTest.cpp
  tests/text/BidiConformanceTest.cpp
  tests/text/engine2d/EngineRecordTest.cpp)
if(ORVIA_TEST_HOT_COMPILE_OPTIONS)
  list(APPEND ORVIA_UNITY_ALONE ${ORVIA_TEST_HOT_FILES})
endif()
# Files per unity batch of a test program: each batch reads the standard
# library, Qt and GoogleTest once (some 3 s of a cold build's compile time):
# larger batches cost a cold build less (docs/build-speed.md).
set(ORVIA_UNITY_TEST_BATCH 8 CACHE STRING "Files per unity batch of a test program")
set(ORVIA_UNITY_LIBRARY_BATCH 8 CACHE STRING "Files per unity batch of a library")

# orvia_add_library(<name> FOLDER <dir under src> [DEPS <targets...>])
# Builds every .cpp below the folder into one static library, except files
# named main.cpp, which belong to the programs that live in the folder.
function(orvia_add_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER}/*.cpp
       ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER}/*.c)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  # A "sim/" folder holds a simulated device library, built on its own.
  list(FILTER srcs EXCLUDE REGEX "/src/${ARG_FOLDER}/.*/sim/")
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER}/*.h)
  list(FILTER hdrs EXCLUDE REGEX "/src/${ARG_FOLDER}/.*/sim/")
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_link_libraries(${name} PUBLIC orvia_options ${ARG_DEPS})
    orvia_precompile(${name})
    if(ORVIA_UNITY_ALL)
      orvia_unity_build(${name} BATCH ${ORVIA_UNITY_LIBRARY_BATCH})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE orvia_options ${ARG_DEPS})
  endif()
endfunction()

# orvia_add_test_suite(<folder> [UNITY] [DEPS <targets...>])
# One test program per folder under tests/, its suites registered with CTest
# (cmake/OrviaSuiteTests.cmake).
# UNITY compiles its files in batches (see orvia_unity_build).
function(orvia_add_test_suite folder)
  cmake_parse_arguments(ARG "UNITY" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" flat ${folder})
  set(exe orvia_tests_${flat})
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE orvia_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_options(${exe} PRIVATE ${ORVIA_TEST_COMPILE_OPTIONS})
  if(ORVIA_TEST_HOT_COMPILE_OPTIONS)
    foreach(src IN LISTS srcs)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      if(rel IN_LIST ORVIA_TEST_HOT_FILES)
        set_source_files_properties(${src} PROPERTIES COMPILE_OPTIONS "${ORVIA_TEST_HOT_COMPILE_OPTIONS}")
      endif()
    endforeach()
  endif()
  orvia_precompile(${exe} TEST)
  if(ARG_UNITY OR ORVIA_UNITY_ALL)
    orvia_unity_build(${exe} BATCH ${ORVIA_UNITY_TEST_BATCH})
  endif()
  orvia_register_tests(${exe} PREFIX "${folder}." LABEL ${folder} TIMEOUT 300)
endfunction()
