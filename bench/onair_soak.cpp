// The soak of a show: `orvia --headless` on settings of its own (the sample
// messages, telnet on a loopback port) runs the on-air rows over telnet in a
// loop, as an automation system does for hours: reads one after the other,
// template data over a message on air, a crawl then a still, a read while
// the crawl plays, a missing and a damaged message, takes and the remote
// stop that takes everything off. Meanwhile another reader of FB1's shared
// frames (as a downstream program reads them) counts every frame, and the
// program's memory and thread count are sampled.
//
// Figures (counters): frames published and frames the output reported
// played (its log, followed across its rotations: a show logs more than
// rotation keeps), the seconds of the show and the frames they hold at the
// frame rate, late frames (a frame of a running play published more than
// two frame periods after the one before it), memory (resident set,
// kB) at the start, after the first pass of the rows (every kind of message
// has been on air once: what the output and the messages hold from then on
// is there), at the end and at most, threads at the start, after the first
// pass and at the end, the slowest read (ms), reads, replies 000041cd and
// replies that were not the expected ones.
//
// Growth: the resident set is sampled after every pass. One sample against
// another (after the first pass, at the end) differs by as much as the
// swing between two passes; what the run grows by is the rise of the
// least-squares line through the samples of its last two thirds
// (rss_rise_last_two_thirds_kB, the slope an hour beside it), and
// rss_growth_ok is 1 when that rise stays under kGrowthBoundKB.
// ORVIA_SOAK_CURVE=<file> writes each pass's seconds, pass, resident set
// (kB) and threads; ORVIA_SOAK_UNDER="<program> <arguments>" runs the
// program under another one (a heap profiler). A program that ends on its
// own ends the soak: program_ended_at_s and program_wait_status say when and
// how, and its files stay for a look at its log.
//
// It runs for ORVIA_SOAK_MINUTES (default 30) and is a measurement, not a
// test: run it once and quote its figures.

#include "BenchPaths.h"
#include "output/virtual/SharedFrameReader.h"

#include "LoopbackClient.h"
#include "ResidentCurve.h"
#include "support/LogTail.h"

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
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kReady = "waits for SIGINT or SIGTERM";
constexpr auto kFramePeriod = std::chrono::microseconds(33367); // 29.97 frames a second
constexpr auto kSampleEvery = std::chrono::seconds(10);
// The most the resident set may rise by over the last two thirds of a soak
// (the least-squares line through one sample a pass) and count as not
// growing. Between two passes the resident set swings by up to 18 MB (the
// messages read and freed, the allocator keeping or returning their pages),
// and one-minute means of it wander by about 2 MB, which puts the
// uncertainty of the line's rise over twenty minutes at about 1.4 MB: 4 MB
// is about three times that. A leak of one kilobyte a read (some 1,400 reads
// a minute on two cores) rises by over 25 MB in those twenty minutes.
constexpr long kGrowthBoundKB = 4096;

// A program of its own: temporary settings, state, runtime folder and IPC
// namespace (this process reads its shared frames in the same namespace).
class SoakProgram
{
public:
    SoakProgram()
    {
        char pattern[] = "/tmp/orvia-soak-XXXXXX";
        m_root = mkdtemp(pattern);
        for (const char* sub : {"config", "state", "runtime", "messages"})
            std::filesystem::create_directories(m_root + "/" + sub);
        chmod((m_root + "/runtime").c_str(), 0700);
        const std::string samples = std::string(orvia::bench::SourceFolder()) + "/samples";
        for (const auto& entry : std::filesystem::directory_iterator(samples + "/messages"))
            std::filesystem::copy_file(entry.path(), m_root + "/messages/" + entry.path().filename().string());
        std::filesystem::copy_file(std::string(orvia::bench::SourceFolder()) + "/README.md", m_root + "/messages/00000007.orv");
        m_port = orvia::bench::FreeLoopbackPort();
        char telnet[200];
        std::snprintf(telnet, sizeof telnet,
                      "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\VLemulation]\r\n"
                      "\"SerialPort\"=dword:00000004\r\n\"Telnet Port\"=dword:%08x\r\n",
                      static_cast<unsigned>(m_port));
        std::ofstream(m_root + "/config/registry.reg")
            << "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
            << "\"ENABLE LOGGING\"=dword:00000001\r\n\"MESSAGES\"=\"" << m_root << "/messages\"\r\n\"IMAGES\"=\""
            << samples << "/images\"\r\n\r\n"
            << telnet;
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        setenv("XDG_STATE_HOME", (m_root + "/state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_root + "/runtime").c_str(), 1);
        setenv("ORVIA_REGISTRY", (m_root + "/config/registry.reg").c_str(), 1);
        setenv("ORVIA_IPC_NAMESPACE", ("soak" + std::to_string(getpid())).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            ExecProgram();
        }
        close(fds[1]);
        m_ready = orvia::bench::ReadUntil(fds[0], kReady, std::chrono::seconds(60)).find(kReady) != std::string::npos;
        close(fds[0]);
    }
    ~SoakProgram()
    {
        if (m_pid > 0 && !HasExited()) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        // A program that ended on its own leaves its settings and logs for
        // the one who looks into why.
        if (m_exitStatus >= 0) {
            std::fprintf(stderr, "the program ended on its own (wait status %d); its files are in %s\n", m_exitStatus,
                         m_root.c_str());
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // Whether the program has ended (it is not asked to before the end).
    bool HasExited()
    {
        int status = 0;
        if (m_exitStatus < 0 && m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_exitStatus = status;
        return m_exitStatus >= 0;
    }
    int ExitStatus() const { return m_exitStatus; }
    SoakProgram(const SoakProgram&) = delete;
    SoakProgram& operator=(const SoakProgram&) = delete;

    bool IsReady() const { return m_ready; }
    uint16_t Port() const { return m_port; }
    // A field of /proc/<pid>/status ("VmRSS", "Threads"), 0 when missing.
    long Status(const std::string& field) const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind(field + ":", 0) == 0)
                return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
        return 0;
    }
    // The standard log of the program.
    std::string LogPath() const { return m_root + "/state/Orvia/logs/StdLog.log"; }

private:
    // The program, or the program under another one named with its
    // arguments in ORVIA_SOAK_UNDER (a heap profiler: "heaptrack -o FILE").
    [[noreturn]] static void ExecProgram()
    {
        std::vector<std::string> words;
        if (const char* under = std::getenv("ORVIA_SOAK_UNDER")) {
            std::istringstream text(under);
            for (std::string word; text >> word;)
                words.push_back(word);
        }
        words.push_back(orvia::bench::ProgramPath());
        words.push_back("--headless");
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }

    std::string m_root;
    uint16_t m_port = 0;
    pid_t m_pid = -1;
    int m_exitStatus = -1; // the wait status once the program has ended
    bool m_ready = false;
};

// The frames the output reported played ("FB1 finished (N frames played)",
// "FB1 cancelled (N frames played)"), read from the program's log as it is
// written: a show logs more than the log's rotation keeps, so the files left
// at the end hold only the last part of it.
class PlayedFrames
{
public:
    explicit PlayedFrames(std::string logPath) : m_tail(std::move(logPath)) {}

    void Poll()
    {
        m_tail.Poll([this](std::string_view line) { m_total += FramesOf(line); });
    }
    long Total() const { return m_total; }
    int LogRotations() const { return m_tail.Rotations(); }

private:
    static long FramesOf(std::string_view line)
    {
        for (std::string_view mark : {std::string_view("FB1 finished ("), std::string_view("FB1 cancelled (")}) {
            const size_t at = line.find(mark);
            if (at != std::string_view::npos)
                return std::strtol(std::string(line.substr(at + mark.size())).c_str(), nullptr, 10);
        }
        return 0;
    }

    orvia::test::LogTail m_tail;
    long m_total = 0;
};

// Every frame FB1 publishes, counted on a thread of its own.
class FrameCounter
{
public:
    FrameCounter() : m_thread([this] { Run(); }) {}
    ~FrameCounter()
    {
        m_stop = true;
        m_thread.join();
    }
    uint64_t Published() const { return m_published.load(); }
    uint64_t Late() const { return m_late.load(); }

private:
    void Run()
    {
        orvia::CSharedFrameReader reader;
        std::vector<uint8_t> pixels;
        int32_t last = -1;
        auto lastAt = Clock::now();
        while (!m_stop) {
            if (!reader.IsOpen() && !reader.Open(1)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            int32_t frame = -1;
            uint64_t missed = 0;
            const auto result = reader.ReadNext(&pixels, &frame, &missed);
            if (result == orvia::CSharedFrameReader::Result::Missed) {
                m_published += missed;
                continue;
            }
            if (result != orvia::CSharedFrameReader::Result::Frame) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            ++m_published;
            const auto now = Clock::now();
            // The next frame of the same play, more than two periods late.
            if (last >= 0 && frame == last + 1 && now - lastAt > 2 * kFramePeriod)
                ++m_late;
            last = frame;
            lastAt = now;
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<uint64_t> m_published{0};
    std::atomic<uint64_t> m_late{0};
    std::thread m_thread;
};

struct Command
{
    std::string bytes;
    std::string reply;
    bool read; // timed as a read
};

// The rows of a show, one pass.
std::vector<Command> ShowPass()
{
    const auto read = [](int number) { return Command{"Y\\" + std::to_string(number) + "\xF8\\\\\r", "*\r\n", true}; };
    const auto refused = [](int number) {
        return Command{"Y\\" + std::to_string(number) + "\xF8\\\\\r", "000040b3\r\n", true};
    };
    const Command take{"Y\\\xD5\xF9\\\\\r", "*\r\n", false};
    const Command takeOff{"Y\\\xD5\xFE" "1\\\\\\\r", "*\r\n", false};
    const Command templateData{"W\\1234\\1\\Weather\\Sunny and warm all week\\\\\r", "*\r\n", false};
    return {read(1),   read(2),  read(3),      takeOff, read(1), templateData, read(1234), takeOff,
            read(2),   read(1),  take,         takeOff, read(1), read(1),      refused(99), read(3),
            refused(7), read(1), read(2),      read(3), takeOff};
}

void BM_OnAirSoak(benchmark::State& state)
{
    const char* minutesText = std::getenv("ORVIA_SOAK_MINUTES");
    const double minutes = minutesText ? std::atof(minutesText) : 30.0;
    SoakProgram program;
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
    FrameCounter frames;
    PlayedFrames played(program.LogPath());
    const auto soakStart = Clock::now();
    long rssStart = 0;
    long rssMax = 0;
    long rssFirstPass = 0;
    long threadsStart = 0;
    double slowestRead = 0.0;
    long reads = 0;
    long timedOut = 0;
    long unexpected = 0;
    long passes = 0;
    long threadsFirstPass = 0;
    orvia::bench::ResidentCurve resident;
    // Each pass's time, resident set and threads, one line a pass, when
    // ORVIA_SOAK_CURVE names a file.
    std::ofstream curve;
    if (const char* curvePath = std::getenv("ORVIA_SOAK_CURVE"))
        curve.open(curvePath);
    for (auto _ : state) {
        const auto end = Clock::now() + std::chrono::duration<double, std::ratio<60>>(minutes);
        auto nextSample = Clock::now();
        while (Clock::now() < end && !program.HasExited()) {
            for (const Command& command : ShowPass()) {
                const auto sent = Clock::now();
                send(client, command.bytes.data(), command.bytes.size(), MSG_NOSIGNAL);
                const std::string reply = orvia::bench::ReadUntil(client, "\r\n", std::chrono::seconds(60));
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                if (command.read) {
                    ++reads;
                    slowestRead = std::max(slowestRead, ms);
                }
                timedOut += reply.find("000041cd") != std::string::npos ? 1 : 0;
                unexpected += reply != command.reply ? 1 : 0;
                played.Poll();
                if (Clock::now() >= nextSample) {
                    const long rss = program.Status("VmRSS");
                    if (rssStart == 0) {
                        rssStart = rss;
                        threadsStart = program.Status("Threads");
                    }
                    rssMax = std::max(rssMax, rss);
                    nextSample = Clock::now() + kSampleEvery;
                }
            }
            ++passes;
            if (passes == 1)
                rssFirstPass = program.Status("VmRSS");
            const double at = std::chrono::duration<double>(Clock::now() - soakStart).count();
            const long rss = program.Status("VmRSS");
            resident.Add(at, rss);
            rssMax = std::max(rssMax, rss);
            if (passes == 1)
                threadsFirstPass = program.Status("Threads");
            if (curve)
                curve << at << ' ' << passes << ' ' << rss << ' ' << program.Status("Threads") << '\n' << std::flush;
        }
    }
    close(client);
    const double seconds = std::chrono::duration<double>(Clock::now() - soakStart).count();
    // The last frames reach the reader, the last records the log (it is
    // written out at least once a second).
    std::this_thread::sleep_for(std::chrono::seconds(2));
    played.Poll();
    // A program that ended before the soak did: when (s) and its wait status;
    // the figures cover the show up to then.
    if (program.HasExited()) {
        state.counters["program_ended_at_s"] = resident.Size() ? resident.Samples().back().seconds : 0.0;
        state.counters["program_wait_status"] = static_cast<double>(program.ExitStatus());
    }
    state.counters["passes"] = static_cast<double>(passes);
    state.counters["reads"] = static_cast<double>(reads);
    state.counters["slowest_read_ms"] = slowestRead;
    state.counters["replies_41cd"] = static_cast<double>(timedOut);
    state.counters["unexpected_replies"] = static_cast<double>(unexpected);
    state.counters["frames_published"] = static_cast<double>(frames.Published());
    state.counters["frames_played"] = static_cast<double>(played.Total());
    state.counters["log_rotations"] = static_cast<double>(played.LogRotations());
    state.counters["seconds"] = seconds;
    state.counters["frames_at_frame_rate"] = seconds * 1e6 / static_cast<double>(kFramePeriod.count());
    state.counters["late_frames"] = static_cast<double>(frames.Late());
    state.counters["rss_start_kB"] = static_cast<double>(rssStart);
    state.counters["rss_first_pass_kB"] = static_cast<double>(rssFirstPass);
    state.counters["rss_end_kB"] = static_cast<double>(program.Status("VmRSS"));
    state.counters["rss_max_kB"] = static_cast<double>(rssMax);
    state.counters["rss_median_last_two_thirds_kB"] = static_cast<double>(resident.MedianOfLastTwoThirds());
    state.counters["rss_slope_last_two_thirds_kB_per_hour"] = resident.SlopePerHour();
    state.counters["rss_rise_last_two_thirds_kB"] = resident.RiseOverLastTwoThirds();
    state.counters["rss_growth_ok"] = resident.RiseOverLastTwoThirds() < kGrowthBoundKB ? 1.0 : 0.0;
    state.counters["threads_start"] = static_cast<double>(threadsStart);
    state.counters["threads_first_pass"] = static_cast<double>(threadsFirstPass);
    state.counters["threads_end"] = static_cast<double>(program.Status("Threads"));
}

BENCHMARK(BM_OnAirSoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
