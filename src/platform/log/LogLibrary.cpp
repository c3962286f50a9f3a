#include "platform/log/LogLibrary.h"

#include "platform/log/LogFile.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <pwd.h>
#include <strings.h>
#include <unistd.h>

namespace {

constexpr const char* kStdLogName = "StdLog";
constexpr int32_t kFlushLevel = 7;
constexpr int32_t kProblemLevel = 15;

// The base of per-user state: $XDG_STATE_HOME when it is an absolute path,
// else ~/.local/state. Empty when no home folder is known.
std::string StateHome()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return state;
    const char* home = std::getenv("HOME");
    std::string homeFolder = home && home[0] == '/' ? home : "";
    if (homeFolder.empty()) {
        passwd entry{};
        passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
            homeFolder = found->pw_dir;
    }
    return homeFolder.empty() ? std::string() : homeFolder + "/.local/state";
}

bool IsStdLogName(std::string_view name)
{
    return name.size() == 6 && strncasecmp(name.data(), kStdLogName, 6) == 0;
}

// An application name becomes one folder name: no slash, not "." or "..".
bool IsUsableAppName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

// Channel and source: every TAB, CR and LF becomes a space.
void AppendField(std::string& record, std::string_view field)
{
    const size_t start = record.size();
    record.append(field);
    for (size_t i = start; i < record.size(); ++i) {
        if (record[i] == '\t' || record[i] == '\r' || record[i] == '\n')
            record[i] = ' ';
    }
}

// Text: trailing line ends dropped, inner ones and NUL escaped. The runs
// between them are appended whole: a long load logs several lines a node.
void AppendText(std::string& record, std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r' && c != '\0')
            continue;
        record.append(text.substr(run, i - run));
        record += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\0";
        run = i + 1;
    }
    record.append(text.substr(run));
}

} // namespace

CLogLibrary& CLogLibrary::Instance()
{
    // Never destroyed: threads may still log while static objects go away at
    // exit; the C library flushes the open stream at a normal exit.
    static CLogLibrary* const library = new CLogLibrary;
    return *library;
}

CLogLibrary::CLogLibrary() : m_stdLog(std::make_unique<CLogFile>(kStdLogName)) {}

bool CLogLibrary::Initialize(const std::string& appName, const std::string& configPath)
{
    std::lock_guard lock(m_mutex);
    if (m_initialized)
        return true;
    if (!IsUsableAppName(appName)) {
        m_lastError = "invalid application name \"" + appName + "\" for the log folder";
        return false;
    }
    orvia::LogConfig config = orvia::ReadLogConfig(configPath);
    std::string folder = config.folder;
    if (folder.empty()) {
        const std::string stateHome = StateHome();
        if (stateHome.empty()) {
            m_lastError = "no folder for the logs: neither XDG_STATE_HOME nor a home folder is set";
            return false;
        }
        folder = stateHome + "/" + appName + "/logs";
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        m_lastError = "cannot create log folder \"" + folder + "\": " + ec.message();
        return false;
    }
    std::string error;
    if (!m_stdLog->Open(folder + "/" + config.fileName, config.maxSizeBytes, config.keep, &error)) {
        m_lastError = error;
        return false;
    }
    m_config = std::move(config);
    m_initialized = true;
    m_lastError.clear();
    StartFlusherLocked();
    // Each unusable configuration line is reported once, in the log itself.
    for (const std::string& problem : m_config.problems)
        WriteLocked(appName, "Log", problem, kProblemLevel);
    if (!m_config.problems.empty())
        m_lastError = m_config.problems.front();
    return true;
}

bool CLogLibrary::Shutdown()
{
    std::function<void()> hook;
    {
        std::lock_guard lock(m_mutex);
        hook = m_shutdownHook;
    }
    if (hook)
        hook();
    StopFlusher();
    std::lock_guard lock(m_mutex);
    if (!m_initialized)
        return true;
    m_initialized = false;
    std::string error;
    if (!m_stdLog->Close(&error)) {
        m_lastError = error;
        return false;
    }
    return true;
}

bool CLogLibrary::IsInitialized() const
{
    return m_initialized.load(std::memory_order_acquire);
}

CLogFile* CLogLibrary::FindLog(std::string_view name)
{
    std::lock_guard lock(m_mutex);
    if (!m_initialized || !IsStdLogName(name))
        return nullptr;
    return m_stdLog.get();
}

std::string CLogLibrary::LogFileName(std::string_view name) const
{
    std::lock_guard lock(m_mutex);
    if (!m_initialized || !IsStdLogName(name))
        return {};
    return m_stdLog->FileName();
}

std::string CLogLibrary::LastErrorText() const
{
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

bool CLogLibrary::QuickLog(std::string_view source, std::string_view channel, std::string_view text,
                           int32_t level, std::string_view logName)
{
    return Instance().Record(source, channel, text, level, logName);
}

bool CLogLibrary::Record(std::string_view source, std::string_view channel, std::string_view text,
                         int32_t level, std::string_view logName)
{
    if (!IsStdLogName(logName))
        return false;
    std::lock_guard lock(m_mutex);
    if (!m_initialized || !m_config.Wants(channel, level))
        return false;
    return WriteLocked(source, channel, text, level);
}

bool CLogLibrary::WriteLocked(std::string_view source, std::string_view channel, std::string_view text,
                              int32_t level)
{
    char time[32];
    const int64_t second = FormatTimeLocked(time);
    m_record.clear();
    m_record += time;
    m_record += '\t';
    m_record += std::to_string(level);
    m_record += '\t';
    AppendField(m_record, channel);
    m_record += '\t';
    AppendField(m_record, source);
    m_record += '\t';
    AppendText(m_record, text);
    m_record += '\n';
    std::string error;
    const bool written = m_stdLog->Append(m_record, level >= kFlushLevel, second, &error);
    if (!written)
        m_lastError = error;
    // The first record left in the buffer wakes the flush thread; those
    // after it wait with it.
    if (m_stdLog->HasUnflushed() && !m_flushPending) {
        m_flushPending = true;
        m_flushWanted.notify_one();
    }
    return written;
}

void CLogLibrary::StartFlusherLocked()
{
    if (m_flusher.joinable())
        return;
    m_stopFlusher = false;
    m_flushPending = false;
    m_flusher = std::thread([this] { RunFlusher(); });
}

void CLogLibrary::StopFlusher()
{
    std::thread flusher;
    {
        std::lock_guard lock(m_mutex);
        if (!m_flusher.joinable())
            return;
        m_stopFlusher = true;
        flusher = std::move(m_flusher);
    }
    m_flushWanted.notify_all();
    flusher.join();
}

void CLogLibrary::RunFlusher()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopFlusher) {
        m_flushWanted.wait(lock, [this] { return m_stopFlusher || m_flushPending; });
        // Records that follow within the delay go out with this one.
        m_flushWanted.wait_for(lock, kFlushDelay, [this] { return m_stopFlusher; });
        m_flushPending = false;
        std::string error;
        if (m_initialized && m_stdLog->HasUnflushed() && !m_stdLog->Flush(&error))
            m_lastError = error;
    }
}

int64_t CLogLibrary::FormatTimeLocked(char* out)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t second = now.tv_sec;
    if (second != m_cachedSecond) {
        const time_t t = now.tv_sec;
        tm local{};
        localtime_r(&t, &local);
        if (strftime(m_cachedSecondText, sizeof m_cachedSecondText, "%Y-%m-%d %H:%M:%S", &local) == 0)
            std::snprintf(m_cachedSecondText, sizeof m_cachedSecondText, "0000-00-00 00:00:00");
        m_cachedSecond = second;
    }
    const int milliseconds = static_cast<int>(now.tv_nsec / 1000000);
    std::snprintf(out, 32, "%s.%03d", m_cachedSecondText, milliseconds);
    return second;
}

void CLogLibrary::SetShutdownHookForTesting(std::function<void()> hook)
{
    std::lock_guard lock(m_mutex);
    m_shutdownHook = std::move(hook);
}

void CLogLibrary::ResetForTesting()
{
    SetShutdownHookForTesting(nullptr);
    Shutdown();
    std::lock_guard lock(m_mutex);
    m_lastError.clear();
}
