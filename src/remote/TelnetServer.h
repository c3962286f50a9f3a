#pragma once

// CTelnetServer: the remote protocol over TCP. It listens on the configured
// address and port (settings "Telnet Listen Address", default loopback only,
// and "Telnet Port", default 23), serves one session at a time and feeds
// everything the client sends into the command processor exactly like a
// serial port. There is no login and no command of the server's own.
//
//   - A client greets with "Welcome to the PelmarVorn Telnet server on
//     <computer>" and a blank line.
//   - A second client gets "PelmarVorn Telnet server on <computer> already in
//     use " and a blank line, and is closed two seconds later by the server's
//     own clock; the first session is not disturbed.
//   - A peer that is neither loopback nor listed in "Telnet Allowed Hosts"
//     is closed at once and the refusal is logged.
//   - A client on this machine (any loopback peer, and a peer whose socket
//     the machine's socket tables hold) is served only when its socket
//     belongs to Orvia's own user or to a user listed in "Telnet Allowed
//     Users"; any other is closed before the greeting, and the log names
//     its uid. A loopback peer whose socket cannot be found is refused too.
//   - A session's socket has TCP keep-alive (probes after 30 s of silence,
//     three of them, kKeepAliveIntervalS apart), so a client whose machine
//     went away is noticed; and a session that has sent nothing for the idle
//     limit ("Telnet Idle Limit", 0 for none) is closed with the goodbye, so
//     that the next client is served. Both are logged.
//   - A client that goes away while its command runs (and turns the loop)
//     ends its session at once: the command gives up its waits and its
//     reply is dropped (logged), and the next client is greeted; its input
//     waits until that command has ended.
//
// All socket work happens on one thread, and the commands run there: the
// server's own thread (a poll loop), or with `onCallingThread` ("Synchronous
// Telnet" 1) the event loop of the thread that starts the server (the
// user-interface thread), whose socket notifiers and clock call the same
// handlers. Start and Stop are called on one thread; Send may be called from
// any thread.

#include "remote/HostFilter.h"
#include "remote/TelnetUserFilter.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CVLCmdProcess;
class CTelnetSession;

class CWakeSignal;

class CTelnetServer
{
public:
    static constexpr std::chrono::milliseconds kDefaultIdleLimit{std::chrono::minutes(10)};
    // TCP keep-alive of a session: idle time before the first probe, the
    // time between probes and how many go unanswered before the close.
    static constexpr int kKeepAliveIdleS = 30;
    static constexpr int kKeepAliveIntervalS = 10;
    static constexpr int kKeepAliveProbes = 3;

    struct Options
    {
        std::string listenAddress = "127.0.0.1";
        uint16_t port = 23;
        std::string allowedHosts;
        // Users besides Orvia's own whose local programs may connect.
        std::string allowedUsers;
        std::chrono::milliseconds refuseDelay{2000};
        // A session silent this long is closed; zero keeps it for ever.
        std::chrono::milliseconds idleLimit{kDefaultIdleLimit};
        // Serve the sockets on the calling thread's event loop instead of a
        // thread of the server's own.
        bool onCallingThread = false;
    };

    explicit CTelnetServer(CVLCmdProcess& processor);
    ~CTelnetServer();
    CTelnetServer(const CTelnetServer&) = delete;
    CTelnetServer& operator=(const CTelnetServer&) = delete;

    // Binds, listens (backlog 5) and starts the thread or joins the calling
    // thread's event loop; false with the reason (a thread without an event
    // loop cannot serve the sockets itself).
    bool Start(const Options& options, std::string* error);
    // Whether the sockets are served on the thread that started the server.
    bool OnCallingThread() const { return m_loop != nullptr; }
    // Closes every session and the listening socket and ends the thread.
    void Stop();

    // The port the server listens on (the bound one when 0 was asked for).
    uint16_t Port() const { return m_boundPort; }
    // Sends on the connected session; false without one.
    bool Send(const char* data, size_t length);
    bool HasSession() const;
    std::string PeerName() const;
    // How many refused clients wait for their close.
    size_t RefusedCount() const;

    // Whether the calling thread has an event loop that can serve the sockets.
    static bool CanServeOnCallingThread();
    // The computer's name as the greetings show it.
    static std::string ComputerName();

    // The calling thread's socket notifiers and clock ("Synchronous Telnet").
    struct EventLoopWatch;

private:
    struct Refused
    {
        int fd;
        std::chrono::steady_clock::time_point closeAt;
    };

    void Run();
    bool StartOnCallingThread(std::string* error);
    // The event loop's handlers: a client at the listening socket, input of
    // the session, and the clock (refused clients' closes, a session whose
    // send failed).
    void OnListenReady();
    void OnSessionReady();
    void OnClock();
    // Keeps the session notifier on the current session's socket.
    void WatchSession();
    void StopEventLoopWatch();
    // Ends a session whose send could not finish.
    void EndSessionOnReset();
    // Closes the session with the goodbye when it has been silent for the
    // idle limit.
    void EndSessionWhenIdle();
    void Accept();
    // Whether the user of a client on this machine may be served (logged
    // when not).
    bool AllowsLocalUser(int fd, const sockaddr_storage& peer, const std::string& peerName) const;
    void ReadSession();
    // Ends the current session, or `session` when it still is the current one.
    void EndSession(const char* reason);
    void EndSession(const std::shared_ptr<CTelnetSession>& session, const char* reason);
    // Whether the client of the session closed its end (or the socket failed).
    static bool ClientHasGone(const CTelnetSession& session);
    // Ends the session when its client has gone (while its command runs).
    void EndSessionWhenClientGone();
    void CloseDueRefused(bool all);
    // The time until the next thing due (a refused client's close, the idle
    // limit, a look for a gone client); -1 when nothing is due.
    int PollTimeout() const;
    void RestartClock();
    void OnWake();
    std::shared_ptr<CTelnetSession> Session() const;

    CVLCmdProcess& m_processor;
    Options m_options;
    HostFilter m_filter;
    TelnetUserFilter m_users;
    int m_listenFd = -1;
    // Raised to make the serving thread look at once: a session marked for
    // reset, the server stopping.
    std::shared_ptr<CWakeSignal> m_wake;
    uint16_t m_boundPort = 0;
    std::thread m_thread;
    std::shared_ptr<EventLoopWatch> m_loop;
    std::atomic<bool> m_running{false};
    // Guards the session pointer and the refused list.
    mutable std::mutex m_sessionLock;
    std::shared_ptr<CTelnetSession> m_session;
    std::vector<Refused> m_refused;
};
