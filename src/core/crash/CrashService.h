#pragma once

// CrashService: the crash-report service (the program orvia-crashsvc). It
// listens on the per-user local socket RuntimeDir()/orvia-crashsvc, accepts
// only peers of its own user (SO_PEERCRED), and writes a report for each
// exception request of a crashing process (CrashReportWriter).
//
// Per connection: a settings request names the report's folder and file and
// the dump flags; the service answers whether it takes them. The folder must
// be an absolute path without "." or ".." components, an existing directory (not a
// symbolic link) owned by the user and not writable by group or others; the
// file name must be a plain name of letters, digits, '.', '_' and '-' ending
// in ".dmp"; the flags must be known ones. An exception request is taken only
// from the process it describes (its process id must be the peer's), and is
// written to the accepted file, or, when the settings were refused or never
// sent, to "Orvia_pid<pid>_<n>.dmp" in the default folder. Reports are created
// new (never over an existing file, never through a symbolic link) with mode
// 0600. Every refusal is answered with its reason and logged.
//
// The service ends when it has had no connection for the idle time, when its
// socket file is removed or replaced, or on Stop.

#include "core/crash/CrashProtocol.h"
#include "core/crash/Symbolizer.h"
#include "platform/ipc/LocalServer.h"
#include "platform/ipc/LocalSocket.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace orvia {

struct CrashServiceOptions
{
    std::string socketName = "orvia-crashsvc";
    // Empty: $XDG_STATE_HOME/Orvia/crashdumps.
    std::string defaultFolder;
    std::string addr2line = Symbolizer::DefaultAddr2Line();
    int idleExitMs = 10 * 60 * 1000;
    // A connection that sends nothing for this long is closed.
    int connectionIdleMs = 30000;
    size_t maxConnections = 8;
};

class CrashService
{
public:
    // What one connection has told the service so far.
    struct Connection
    {
        pid_t peerPid = 0;
        bool haveSettings = false;
        CrashSettingsRequest settings;
    };

    explicit CrashService(CrashServiceOptions options = {});
    ~CrashService();
    CrashService(const CrashService&) = delete;
    CrashService& operator=(const CrashService&) = delete;

    // Starts listening; false with the reason (another service already
    // listens, no runtime folder).
    bool Start(std::string* error);
    // Serves until idle, stopped, or the socket file is gone; returns the
    // program's exit code (0).
    int Run();
    // Ends Run from another thread.
    void Stop();
    // How many reports this service wrote.
    uint32_t ReportsWritten() const { return m_reportsWritten.load(); }

    // Answers one message of a connection (the reply to send).
    std::vector<uint8_t> Handle(Connection& connection, const std::vector<uint8_t>& message);

    static bool CheckFileName(const std::string& name, std::string* why);
    static bool CheckFolder(const std::string& folder, std::string* why);
    static bool CheckFlags(uint32_t flags, std::string* why);

private:
    struct Worker;

    std::vector<uint8_t> HandleSettings(Connection& connection, const std::vector<uint8_t>& message);
    std::vector<uint8_t> HandleException(Connection& connection, const std::vector<uint8_t>& message);
    std::vector<uint8_t> Refuse(uint16_t kind, const Connection& connection, const std::string& why);
    // Writes the report; the path written, or empty with *why.
    std::string WriteReport(const Connection& connection, const CrashExceptionRequest& request, std::string* why);
    std::string DefaultFolder() const;
    void Serve(const std::shared_ptr<Worker>& worker);
    void ReapWorkers(bool all);
    bool SocketStillOurs() const;

    CrashServiceOptions m_options;
    LocalServer m_server;
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<uint32_t> m_reportsWritten{0};
    std::atomic<uint32_t> m_fallbackCounter{0};
    std::mutex m_workersMutex;
    std::vector<std::shared_ptr<Worker>> m_workers;
};

// The program's entry: orvia-crashsvc [--idle-exit-ms=N] [--socket=NAME]
int RunCrashService(int argc, char** argv);

} // namespace orvia
