#pragma once

// CLogger: the one door through which every subsystem writes diagnostic lines.
//
// Levels: 1 routine trace, 3 detail, 7 warnings, 15 errors (8 for the memory
// report). Channels are free texts ("Main", "OSG", "Noderefs", ...) that the
// log library's configuration filters on. Every line handed to the library
// begins with "[pid:tid] "; Log lines continue with "pid tid: " and the
// message; LogTimed lines end with " [%f secs]" when the thread has a log timer.
//
// Log calls may come from any thread at once and take no lock: each call
// formats on its own stack and hands the line to the library's QuickLog.

#include <atomic>
#include <cstdint>
#include <string>

class CPrecisionTimer;
class CLogLibrary;
namespace orvia { class Variant; }

class CLogger
{
public:
    CLogger();
    virtual ~CLogger();
    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    // The process's one logger (owned by the application, reached from every
    // subsystem through here).
    static CLogger& Instance();

    // The program-wide log call; true when the library took the line.
    bool Log(int32_t level, const char* channel, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // A level-1 line with the calling thread's log timer's split appended.
    bool LogTimed(const char* channel, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    // Logs a finished text unchanged: no formatting, no debugger echo.
    bool LogToChannel(std::string text, std::string channel, int32_t level);

    // Makes `timer` (or null) the calling thread's log timer; returns the previous one.
    static CPrecisionTimer* SetThreadTimer(CPrecisionTimer* timer);

    // Switches logging on (bringing the library up) or off (the library stays up).
    bool Enable(bool on);
    bool IsEnabled() const { return m_enabled.load(std::memory_order_relaxed); }
    // Brings the library up if it is not; whether it is up.
    bool Initialize();
    // Common tail of the log calls.
    bool Write(const std::string& source, const char* channel, const char* text, int32_t level);

    // The standard log's file name ("StdLog"); false when none is known.
    bool QueryLogFile();
    bool GetLogFile(std::string* path, bool open);

    // Shuts the library down on a worker; after 8 s with terminateOnHang the
    // process ends with code 666. True when the library finished.
    static bool Shutdown(bool terminateOnHang);

    // The resident set as " %ldK"; logs "VM increased by ..." on large growth.
    std::string LogMemoryUsage();

    void SetSourceName(const std::string& name) { m_sourceName = name; }
    const std::string& GetSourceName() const { return m_sourceName; }
    void SetDisplayName(const std::string& name) { m_displayName = name; }
    const std::string& GetDisplayName() const { return m_displayName; }

    // Configuration file name, looked for in the program folder ("ClientConfig.icf").
    static std::string GetConfigFileName();
    static void SetConfigFileName(const std::string& name);

    // The thread that owns the main window; 0 until it exists. Once set, only
    // that thread may bring the library up.
    static void SetMainWindowThreadId(int32_t tid);
    static int32_t MainWindowThreadId();

    // Whether a debugger is attached (TracerPid) or ORVIA_LOG_STDERR is set:
    // then lines of level 7 and up are echoed to standard error.
    static bool DebuggerEchoWanted();

private:
    std::atomic<bool> m_enabled{false};
    std::string m_sourceName{"Orvia"};
    std::string m_displayName{"Orvia"};
    std::string m_logFilePath;
    std::string m_libraryName{"Orvia"};
    int32_t m_processId = 0;
    int64_t m_lastPrivateBytes = 0;
};

// Formats a VARIANT argument for a log line ("<Empty>", "<Dispatch %p>",
// "<Array>", "<Error>", or the value as text).
std::string VariantToLogString(const orvia::Variant& value);

// The calling thread's id as the log lines show it (the kernel's thread id).
int32_t CurrentThreadId();
