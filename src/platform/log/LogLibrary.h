#pragma once

// CLogLibrary: the logging library behind CLogger. It owns the log files,
// their rotation and the choice of which channels and levels are recorded.
//
// The standard log "StdLog" is written to
// $XDG_STATE_HOME/<application>/logs/StdLog.log (XDG_STATE_HOME defaults to
// ~/.local/state) unless the configuration file names another folder or file.
// Configuration: docs/formats/client-config.md.
//
// Record layout: one line per record, UTF-8, fields separated by one TAB:
//
//   YYYY-MM-DD HH:MM:SS.mmm<TAB>level<TAB>channel<TAB>source<TAB>text<LF>
//
// The time is local time with milliseconds; the level is decimal. Channel
// names hold spaces ("Primitive Load"), hence the TAB separators. TABs, CRs
// and LFs in the channel or source become spaces. In the text, line feeds
// and carriage returns at its end are dropped (callers often end lines with
// "\n") and those inside it are written as the two characters "\n" and "\r",
// and NUL as "\0", so a record is always exactly one line.
//
// Writes: one mutex around a buffered stream. The stream is flushed for
// records of level 7 and up, when the second of the record differs from that
// of the last flush, and on Shutdown; a normal process exit flushes it too.
// A record that none of these flushed is flushed by the library's flush
// thread at most kFlushDelay later, so that a reader of the file (a client
// that tails it) sees every line promptly while lines in quick succession
// still share one write. The library object lives as long as the process.

#include "platform/log/LogConfig.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class CLogFile;

class CLogLibrary
{
public:
    // How long a record may wait in the buffer for the flush thread.
    static constexpr std::chrono::milliseconds kFlushDelay{250};

    // The one library object.
    static CLogLibrary& Instance();

    // Reads the configuration at `configPath` and opens the logs. True when
    // the library is up (also when it already was). A missing configuration
    // file gives the defaults; lines of it that cannot be used are skipped
    // and described in the log itself at level 15 on channel "Log". Fails,
    // with LastErrorText, only when the log file cannot be opened or the
    // application name cannot name a folder.
    bool Initialize(const std::string& appName, const std::string& configPath);
    // Flushes and closes every log; lines that arrive afterwards are dropped
    // until the next Initialize. False when buffered lines could not be written.
    bool Shutdown();
    bool IsInitialized() const;

    // The log named `name` ("StdLog"), or null when the library is down or
    // there is no such log.
    CLogFile* FindLog(std::string_view name);
    // The path of the log named `name`, read under the library's lock (any
    // thread, while others log or the library opens the logs again); empty
    // when the library is down or there is no such log.
    std::string LogFileName(std::string_view name) const;
    // Text explaining the last failure (empty when there was none).
    std::string LastErrorText() const;

    // Records one line in the log `logName`; any number of threads may call it
    // at once. False when the line was dropped (library down, unknown log,
    // filtered out) or could not be written.
    static bool QuickLog(std::string_view source, std::string_view channel, std::string_view text,
                         int32_t level, std::string_view logName);

    // Tests: a call made at the start of Shutdown (a hanging shut-down is
    // simulated with one that never returns).
    void SetShutdownHookForTesting(std::function<void()> hook);
    // Tests: shuts down and forgets the last error and the hook.
    void ResetForTesting();

private:
    CLogLibrary();

    bool Record(std::string_view source, std::string_view channel, std::string_view text, int32_t level,
                std::string_view logName);
    // Formats and appends one record; the mutex is held.
    bool WriteLocked(std::string_view source, std::string_view channel, std::string_view text, int32_t level);
    // "YYYY-MM-DD HH:MM:SS.mmm" of now; the second's text is kept between
    // records. Returns the second.
    int64_t FormatTimeLocked(char* out);
    // The flush thread: started with the logs, stopped and joined before
    // they close (not holding m_mutex).
    void StartFlusherLocked();
    void StopFlusher();
    void RunFlusher();

    mutable std::mutex m_mutex;
    std::atomic<bool> m_initialized{false};  // written under m_mutex, read by anyone
    orvia::LogConfig m_config;
    std::unique_ptr<CLogFile> m_stdLog;
    std::string m_lastError;
    std::function<void()> m_shutdownHook;
    std::string m_record;  // reused record buffer
    int64_t m_cachedSecond = -1;
    char m_cachedSecondText[24] = {};
    // The flush thread waits on m_flushWanted (with m_mutex) for a record
    // left in the buffer, or for its stop.
    std::thread m_flusher;
    std::condition_variable m_flushWanted;
    bool m_flushPending = false;  // guarded by m_mutex
    bool m_stopFlusher = false;   // guarded by m_mutex
};
