# What keeps a build cheap: the compiler cache across folders, the linker,
# precompiled headers and unity builds. Included by the top-level
# CMakeLists.txt before any target is made.

# ---- compiler cache ---------------------------------------------------------
# CI builds in a fresh clone in another folder. ccache is told here, not in a
# per-user configuration, to key on paths relative to the source root and to
# leave the working folder out of the key; debug information names the source
# root ".", so an object from another clone is the same object. Then a build
# of a tree that was built before anywhere on the machine is mostly cache hits.
# Precompiled headers need the sloppiness: ccache cannot see the macros and
# time macros behind a precompiled header, and the header is made just before
# the files that use it.
option(ORVIA_CCACHE "Compile through ccache when it is installed" ON)
find_program(CCACHE_PROGRAM ccache)
if(ORVIA_CCACHE AND CCACHE_PROGRAM)
  set(ORVIA_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ORVIA_COMPILER_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ORVIA_COMPILER_LAUNCHER})
endif()
add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)

# ---- linker -----------------------------------------------------------------
# mold (Debian package mold), else lld, else the default: the test programs
# carry the debug information of every library they link, and the default
# linker writes (and compresses) it on one core.
include(CheckLinkerFlag)
set(ORVIA_LINKER "auto" CACHE STRING "Linker: auto (mold, then lld), mold, lld or default")
set_property(CACHE ORVIA_LINKER PROPERTY STRINGS auto mold lld default)
set(_orvia_linkers ${ORVIA_LINKER})
if(ORVIA_LINKER STREQUAL "auto")
  set(_orvia_linkers mold lld)
elseif(ORVIA_LINKER STREQUAL "default")
  set(_orvia_linkers "")
endif()
foreach(_linker IN LISTS _orvia_linkers)
  check_linker_flag(CXX -fuse-ld=${_linker} ORVIA_HAS_LINKER_${_linker})
  if(ORVIA_HAS_LINKER_${_linker})
    add_link_options(-fuse-ld=${_linker})
    message(STATUS "Linking with ${_linker}")
    break()
  endif()
endforeach()

# ---- precompiled headers ----------------------------------------------------
# The standard library and Qt Core make up most of what each file compiles
# (a test file is some 150,000 lines after preprocessing, of which the project
# is under 12,000). Each library and test program with enough files gets them
# precompiled once; a small target would spend more making the header than
# its files save.
#
# Off by default. Measured on two cores of a busy eight-core machine
# (orvia_tests_core with its libraries, 110 objects): with the headers
# precompiled a cold build took 270 s and a warm one (every object a cache
# hit) 86 s; without, 193 s and 11 s. Each precompiled header is some 100 MB,
# which every compilation maps and which ccache hashes again for every hit.
option(ORVIA_PCH "Precompile the common standard-library, Qt Core and test headers" OFF)
set(ORVIA_PCH_MIN_SOURCES 6)
set(ORVIA_PCH_HEADERS
    <algorithm> <array> <atomic> <cerrno> <chrono> <climits> <cmath> <condition_variable>
    <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <functional> <limits> <list>
    <map> <memory> <mutex> <new> <optional> <set> <span> <stdexcept> <string> <string_view>
    <thread> <unordered_map> <utility> <vector>
    <QString> <QStringList>)
set(ORVIA_TEST_PCH_HEADERS ${ORVIA_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

# orvia_precompile(<target> [TEST])
function(orvia_precompile target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  # clang writes the absolute paths of the header into its precompiled
  # header, so every file that uses it would miss the cache in another clone.
  if(NOT ORVIA_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs INCLUDE REGEX "\\.(c|cpp|cxx)$")
  list(LENGTH srcs count)
  if(count LESS ORVIA_PCH_MIN_SOURCES)
    return()
  endif()
  if(ARG_TEST)
    target_precompile_headers(${target} PRIVATE ${ORVIA_TEST_PCH_HEADERS})
  else()
    target_precompile_headers(${target} PRIVATE ${ORVIA_PCH_HEADERS})
  endif()
endfunction()

# ---- unity builds -----------------------------------------------------------
# orvia_unity_build(<target> [BATCH <files>])
# Compiles the target's files in batches, each batch one file that includes
# them, so that the common headers are read once per batch. Only for targets
# whose files do not clash when put together (file-local names, macros). The
# batch files include their sources by paths relative to the source root: the
# batch file, and so its cache key, is the same in every clone.
#
# ORVIA_UNITY_ALL (on in the ci and fuzz presets, where a cold build's time
# counts: CI builds ci) makes every library and test program a unity build. The files in
# ORVIA_UNITY_ALONE (cmake/OrviaUnityAlone.cmake) still compile on their own:
# their file-local names clash with another file's.
option(ORVIA_UNITY "Build the targets marked for it as unity builds" ON)
option(ORVIA_UNITY_ALL "Build every library and test program as unity batches" OFF)
include(${CMAKE_CURRENT_LIST_DIR}/OrviaUnityAlone.cmake)
function(orvia_unity_build target)
  cmake_parse_arguments(ARG "" "BATCH" "" ${ARGN})
  if(NOT ORVIA_UNITY)
    return()
  endif()
  get_target_property(done ${target} ORVIA_UNITY_DONE)
  if(done)
    return()
  endif()
  set_target_properties(${target} PROPERTIES ORVIA_UNITY_DONE ON)
  if(NOT ARG_BATCH)
    set(ARG_BATCH 8)
  endif()
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(bindir ${target} BINARY_DIR)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  set(batched "")
  foreach(src IN LISTS srcs)
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE abs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    if(NOT rel IN_LIST ORVIA_UNITY_ALONE)
      list(APPEND batched ${src})
    endif()
  endforeach()
  set(srcs ${batched})
  list(SORT srcs)
  set(batches "")
  set(content "")
  set(inBatch 0)
  set(index 0)
  foreach(src IN LISTS srcs)
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE abs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR inBatch "${inBatch} + 1")
    list(LENGTH srcs total)
    list(FIND srcs ${src} position)
    math(EXPR last "${total} - 1")
    if(inBatch EQUAL ARG_BATCH OR position EQUAL last)
      set(batch ${bindir}/unity/${target}_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "// Generated: one unity batch of ${target}.\n${content}" @ONLY)
      list(APPEND batches ${batch})
      set(content "")
      set(inBatch 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  set_source_files_properties(${srcs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batches})
  set_source_files_properties(${batches} TARGET_DIRECTORY ${target} PROPERTIES
                              INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR})
endfunction()
