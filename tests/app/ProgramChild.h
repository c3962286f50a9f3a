#pragma once

// The orvia program run as a child of a test: started with its standard
// output on a pipe, read until a text comes, ended and waited for; its
// settings file and its log files, and telnet clients of it on loopback.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace orvia::test::program {

// What the program prints once it has started headless.
inline constexpr const char* kReady = "waits for SIGINT or SIGTERM";

struct Child
{
    pid_t pid = -1;
    int out = -1;
};

// Runs orvia with `args` and the NAME=value settings `environment`.
Child Start(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

// Ends the child (SIGKILL) when it is still running as the guard goes, as a
// failed assertion leaves a case early: the program holds the single-instance
// lock, and no case may outlive it.
struct ChildGuard
{
    Child& child;
    ~ChildGuard();
};

// Reads from `fd` until `text` has come, the other end closes or `limit`
// passes; what came.
std::string ReadUntil(int fd, const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(60));
// The exit code (128 + the signal for a signal); -1 after a minute, when the
// child is killed.
int WaitExit(pid_t pid);

// Writes the settings file the program reads: logging on, `preference`
// lines in the product key's "Preference" section, then `sections`. The log
// files of earlier cases are removed.
void WriteSettings(const std::string& preference = {}, const std::string& sections = {});
// The remote interface's section: telnet only, on `port`, then `extra` lines.
std::string TelnetSection(uint16_t port, const std::string& extra = {});
// A loopback port free at the moment.
uint16_t FreeLoopbackPort();
// A client connected to 127.0.0.1:`port`; -1 when it cannot connect.
int ConnectLoopback(uint16_t port);

// Every log file of the program so far.
std::string Logs();
// Polls the logs until a line holds `text`; false after `wait`.
bool WaitForLog(const std::string& text, std::chrono::milliseconds wait = std::chrono::seconds(60));

// Follows the program's log files from its making on, on a thread of its
// own, across their rotations (a long load logs more than rotation keeps),
// and notes which of `texts` has been logged. Lines reach the files when
// the logger flushes them: at the latest with the first line of a later
// second.
class LogWatch
{
public:
    explicit LogWatch(std::vector<std::string> texts);
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    bool Seen(const std::string& text) const;
    // Whether `text` is logged within `wait`.
    bool WaitFor(const std::string& text, std::chrono::milliseconds wait) const;

private:
    void Run();

    const std::vector<std::string> m_texts;
    // Guards the texts seen.
    mutable std::mutex m_seenLock;
    std::set<std::string> m_seen;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace orvia::test::program
