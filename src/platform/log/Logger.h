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
#include <cstdarg>
#include <cstdint>
#include <mutex>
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
    // subsystem through here). Never destroyed, so threads may log during exit.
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
    // Why the last attempt to bring the library up failed (empty when none did).
    std::string LastErrorText() const;
    // Common tail of the log calls.
    bool Write(const std::string& source, const char* channel, const char* text, int32_t level);

    // The standard log's file name ("StdLog"), cached; false when none is
    // known (logging off, library down, no file yet).
    bool QueryLogFile();
    // Copies the standard log's file name into *path (when given) and, when
    // `open` is set, opens the file in the desktop's editor (xdg-open). False
    // when no file is known, or when opening was asked for and could not be
    // started (no display, no xdg-open).
    bool GetLogFile(std::string* path, bool open);

    // Shuts the library down on a worker; after 8 s with terminateOnHang the
    // process ends with code 666. True when the library finished.
    static bool Shutdown(bool terminateOnHang);

    // The resident set as " %ldK" (thousands of bytes); when the private
    // memory (VmData) grew by more than 100,000 bytes since the last call,
    // also logs "VM increased by %ldK (%s)" on channel "Main" at level 8.
    // Empty when /proc/self/status cannot be read.
    std::string LogMemoryUsage();

    void SetSourceName(const std::string& name) { m_sourceName = name; }
    const std::string& GetSourceName() const { return m_sourceName; }
    void SetDisplayName(const std::string& name) { m_displayName = name; }
    const std::string& GetDisplayName() const { return m_displayName; }

    // Configuration file name, looked for in the program folder
    // ("ClientConfig.icf"). Setting it first shuts an initialised library down,
    // so that the next line brings it up with the new file.
    static std::string GetConfigFileName();
    static void SetConfigFileName(const std::string& name);

    // The thread that owns the main window; 0 until it exists. Once set, only
    // that thread may bring the library up.
    static void SetMainWindowThreadId(int32_t tid);
    static int32_t MainWindowThreadId();

    // Whether a debugger is attached (TracerPid) or ORVIA_LOG_STDERR is set:
    // then lines of level 7 and up are echoed to standard error.
    static bool DebuggerEchoWanted();
    // Reads the debugger state and ORVIA_LOG_STDERR again now (they are
    // otherwise re-read at most once a second).
    static void RefreshDebuggerEcho();

    // The folder that holds the configuration file: the folder of the running
    // program unless set (the application may set it; tests must).
    static std::string ProgramFolder();
    static void SetProgramFolder(const std::string& folder);

    // Tests: the time Shutdown waits for the library (8000 ms).
    static void SetShutdownTimeoutForTesting(int milliseconds);
    // Tests: forgets the main-window thread, the configuration file name, the
    // program folder and the shutdown time-out, clears the calling thread's
    // log timer and shuts the library down.
    static void ResetForTesting();

private:
    bool LogFormatted(int32_t level, const char* channel, bool echo, const char* format, va_list args);
    bool LogTimedFormatted(const char* channel, bool enabled, void (*marker)(int32_t, const void*),
                           const char* format, va_list args);

    std::atomic<bool> m_enabled{false};
    // Set before logging starts; read by every thread afterwards.
    std::string m_sourceName{"Orvia"};
    std::string m_displayName{"Orvia"};
    std::mutex m_logFileMutex;  // guards m_logFilePath
    std::string m_logFilePath;
    std::atomic<bool> m_haveLogFile{false};
    std::string m_libraryName{"Orvia"};
    mutable std::mutex m_errorMutex; // guards m_lastError
    std::string m_lastError;
    int32_t m_processId = 0;
    std::atomic<int64_t> m_lastPrivateBytes{0};
};

// Formats a VARIANT argument for a log line ("<Empty>", "<Dispatch %p>",
// "<Array>", "<Error>", or the value as text, UTF-8).
std::string VariantToLogString(const orvia::Variant& value);

// The calling thread's id as the log lines show it (the kernel's thread id).
int32_t CurrentThreadId();
