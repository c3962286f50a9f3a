#pragma once

// The benchmark programs that one benchmark executable holds, and how it
// picks one.
//
// Every file of bench/ is still a program of its own, `bench_<file>`: a link
// to the one executable, named for the file, which runs that file's
// benchmarks and nothing else (CMakeLists.txt). Linked once instead of once
// per file, the executable saves a link of the libraries for every file.
// The build renames each file's `main` (its own, or BENCHMARK_MAIN's) and its
// calls of Google Benchmark's registration for the file (BenchRegistration.cpp):
// the registrations wait here until the executable knows which file it runs,
// and only that file's reach the library.

#include <benchmark/benchmark.h>

#include <string_view>

namespace orvia::bench {

using MainFunction = int (*)(int argc, char** argv);

// Adds a file's main under the file's name (at static initialisation).
// Returns true, for the registering variable.
bool RegisterProgram(std::string_view program, MainFunction main);

// A benchmark that `program`'s file registers: kept until the executable
// runs that file, when it goes to the library; the others are dropped at exit.
benchmark::internal::Benchmark* RegisterForProgram(std::string_view program, benchmark::internal::Benchmark* benchmark);

} // namespace orvia::bench
