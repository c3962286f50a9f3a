#pragma once

// Helpers of the crash-handling tests: running a body in a child process
// that may crash, reading the log, listing report folders.

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvia::test {

// The crash service program of this build.
std::string CrashServiceProgram();

// How a child ended.
struct ChildEnd
{
    bool finished = false; // false: it outlived the bound and was killed
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
};

// Forks; the child runs `body` and ends with exit code 99 if it returns (98
// if it throws). The parent calls `poll` (when given) every few milliseconds
// until the child ends or `boundMs` passes (then the child is killed).
ChildEnd RunInChild(const std::function<void()>& body, int boundMs, const std::function<void()>& poll = {});

// Sets an environment variable while it lives, then restores it.
class EnvOverride
{
public:
    EnvOverride(const char* name, const std::string& value);
    ~EnvOverride();
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    std::string m_name;
    bool m_had = false;
    std::string m_previous;
};

// Makes the program's logger write into a private folder while it lives and
// reads its records with their levels (named apart from support/LogCapture,
// which reads the lines of one channel).
class CrashLogCapture
{
public:
    struct Line
    {
        int level = 0;
        std::string channel;
        std::string text; // without the "pid tid: " prefix
    };

    CrashLogCapture();
    ~CrashLogCapture();
    CrashLogCapture(const CrashLogCapture&) = delete;
    CrashLogCapture& operator=(const CrashLogCapture&) = delete;

    // The records of level 7 and up written so far (lower levels may still
    // sit in the library's buffer).
    std::vector<Line> Lines();
    // Whether a record of `level` (7 or more) on `channel` holds `text` (a
    // substring); waits at most `boundMs` for a line that another thread
    // (the service) may still be writing.
    bool Contains(int level, const std::string& channel, const std::string& text, int boundMs = 10000);

private:
    std::string m_folder;
};

// The names of the regular files in `folder`, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

} // namespace orvia::test
