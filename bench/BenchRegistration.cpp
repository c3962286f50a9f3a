// Registers one benchmark file with the benchmark executable.
//
// Compiled once per file with the file's compile definitions: its name in
// ORVIA_BENCH_PROGRAM, and `main` and Google Benchmark's
// RegisterBenchmarkInternal renamed to the file's own names, as in the file.
// So this file defines the registration the file's BENCHMARK lines call,
// which hands each benchmark to the executable under the file's name, and
// registers the file's main.

#include "BenchPrograms.h"

#ifndef ORVIA_BENCH_PROGRAM
#error "ORVIA_BENCH_PROGRAM names the benchmark file this registers"
#endif

int main(int argc, char** argv);

namespace benchmark::internal {

Benchmark* RegisterBenchmarkInternal(Benchmark* benchmark)
{
    return orvia::bench::RegisterForProgram(ORVIA_BENCH_PROGRAM, benchmark);
}

} // namespace benchmark::internal

namespace {

[[maybe_unused]] const bool g_registered = orvia::bench::RegisterProgram(ORVIA_BENCH_PROGRAM, &main);

} // namespace
