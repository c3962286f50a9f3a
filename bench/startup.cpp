// The program: headless start until it reports that it is ready, then a
// stop on SIGTERM. Each run uses settings, state and runtime folders of its
// own in a temporary folder.
//
// Target: start to ready under 1 s on the development machine.

#include "BenchPaths.h"
#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kReady = "waits for SIGINT or SIGTERM";

// Temporary XDG folders and settings for the benchmark's runs.
class IsolatedFolders
{
public:
    IsolatedFolders()
    {
        char pattern[] = "/tmp/orvia-bench-XXXXXX";
        m_root = mkdtemp(pattern);
        for (const char* sub : {"config", "state", "runtime", "data"})
            std::filesystem::create_directories(m_root + "/" + sub);
        chmod((m_root + "/runtime").c_str(), 0700);
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        setenv("XDG_STATE_HOME", (m_root + "/state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_root + "/runtime").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
        setenv("ORVIA_REGISTRY", (m_root + "/config/registry.reg").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ~IsolatedFolders()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    std::string m_root;
};

// Starts the program, waits for its ready line; false when it did not come.
bool StartUntilReady(pid_t& pid)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        execl(orvia::bench::ProgramPath(), orvia::bench::ProgramPath(), "--headless", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (output.find(kReady) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    return output.find(kReady) != std::string::npos;
}

void BM_HeadlessStartToReady(benchmark::State& state)
{
    IsolatedFolders folders;
    for (auto _ : state) {
        pid_t pid = -1;
        const bool ready = StartUntilReady(pid);
        state.PauseTiming();
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("orvia did not report that it was ready");
            break;
        }
    }
}
// A smoke run starts the program once (bench/SmokeSize.h).
BENCHMARK(BM_HeadlessStartToReady)->Unit(benchmark::kMillisecond)->Iterations(orvia::bench::SmokeOr(5, 1));

} // namespace

BENCHMARK_MAIN();
