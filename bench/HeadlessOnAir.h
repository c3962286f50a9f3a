#pragma once

// The real program on air for the benchmarks that run it: `orvia
// --headless` started on folders, settings and an IPC namespace of its own
// (the sample messages and any others given, telnet on a loopback port), and
// the frames FB1 publishes counted by another reader of its shared frames,
// as a downstream program reads them, with the program's CPU time and the
// clock at the first frame and at a given one.

#include "BenchPaths.h"
#include "output/virtual/SharedFrameReader.h"

#include "LoopbackClient.h"
#include "ProcessCpu.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvia::bench {

using OnAirClock = std::chrono::steady_clock;

inline constexpr const char* kProgramReady = "waits for SIGINT or SIGTERM";

// The program on folders, settings and an IPC namespace of its own (this
// process reads its shared frames in the same namespace); its message
// folder holds the sample messages and those of `moreMessages` when given.
class HeadlessProgram
{
public:
    explicit HeadlessProgram(const std::string& moreMessages = {})
    {
        char pattern[] = "/tmp/orvia-onair-cpu-XXXXXX";
        m_root = mkdtemp(pattern);
        for (const char* sub : {"config", "state", "runtime", "messages"})
            std::filesystem::create_directories(m_root + "/" + sub);
        chmod((m_root + "/runtime").c_str(), 0700);
        const std::string samples = std::string(SourceFolder()) + "/samples";
        for (const auto& entry : std::filesystem::directory_iterator(samples + "/messages"))
            std::filesystem::copy_file(entry.path(), m_root + "/messages/" + entry.path().filename().string());
        if (!moreMessages.empty()) {
            for (const auto& entry : std::filesystem::directory_iterator(moreMessages))
                std::filesystem::copy_file(entry.path(), m_root + "/messages/" + entry.path().filename().string(),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        m_port = FreeLoopbackPort();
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
        const std::string binary = other && *other ? other : ProgramPath();
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            execl(binary.c_str(), binary.c_str(), "--headless", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        m_ready = ReadUntil(fds[0], kProgramReady, std::chrono::seconds(60)).find(kProgramReady) != std::string::npos;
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
        m_arrivals.reserve(static_cast<size_t>(limit) + 1);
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
    // Frames late on air: the output's display shows frame k at its
    // deadline, one period after frame k-1's; it starts with the first
    // frame as it arrives, shows a frame that comes after its deadline as
    // soon as it comes and keeps its schedule unless it fell four periods
    // behind (then it starts again from that frame), as the virtual
    // output's display does. A frame is late when it came more than a
    // period after its deadline. Frames the renderer published ahead of the
    // display (into the shared frames it has room in) wait for their
    // deadlines and are in time: a first play fills its empty shared frames
    // at the renderer's speed, which a clock fitted to the frames' arrivals
    // would count against every frame before the ring was full. Valid once
    // Done(). A frame the reader missed counts as arriving when the reader
    // learnt of it.
    uint64_t LateFrames(std::chrono::duration<double> period) const
    {
        const auto onePeriod = std::chrono::duration_cast<OnAirClock::duration>(period);
        uint64_t late = 0;
        WalkDisplaySchedule(period, [&](OnAirClock::time_point arrived, OnAirClock::time_point deadline) {
            if (arrived > deadline + onePeriod)
                ++late;
        });
        return late;
    }
    // The most frames the renderer was ahead of the display (as LateFrames
    // models it); valid once Done().
    double MostFramesAhead(std::chrono::duration<double> period) const
    {
        double most = 0.0;
        WalkDisplaySchedule(period, [&](OnAirClock::time_point arrived, OnAirClock::time_point deadline) {
            most = std::max(most, std::chrono::duration<double>(deadline - arrived) / period);
        });
        return most;
    }
    // The longest time between two frames, in milliseconds; valid once Done().
    double LongestGapMs() const
    {
        double longest = 0.0;
        for (size_t k = 1; k < m_arrivals.size(); ++k)
            longest = std::max(longest, std::chrono::duration<double, std::milli>(m_arrivals[k] - m_arrivals[k - 1]).count());
        return longest;
    }
    bool Done() const { return m_done.load(); }
    // Each frame's arrival in milliseconds after the first's, one a line,
    // appended to `path` after a line naming the play; valid once Done().
    void AppendArrivals(const std::string& path, const std::string& play) const
    {
        std::ofstream out(path, std::ios::app);
        out << "# " << play << "\n";
        for (const OnAirClock::time_point& arrival : m_arrivals)
            out << std::chrono::duration<double, std::milli>(arrival - m_arrivals.front()).count() << "\n";
    }
    // Valid once Published() > 0 (first) and once Done() (last).
    double FirstCpu() const { return m_firstCpu; }
    double LastCpu() const { return m_lastCpu; }
    OnAirClock::time_point FirstAt() const { return m_firstAt; }
    OnAirClock::time_point LastAt() const { return m_lastAt; }

private:
    // The display's schedule over the arrivals (see LateFrames): each frame
    // after the first is handed over with the deadline it had when it came,
    // then the schedule moves on (from that frame when it fell four periods
    // behind).
    template <typename Visit>
    void WalkDisplaySchedule(std::chrono::duration<double> period, Visit&& visit) const
    {
        const auto onePeriod = std::chrono::duration_cast<OnAirClock::duration>(period);
        OnAirClock::time_point deadline{};
        for (size_t k = 0; k < m_arrivals.size(); ++k) {
            const OnAirClock::time_point arrived = m_arrivals[k];
            if (k == 0) {
                deadline = arrived + onePeriod;
                continue;
            }
            visit(arrived, deadline);
            deadline = (arrived > deadline + 4 * onePeriod ? arrived : deadline) + onePeriod;
        }
    }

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
            const auto arrived = OnAirClock::now();
            for (uint64_t i = 0; i < taken && m_arrivals.size() < m_arrivals.capacity(); ++i)
                m_arrivals.push_back(arrived);
            if (before == 0) {
                m_firstCpu = ProcessCpuSeconds(m_program);
                m_firstAt = OnAirClock::now();
            }
            m_published.store(before + taken);
            if (before + taken >= m_limit + 1) {
                m_lastCpu = ProcessCpuSeconds(m_program);
                m_lastAt = OnAirClock::now();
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
    OnAirClock::time_point m_firstAt{};
    OnAirClock::time_point m_lastAt{};
    std::vector<OnAirClock::time_point> m_arrivals; // frame k's arrival, from the first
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
    uint64_t lateFrames = 0; // of the frames asked for, counted when they all came (FrameCounter::LateFrames)
    double longestGapMs = 0.0;
    double mostFramesAhead = 0.0; // of the renderer before the display (FrameCounter::MostFramesAhead)
};

// `period` is the output's frame period, which late frames are counted by.
inline ReadFigures ReadAndCount(const HeadlessProgram& program, int client, int message, uint64_t frames,
                                std::chrono::duration<double> period = std::chrono::duration<double>(1001.0 / 30000.0))
{
    ReadFigures figures;
    FrameCounter counter(program.Pid(), frames);
    const double cpuAtRead = ProcessCpuSeconds(program.Pid());
    const auto sent = OnAirClock::now();
    const std::string read = "Y\\" + std::to_string(message) + "\xF8\\\\\r";
    send(client, read.data(), read.size(), MSG_NOSIGNAL);
    ReadUntil(client, "\r\n", std::chrono::seconds(60));
    // The play runs its frames (a still ends on its first).
    const auto deadline = OnAirClock::now() + std::chrono::seconds(60);
    while (!counter.Done() && OnAirClock::now() < deadline) {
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
        figures.lateFrames = counter.LateFrames(period);
        figures.longestGapMs = counter.LongestGapMs();
        figures.mostFramesAhead = counter.MostFramesAhead(period);
        // ORVIA_ONAIR_ARRIVALS names a file the frames' arrivals go to.
        if (const char* arrivals = std::getenv("ORVIA_ONAIR_ARRIVALS"))
            counter.AppendArrivals(arrivals, "message " + std::to_string(message));
        figures.framesPerSecond =
            static_cast<double>(frames) / std::chrono::duration<double>(counter.LastAt() - counter.FirstAt()).count();
    } else {
        // Fewer frames than asked for: the CPU from the read over those.
        const double cpu = ProcessCpuSeconds(program.Pid()) - cpuAtRead;
        figures.cpuMsPerFrame = cpu * 1000.0 / static_cast<double>(figures.published);
    }
    return figures;
}

} // namespace orvia::bench
