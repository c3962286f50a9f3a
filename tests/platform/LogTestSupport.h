#pragma once

// Helpers shared by the logger and log library tests.

#include <string>
#include <vector>

namespace orvia::test {

// One record of a log file, split at its TABs.
struct LogRecord
{
    std::string time;
    std::string level;
    std::string channel;
    std::string source;
    std::string text;
};

// Every record of the file at `path`; a line that is not a whole record
// (five fields) is returned with its whole text in `time`, so a test that
// checks the fields fails on it.
std::vector<LogRecord> ReadLogRecords(const std::string& path);

// Redirects standard error to a temporary file while it lives.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Restores standard error and returns what was written to it.
    std::string Finish();

private:
    int m_saved = -1;
    int m_capture = -1;
};

// Sets an environment variable for the lifetime of the object and restores
// the previous value (or its absence) afterwards.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value);  // value null: unset
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    bool m_hadValue = false;
    std::string m_previous;
};

} // namespace orvia::test
