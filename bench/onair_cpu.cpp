// The CPU a frame on air costs the real program: `orvia --headless` started
// on settings of its own (the sample messages, telnet on a loopback port),
// a message read over telnet as an automation system reads it, and the
// frames FB1 publishes counted by another reader of its shared frames, as a
// downstream program reads them. The program's CPU time (all its threads,
// from /proc/<pid>/stat) over N published frames, divided by N, is the cost
// of a frame on air; the time from the read key to the first published
// frame is the read's.
//
// Messages (argument): 2 the sample crawl, 1 the sample lower third (a
// still: its play ends on its first frame, so its figure is the read's CPU
// for that one frame), 3 the sample picture beside a text window (each
// sample message's scene holds its camera and lights), 4 the sample clock
// (a clock read from its file stays hidden until its show action, a key
// or GPI input the headless program is not given: this is the play of the
// message with its clock not drawn; bench_virtualoutput's BM_ClockOnAir
// draws it shown and running). Each is read twice:
// the first read after start-up pays for what is made once; the second
// gives the CPU a frame and a later read's time.
// ORVIA_ONAIR_FRAMES sets N (default 300). LP_NUM_THREADS, when set, goes
// to the program (the software renderer's drawing threads);
// ORVIA_ONAIR_PROGRAM runs another build of the program (an earlier one, for
// figures before and after a change); ORVIA_ONAIR_WHOLE_PIXEL_CRAWLS=0 gives
// the program the setting that draws crawls between pixels (1 writes the
// program's default, crawls on whole pixels).
//
// A measurement, not a test: run it on quiet cores and quote its figures
// beside FFmpeg's (bench/anchor-crawl).

#include "BenchPaths.h"
#include "output/virtual/SharedFrameReader.h"

#include "LoopbackClient.h"
#include "ProcessCpu.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kReady = "waits for SIGINT or SIGTERM";

// The program on folders, settings and an IPC namespace of its own (this
// process reads its shared frames in the same namespace).
class HeadlessProgram
{
public:
    HeadlessProgram()
    {
        char pattern[] = "/tmp/orvia-onair-cpu-XXXXXX";
        m_root = mkdtemp(pattern);
        for (const char* sub : {"config", "state", "runtime", "messages"})
            std::filesystem::create_directories(m_root + "/" + sub);
        chmod((m_root + "/runtime").c_str(), 0700);
        const std::string samples = std::string(orvia::bench::SourceFolder()) + "/samples";
        for (const auto& entry : std::filesystem::directory_iterator(samples + "/messages"))
            std::filesystem::copy_file(entry.path(), m_root + "/messages/" + entry.path().filename().string());
        m_port = orvia::bench::FreeLoopbackPort();
        char telnet[200];
        std::snprintf(telnet, sizeof telnet,
                      "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\VLemulation]\r\n"
                      "\"SerialPort\"=dword:00000004\r\n\"Telnet Port\"=dword:%08x\r\n",
                      static_cast<unsigned>(m_port));
        const char* wholePixels = std::getenv("ORVIA_ONAIR_WHOLE_PIXEL_CRAWLS");
        const std::string crawlSetting = wholePixels && (std::string(wholePixels) == "0" || std::string(wholePixels) == "1")
                                             ? "\"WHOLE PIXEL CRAWLS\"=dword:0000000" + std::string(wholePixels) + "\r\n"
                                             : std::string();
        std::ofstream(m_root + "/config/registry.reg")
            << "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
            << "\"MESSAGES\"=\"" << m_root << "/messages\"\r\n\"IMAGES\"=\"" << samples << "/images\"\r\n"
            << crawlSetting << "\r\n"
            << telnet;
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        setenv("XDG_STATE_HOME", (m_root + "/state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_root + "/runtime").c_str(), 1);
        setenv("ORVIA_REGISTRY", (m_root + "/config/registry.reg").c_str(), 1);
        setenv("ORVIA_IPC_NAMESPACE", ("onaircpu" + std::to_string(getpid())).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        const char* other = std::getenv("ORVIA_ONAIR_PROGRAM");
        const std::string binary = other && *other ? other : orvia::bench::ProgramPath();
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            execl(binary.c_str(), binary.c_str(), "--headless", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        m_ready = orvia::bench::ReadUntil(fds[0], kReady, std::chrono::seconds(60)).find(kReady) != std::string::npos;
        close(fds[0]);
    }
    ~HeadlessProgram()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    bool IsReady() const { return m_ready; }
    uint16_t Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }

private:
    std::string m_root;
    uint16_t m_port = 0;
    pid_t m_pid = -1;
    bool m_ready = false;
};

// FB1's published frames, counted on a thread of its own; the program's
// CPU time and the clock noted at the first frame and at frame `limit`.
class FrameCounter
{
public:
    // Frames published before it was made (an earlier play's, still held)
    // are not counted: it starts after the newest of them.
    FrameCounter(pid_t program, uint64_t limit) : m_program(program), m_limit(limit)
    {
        if (m_reader.Open(1)) {
            m_reader.SkipToNewest();
            std::vector<uint8_t> pixels;
            int32_t frame = -1;
            m_reader.ReadNext(&pixels, &frame);
        }
        m_thread = std::thread([this] { Run(); });
    }
    ~FrameCounter()
    {
        m_stop = true;
        m_thread.join();
    }
    uint64_t Published() const { return m_published.load(); }
    bool Done() const { return m_done.load(); }
    // Valid once Published() > 0 (first) and once Done() (last).
    double FirstCpu() const { return m_firstCpu; }
    double LastCpu() const { return m_lastCpu; }
    Clock::time_point FirstAt() const { return m_firstAt; }
    Clock::time_point LastAt() const { return m_lastAt; }

private:
    void Run()
    {
        orvia::CSharedFrameReader& reader = m_reader;
        std::vector<uint8_t> pixels;
        while (!m_stop && !m_done) {
            if (!reader.IsOpen() && !reader.Open(1)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            int32_t frame = -1;
            uint64_t missed = 0;
            const auto result = reader.ReadNext(&pixels, &frame, &missed);
            if (result == orvia::CSharedFrameReader::Result::Broken) {
                // The output made its shared frames again for the new play:
                // its frames are all in the new ones.
                reader.Close();
                continue;
            }
            uint64_t taken = 0;
            if (result == orvia::CSharedFrameReader::Result::Missed)
                taken = missed;
            else if (result == orvia::CSharedFrameReader::Result::Frame)
                taken = 1;
            if (taken == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            const uint64_t before = m_published.load();
            if (before == 0) {
                m_firstCpu = orvia::bench::ProcessCpuSeconds(m_program);
                m_firstAt = Clock::now();
            }
            m_published.store(before + taken);
            if (before + taken >= m_limit + 1) {
                m_lastCpu = orvia::bench::ProcessCpuSeconds(m_program);
                m_lastAt = Clock::now();
                m_done = true;
            }
        }
    }

    const pid_t m_program;
    const uint64_t m_limit;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<uint64_t> m_published{0};
    orvia::CSharedFrameReader m_reader;
    double m_firstCpu = 0.0;
    double m_lastCpu = 0.0;
    Clock::time_point m_firstAt{};
    Clock::time_point m_lastAt{};
    std::thread m_thread;
};

// One read of `message` over telnet and the frames it publishes, up to
// `frames` after the first (or the play's end).
struct ReadFigures
{
    uint64_t published = 0;
    double cpuMsPerFrame = 0.0;
    double framesPerSecond = 0.0;
    double readToFirstFrameMs = 0.0;
    double readCpuMs = 0.0; // from the read key to the first frame
};

ReadFigures ReadAndCount(const HeadlessProgram& program, int client, int message, uint64_t frames)
{
    ReadFigures figures;
    FrameCounter counter(program.Pid(), frames);
    const double cpuAtRead = orvia::bench::ProcessCpuSeconds(program.Pid());
    const auto sent = Clock::now();
    const std::string read = "Y\\" + std::to_string(message) + "\xF8\\\\\r";
    send(client, read.data(), read.size(), MSG_NOSIGNAL);
    orvia::bench::ReadUntil(client, "\r\n", std::chrono::seconds(60));
    // The play runs its frames (a still ends on its first).
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!counter.Done() && Clock::now() < deadline) {
        const uint64_t before = counter.Published();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (before > 0 && counter.Published() == before)
            break; // the play ended before the frames asked for
    }
    figures.published = counter.Published();
    if (figures.published == 0)
        return figures;
    figures.readToFirstFrameMs = std::chrono::duration<double, std::milli>(counter.FirstAt() - sent).count();
    figures.readCpuMs = (counter.FirstCpu() - cpuAtRead) * 1000.0;
    if (counter.Done()) {
        figures.cpuMsPerFrame = (counter.LastCpu() - counter.FirstCpu()) * 1000.0 / static_cast<double>(frames);
        figures.framesPerSecond =
            static_cast<double>(frames) / std::chrono::duration<double>(counter.LastAt() - counter.FirstAt()).count();
    } else {
        // Fewer frames than asked for: the CPU from the read over those.
        const double cpu = orvia::bench::ProcessCpuSeconds(program.Pid()) - cpuAtRead;
        figures.cpuMsPerFrame = cpu * 1000.0 / static_cast<double>(figures.published);
    }
    return figures;
}

// The message is read twice: the first read after start-up pays for what
// is made once (the shared frames among it); the second is the one quoted
// for the CPU a frame, and its read time is a later read's.
void BM_OnAirCpuPerFrame(benchmark::State& state)
{
    const auto message = static_cast<int>(state.range(0));
    const char* framesText = std::getenv("ORVIA_ONAIR_FRAMES");
    const uint64_t frames = framesText ? std::strtoull(framesText, nullptr, 10) : 300;
    HeadlessProgram program;
    if (!program.IsReady()) {
        state.SkipWithError("the program did not start");
        return;
    }
    const int client = orvia::bench::ConnectLoopback(program.Port());
    if (client < 0) {
        state.SkipWithError("no telnet");
        return;
    }
    orvia::bench::ReadUntil(client, "\r\n\r\n", std::chrono::seconds(10));
    const double startupCpu = orvia::bench::ProcessCpuSeconds(program.Pid());
    ReadFigures first;
    ReadFigures later;
    for (auto _ : state) {
        first = ReadAndCount(program, client, message, frames);
        later = ReadAndCount(program, client, message, frames);
        if (first.published == 0 || later.published == 0) {
            state.SkipWithError("nothing was published");
            break;
        }
    }
    close(client);
    state.counters["cpu_ms_per_frame"] = later.cpuMsPerFrame;
    state.counters["frames_published"] = static_cast<double>(later.published);
    state.counters["frames_per_second"] = later.framesPerSecond;
    state.counters["first_read_to_frame_ms"] = first.readToFirstFrameMs;
    state.counters["first_read_cpu_ms"] = first.readCpuMs;
    state.counters["first_cpu_ms_per_frame"] = first.cpuMsPerFrame;
    state.counters["read_to_frame_ms"] = later.readToFirstFrameMs;
    state.counters["read_cpu_ms"] = later.readCpuMs;
    state.counters["startup_cpu_ms"] = startupCpu * 1000.0;
}
BENCHMARK(BM_OnAirCpuPerFrame)
    ->ArgName("message")
    ->Arg(2)
    ->Arg(1)
    ->Arg(3)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
