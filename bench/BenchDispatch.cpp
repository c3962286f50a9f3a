// The main of the benchmark executable: runs the benchmark file that the
// program was started as (`bench_<file>`, a link named for it), with only
// that file's benchmarks registered (BenchPrograms.h).

#include "BenchPrograms.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvia::bench {
namespace {

constexpr std::string_view kProgramPrefix = "bench_";

struct Program
{
    std::string name;
    MainFunction main = nullptr;
};

// Every file's main and the benchmarks waiting for their file to run.
struct Programs
{
    std::vector<Program> programs;
    std::vector<std::pair<std::string, std::unique_ptr<benchmark::internal::Benchmark>>> waiting;
    // The file this process runs, once chosen: its later registrations (from
    // its main) go to the library at once.
    std::string running;
};

Programs& ThePrograms()
{
    static Programs programs;
    return programs;
}

// The file a program started under `path` runs: the file name's part after
// "bench_"; null when no file has that name.
const Program* ProgramForPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (file.substr(0, kProgramPrefix.size()) != kProgramPrefix) {
        return nullptr;
    }
    file.remove_prefix(kProgramPrefix.size());
    for (const Program& program : ThePrograms().programs) {
        if (program.name == file) {
            return &program;
        }
    }
    return nullptr;
}

} // namespace

bool RegisterProgram(std::string_view program, MainFunction main)
{
    ThePrograms().programs.push_back({std::string(program), main});
    return true;
}

benchmark::internal::Benchmark* RegisterForProgram(std::string_view program, benchmark::internal::Benchmark* benchmark)
{
    Programs& programs = ThePrograms();
    if (program == programs.running) {
        return benchmark::internal::RegisterBenchmarkInternal(benchmark);
    }
    programs.waiting.emplace_back(std::string(program), std::unique_ptr<benchmark::internal::Benchmark>(benchmark));
    return benchmark;
}

} // namespace orvia::bench

int main(int argc, char** argv)
{
    using orvia::bench::ThePrograms;
    const char* path = argc > 0 ? argv[0] : "";
    const orvia::bench::Program* program = orvia::bench::ProgramForPath(path);
    if (!program) {
        std::string names;
        for (const orvia::bench::Program& each : ThePrograms().programs) {
            names += " bench_" + each.name;
        }
        std::fprintf(stderr,
                     "orvia bench: '%s' names none of this executable's benchmark programs; start it through one"
                     " of the links named for them:%s\n",
                     path, names.c_str());
        return 2;
    }
    orvia::bench::Programs& programs = ThePrograms();
    programs.running = program->name;
    // In the order the file registered them, which is the order they run in.
    for (auto& [name, benchmark] : programs.waiting) {
        if (name == programs.running) {
            benchmark::internal::RegisterBenchmarkInternal(benchmark.release());
        }
    }
    return program->main(argc, argv);
}
