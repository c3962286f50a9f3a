// Cost of a log call: with logging off (the common case in hot paths) and with
// logging on, written to a file in a temporary folder.

#include "platform/log/LogLibrary.h"
#include "platform/log/Logger.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A temporary program folder whose configuration sends the log beside it.
class TemporaryLogFolder
{
public:
    TemporaryLogFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvia-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        if (FILE* config = std::fopen((m_path + "/ClientConfig.icf").c_str(), "w")) {
            std::fprintf(config, "[StdLog]\nFolder=%s/logs\nMaxSizeKB=0\n", m_path.c_str());
            std::fclose(config);
        }
    }
    ~TemporaryLogFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

void LogWhileOff(benchmark::State& state)
{
    CLogger logger;
    for (auto _ : state)
        benchmark::DoNotOptimize(logger.Log(3, "Scene", "node %d of %s", 12, "scene"));
}
BENCHMARK(LogWhileOff);

void LogWarningWhileOff(benchmark::State& state)
{
    CLogger logger;
    for (auto _ : state)
        benchmark::DoNotOptimize(logger.Log(7, "Scene", "could not load %d", 12));
}
BENCHMARK(LogWarningWhileOff);

void LogTimedWhileOff(benchmark::State& state)
{
    CLogger logger;
    for (auto _ : state)
        benchmark::DoNotOptimize(logger.LogTimed("Timing", "step %d", 1));
}
BENCHMARK(LogTimedWhileOff);

void LogToFile(benchmark::State& state)
{
    TemporaryLogFolder folder;
    CLogger::SetProgramFolder(folder.path());
    CLogger logger;
    if (!logger.Enable(true)) {
        state.SkipWithError(CLogLibrary::Instance().LastErrorText().c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(logger.Log(3, "Scene", "node %d of %s", 12, "scene"));
    CLogger::Shutdown(false);
}
BENCHMARK(LogToFile)->Threads(1)->Threads(4);

} // namespace

BENCHMARK_MAIN();
