#include "platform/log/Logger.h"

#include "platform/dispatch/Variant.h"
#include "platform/log/GlStringMarker.h"
#include "platform/log/LogLibrary.h"
#include "platform/log/ScopedCLocale.h"
#include "platform/timer/PrecisionTimer.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int32_t kEchoLevel = 7;
constexpr int32_t kMemoryReportLevel = 8;
constexpr size_t kLogBufferBytes = 2048;
constexpr size_t kTimedMessageBytes = 1024;
constexpr size_t kTimedSuffixBytes = 32;
constexpr int kDefaultShutdownTimeoutMs = 8000;
constexpr int kHangExitCode = 666;  // the parent sees its low byte, 154
constexpr int64_t kEchoRecheckNs = 1000000000;
constexpr int64_t kPrivateGrowthToReport = 100000;
constexpr const char* kDefaultConfigFileName = "ClientConfig.icf";
constexpr const char* kStdLog = "StdLog";

// Process-wide values beside the logger.
std::atomic<int32_t> g_mainWindowThreadId{0};
std::atomic<int> g_shutdownTimeoutMs{kDefaultShutdownTimeoutMs};
std::mutex g_settingsMutex;  // guards the two names below
std::string g_configFileName = kDefaultConfigFileName;
std::string g_programFolder;  // empty: the running program's folder

thread_local CPrecisionTimer* t_logTimer = nullptr;

// Process and thread ids are kept rather than asked of the kernel for every
// line (a system call each); a fork starts a new generation, after which the
// child's surviving thread asks again.
std::atomic<uint32_t> g_forkGeneration{1};

void NoteFork()
{
    g_forkGeneration.fetch_add(1, std::memory_order_relaxed);
}

uint32_t ForkGeneration()
{
    static const bool registered = pthread_atfork(nullptr, nullptr, &NoteFork) == 0;
    (void)registered;
    return g_forkGeneration.load(std::memory_order_relaxed);
}

int32_t CachedProcessId()
{
    static std::atomic<int32_t> pid{0};
    static std::atomic<uint32_t> generation{0};
    const uint32_t now = ForkGeneration();
    if (generation.load(std::memory_order_acquire) != now) {
        pid.store(static_cast<int32_t>(getpid()), std::memory_order_relaxed);
        generation.store(now, std::memory_order_release);
    }
    return pid.load(std::memory_order_relaxed);
}

// Whether lines are echoed to standard error, and when to look again.
std::atomic<bool> g_echo{false};
std::atomic<int64_t> g_echoNextCheckNs{0};

int64_t CoarseNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Reads /proc/self/status (small; one read is enough in practice).
bool ReadProcStatus(std::string* text)
{
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    text->resize(16384);
    const ssize_t n = ::read(fd, text->data(), text->size());
    ::close(fd);
    if (n <= 0)
        return false;
    text->resize(static_cast<size_t>(n));
    return true;
}

// The number after "<name>:" in /proc/self/status text (kB for Vm fields).
bool StatusField(const std::string& status, const char* name, int64_t* value)
{
    const std::string key = std::string("\n") + name + ":";
    const size_t at = status.find(key);
    if (at == std::string::npos)
        return false;
    *value = std::strtoll(status.c_str() + at + key.size(), nullptr, 10);
    return true;
}

bool TracerAttached()
{
    std::string status;
    int64_t tracer = 0;
    return ReadProcStatus(&status) && StatusField(status, "TracerPid", &tracer) && tracer != 0;
}

bool StderrEchoRequested()
{
    const char* value = std::getenv("ORVIA_LOG_STDERR");
    return value && *value && std::strcmp(value, "0") != 0;
}

// The debugger output: standard error, written in one call so that lines of
// different threads do not mix; a lone "\n" follows a text without a line feed.
void DebugOutput(const char* text)
{
    const size_t length = std::strlen(text);
    iovec parts[2] = {{const_cast<char*>(text), length}, {const_cast<char*>("\n"), 1}};
    const int count = std::memchr(text, '\n', length) ? 1 : 2;
    while (::writev(STDERR_FILENO, parts, count) < 0 && errno == EINTR) {
    }
}

std::string RunningProgramFolder()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    path[n] = '\0';
    char* slash = std::strrchr(path, '/');
    if (!slash)
        return ".";
    *(slash == path ? slash + 1 : slash) = '\0';
    return path;
}

// Opens `file` with the desktop's default program, without a shell; the
// child is reaped by a detached thread.
bool OpenWithDesktop(const std::string& file)
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland))
        return false;
    // A name starting with '-' must not be read as an option.
    const std::string argument = file.empty() || file[0] != '-' ? file : "./" + file;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    try {
        std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    } catch (const std::exception&) {
        // No thread for the reaper: the child stays a zombie until we exit.
    }
    return true;
}

} // namespace

int32_t CurrentThreadId()
{
    thread_local int32_t tid = 0;
    thread_local uint32_t generation = 0;
    const uint32_t now = ForkGeneration();
    if (generation != now) {
        tid = static_cast<int32_t>(syscall(SYS_gettid));
        generation = now;
    }
    return tid;
}

CLogger::CLogger() : m_processId(static_cast<int32_t>(getpid())) {}
CLogger::~CLogger() = default;

CLogger& CLogger::Instance()
{
    static CLogger* const logger = new CLogger;
    return *logger;
}

// ---- debugger echo --------------------------------------------------------

bool CLogger::DebuggerEchoWanted()
{
    if (CoarseNanoseconds() >= g_echoNextCheckNs.load(std::memory_order_relaxed))
        RefreshDebuggerEcho();
    return g_echo.load(std::memory_order_relaxed);
}

void CLogger::RefreshDebuggerEcho()
{
    g_echo.store(StderrEchoRequested() || TracerAttached(), std::memory_order_relaxed);
    g_echoNextCheckNs.store(CoarseNanoseconds() + kEchoRecheckNs, std::memory_order_relaxed);
}

// ---- log calls -------------------------------------------------------------

bool CLogger::Log(int32_t level, const char* channel, const char* format, ...)
{
    const bool echo = level >= kEchoLevel && DebuggerEchoWanted();
    if (!m_enabled.load(std::memory_order_relaxed) && !echo)
        return false;
    va_list args;
    va_start(args, format);
    bool taken = false;
    try {
        taken = LogFormatted(level, channel, echo, format, args);
    } catch (...) {
        taken = false;
    }
    va_end(args);
    return taken;
}

bool CLogger::LogFormatted(int32_t level, const char* channel, bool echo, const char* format, va_list args)
{
    if (!format)
        return false;
    char buffer[kLogBufferBytes];
    orvia::ScopedCLocale cLocale;
    const int prefix = std::snprintf(buffer, sizeof buffer, "%d %d: ", static_cast<int>(CachedProcessId()),
                                     static_cast<int>(CurrentThreadId()));
    if (prefix < 0 || static_cast<size_t>(prefix) >= sizeof buffer)
        return false;
    // Longer messages are cut to the room that is left; a failed format
    // leaves no usable message.
    if (std::vsnprintf(buffer + prefix, sizeof buffer - static_cast<size_t>(prefix), format, args) < 0)
        return false;
    if (echo)
        DebugOutput(buffer);
    return Write(m_sourceName, channel, buffer, level);
}

bool CLogger::LogTimed(const char* channel, const char* format, ...)
{
    const bool enabled = m_enabled.load(std::memory_order_relaxed);
    const orvia::GlStringMarkerFn marker = orvia::CurrentGlStringMarker();
    if (!enabled && !marker)
        return false;
    va_list args;
    va_start(args, format);
    bool taken = false;
    try {
        taken = LogTimedFormatted(channel, enabled, marker, format, args);
    } catch (...) {
        taken = false;
    }
    va_end(args);
    return taken;
}

bool CLogger::LogTimedFormatted(const char* channel, bool enabled, orvia::GlStringMarkerFn marker,
                                const char* format, va_list args)
{
    CPrecisionTimer* const timer = t_logTimer;
    const double seconds = timer ? timer->TicksToSeconds(timer->Split()) : 0.0;
    char line[kTimedMessageBytes + kTimedSuffixBytes];
    orvia::ScopedCLocale cLocale;
    bool taken = false;
    if (format && std::vsnprintf(line, kTimedMessageBytes, format, args) >= 0) {
        if (timer) {
            const size_t length = std::strlen(line);
            std::snprintf(line + length, sizeof line - length, " [%f secs]", seconds);
        }
        if (marker)
            marker(static_cast<int32_t>(std::strlen(line)), line);
        if (enabled)
            taken = Write(m_sourceName, channel, line, 1);
    }
    // The time spent logging is not charged to the next line.
    if (timer)
        timer->ResetSplit();
    return taken;
}

bool CLogger::LogToChannel(std::string text, std::string channel, int32_t level)
{
    try {
        return Write(m_sourceName, channel.c_str(), text.c_str(), level);
    } catch (...) {
        return false;
    }
}

bool CLogger::Write(const std::string& source, const char* channel, const char* text, int32_t level)
{
    if (!m_enabled.load(std::memory_order_relaxed))
        return false;
    if (!Initialize())
        return false;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "[%d:%d] ", static_cast<int>(m_processId),
                  static_cast<int>(CurrentThreadId()));
    thread_local std::string line;
    line.assign(prefix);
    line.append(text ? text : "");
    CLogLibrary::QuickLog(source, channel ? channel : "", line, level, kStdLog);
    if (!m_haveLogFile.load(std::memory_order_acquire))
        QueryLogFile();
    return true;
}

CPrecisionTimer* CLogger::SetThreadTimer(CPrecisionTimer* timer)
{
    CPrecisionTimer* const previous = t_logTimer;
    t_logTimer = timer;
    return previous;
}

// ---- library start and stop -----------------------------------------------

bool CLogger::Enable(bool on)
{
    if (!m_enabled.load() && on)
        m_enabled.store(Initialize());
    else
        m_enabled.store(on);
    return m_enabled.load();
}

bool CLogger::Initialize()
{
    CLogLibrary& library = CLogLibrary::Instance();
    if (library.IsInitialized())
        return true;
    // Once the main window exists only its thread brings the library up.
    const int32_t mainThread = g_mainWindowThreadId.load();
    if (mainThread != 0 && mainThread != CurrentThreadId()) {
        std::lock_guard<std::mutex> guard(m_errorMutex);
        m_lastError = "only the main window's thread may start the log library";
        return false;
    }
    std::string path = ProgramFolder();
    if (path.empty() || path.back() != '/')
        path += '/';
    path += GetConfigFileName();
    if (library.Initialize(m_libraryName, path))
        return true;
    const std::string error = library.LastErrorText();
    {
        std::lock_guard<std::mutex> guard(m_errorMutex);
        m_lastError = error;
    }
    if (DebuggerEchoWanted())
        DebugOutput(error.c_str());
    return false;
}

std::string CLogger::LastErrorText() const
{
    std::lock_guard<std::mutex> guard(m_errorMutex);
    return m_lastError;
}

bool CLogger::Shutdown(bool terminateOnHang)
{
    // The worker only touches this shared state, so it may outlive the call.
    struct State
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    const auto state = std::make_shared<State>();
    // Signal and crash handlers are process-wide here and installed at
    // start-up, so the worker needs none of its own. Its priority is left as
    // it is: raising it needs privileges the program does not have.
    std::thread worker;
    try {
        worker = std::thread([state] {
            try {
                CLogLibrary::Instance().Shutdown();
            } catch (...) {
                // The library is as down as it can get; the waiter must not hang.
            }
            std::lock_guard lock(state->mutex);
            state->done = true;
            state->finished.notify_all();
        });
    } catch (const std::exception&) {
        CLogLibrary::Instance().Shutdown();
        return true;
    }
    bool done = false;
    {
        std::unique_lock lock(state->mutex);
        done = state->finished.wait_for(lock, std::chrono::milliseconds(g_shutdownTimeoutMs.load()),
                                        [&] { return state->done; });
    }
    if (done) {
        worker.join();
        return true;
    }
    // The library hangs in its shut-down: the exit path has nothing left to save.
    if (terminateOnHang)
        _exit(kHangExitCode);
    worker.detach();
    return false;
}

// ---- log file --------------------------------------------------------------

bool CLogger::QueryLogFile()
{
    if (!IsEnabled())
        return false;
    CLogLibrary& library = CLogLibrary::Instance();
    // Empty while the library is down (an open log always has a path).
    const std::string name = library.IsInitialized() ? library.LogFileName(kStdLog) : std::string();
    if (name.empty())
        return false;
    std::lock_guard lock(m_logFileMutex);
    m_logFilePath = name;
    m_haveLogFile.store(!m_logFilePath.empty(), std::memory_order_release);
    return !m_logFilePath.empty();
}

bool CLogger::GetLogFile(std::string* path, bool open)
{
    if (!QueryLogFile())
        return false;
    std::string file;
    {
        std::lock_guard lock(m_logFileMutex);
        file = m_logFilePath;
    }
    if (path)
        *path = file;
    return !open || OpenWithDesktop(file);
}

// ---- memory report ---------------------------------------------------------

std::string CLogger::LogMemoryUsage()
{
    std::string status;
    int64_t residentKB = 0;
    int64_t dataKB = 0;
    if (!ReadProcStatus(&status) || !StatusField(status, "VmRSS", &residentKB)
        || !StatusField(status, "VmData", &dataKB))
        return std::string();
    const int64_t workingSet = residentKB * 1024;
    const int64_t privateBytes = dataKB * 1024;
    char text[48];
    std::snprintf(text, sizeof text, " %ldK", static_cast<long>(workingSet / 1000));
    const int64_t growth = privateBytes - m_lastPrivateBytes.exchange(privateBytes);
    if (growth > kPrivateGrowthToReport) {
        char line[128];
        std::snprintf(line, sizeof line, "VM increased by %ldK (%s)", static_cast<long>(growth / 1000), text);
        Write(m_sourceName, "Main", line, kMemoryReportLevel);
    }
    return text;
}

// ---- process-wide settings -------------------------------------------------

std::string CLogger::GetConfigFileName()
{
    std::lock_guard lock(g_settingsMutex);
    return g_configFileName;
}

void CLogger::SetConfigFileName(const std::string& name)
{
    if (CLogLibrary::Instance().IsInitialized())
        Shutdown(false);
    std::lock_guard lock(g_settingsMutex);
    g_configFileName = name;
}

void CLogger::SetMainWindowThreadId(int32_t tid)
{
    g_mainWindowThreadId.store(tid);
}

int32_t CLogger::MainWindowThreadId()
{
    return g_mainWindowThreadId.load();
}

std::string CLogger::ProgramFolder()
{
    std::lock_guard lock(g_settingsMutex);
    if (g_programFolder.empty())
        g_programFolder = RunningProgramFolder();
    return g_programFolder;
}

void CLogger::SetProgramFolder(const std::string& folder)
{
    std::lock_guard lock(g_settingsMutex);
    g_programFolder = folder;
}

void CLogger::SetShutdownTimeoutForTesting(int milliseconds)
{
    g_shutdownTimeoutMs.store(milliseconds);
}

void CLogger::ResetForTesting()
{
    CLogLibrary::Instance().ResetForTesting();
    g_mainWindowThreadId.store(0);
    g_shutdownTimeoutMs.store(kDefaultShutdownTimeoutMs);
    {
        std::lock_guard lock(g_settingsMutex);
        g_configFileName = kDefaultConfigFileName;
        g_programFolder.clear();
    }
    g_echoNextCheckNs.store(0);
    t_logTimer = nullptr;
}

// ---- automation arguments --------------------------------------------------

std::string VariantToLogString(const orvia::Variant& value)
{
    orvia::Variant copy;
    if (!orvia::Succeeded(value.CopyDeref(&copy)))
        return "<Error>";
    // Converting VT_EMPTY to text succeeds with "", which in a log line cannot
    // be told from an empty string argument; an empty argument is shown as
    // "<Empty>" instead.
    if (copy.Type() == orvia::VT_EMPTY)
        return "<Empty>";
    // An omitted optional argument (VT_ERROR) is never converted.
    if (value.Type() != orvia::VT_ERROR) {
        QString text;
        if (orvia::Succeeded(copy.ChangeTypeToString(&text)))
            return text.toStdString();
    }
    if (copy.Type() == orvia::VT_DISPATCH) {
        char text[48];
        std::snprintf(text, sizeof text, "<Dispatch %p>", copy.Dispatch());
        return text;
    }
    if (copy.IsArray())
        return "<Array>";
    return "<Error>";
}
