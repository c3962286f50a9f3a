#include "remote/TelnetServer.h"

#include "core/crash/CrashHandler.h"
#include "platform/log/Logger.h"
#include "platform/messaging/LongLoadTurns.h"
#include "remote/LocalSocketOwner.h"
#include "remote/TelnetSession.h"
#include "remote/VLCmdProcess.h"
#include "remote/WakeSignal.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr int kBacklog = 5;
constexpr size_t kSessionReadSize = 16384;
// A poll or clock with nothing due waits until woken.
constexpr int kNoDeadline = -1;
// How often a session whose command runs is looked at for a client that
// has gone.
constexpr int kGoneCheckMs = 200;

constexpr const char* kGoodbye = "Goodbye ...\r\n";

// Keep-alive probes on a session's socket (see the header for the values).
void KeepAlive(int fd)
{
    const int on = 1;
    const int idle = CTelnetServer::kKeepAliveIdleS;
    const int interval = CTelnetServer::kKeepAliveIntervalS;
    const int probes = CTelnetServer::kKeepAliveProbes;
    if (::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0 ||
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) != 0 ||
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) != 0 ||
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes) != 0)
        CLogger::Instance().Log(7, "VLStatus", "Telnet keep-alive cannot be set on socket %d: %s", fd,
                                std::strerror(errno));
}

void SendText(int fd, const std::string& text)
{
    (void)::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// The listening socket on `address`:`port`; -1 with `error` set.
int Listen(const std::string& address, uint16_t port, std::string* error, uint16_t* bound)
{
    sockaddr_storage storage {};
    socklen_t length = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        length = sizeof *v4;
    } else if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        length = sizeof *v6;
    } else {
        *error = "\"Telnet Listen Address\" is not an address: " + address;
        return -1;
    }
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 || ::listen(fd, kBacklog) != 0) {
        const int code = errno;
        char text[160];
        std::snprintf(text, sizeof text, "Telnet Connection Could Not Be Initialized!\n\nError Code: %d (0x%X)", code,
                      static_cast<unsigned>(code));
        *error = std::string(text) + " (" + std::strerror(code) + "; settings \"Telnet Listen Address\" " + address +
                 ", \"Telnet Port\" " + std::to_string(port) + ")";
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    sockaddr_storage local {};
    socklen_t localLength = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength);
    *bound = ntohs(local.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(local).sin_port
                                                : reinterpret_cast<sockaddr_in6&>(local).sin6_port);
    return fd;
}

} // namespace

// The sockets as the calling thread's event loop watches them. A handler
// may run a command that waits with the loop pumping, and the server may be
// stopped from inside it: the handler keeps the watch alive, and a Qt object
// whose signal runs is let go later.
struct CTelnetServer::EventLoopWatch
{
    std::unique_ptr<QSocketNotifier> listen;
    std::unique_ptr<QSocketNotifier> session;
    // The session and descriptor the session notifier watches.
    const CTelnetSession* watched = nullptr;
    int watchedFd = -1;
    std::unique_ptr<QTimer> clock;
    std::unique_ptr<QSocketNotifier> wake;
    int handling = 0;
    // A command of the session runs: its next input waits in the socket.
    bool receiving = false;

    static void Quiet(QSocketNotifier& notifier) { notifier.setEnabled(false); }
    static void Quiet(QTimer& timer) { timer.stop(); }

    template <class Object>
    void Drop(std::unique_ptr<Object>& object)
    {
        if (!object)
            return;
        Quiet(*object);
        object->blockSignals(true);
        if (handling > 0)
            object.release()->deleteLater();
        else
            object.reset();
    }
    ~EventLoopWatch()
    {
        Drop(listen);
        Drop(session);
        Drop(clock);
        Drop(wake);
    }
};

// Counts a running handler and keeps the watch alive while it runs.
class CTelnetServerHandling
{
public:
    explicit CTelnetServerHandling(std::shared_ptr<CTelnetServer::EventLoopWatch> watch) : m_watch(std::move(watch))
    {
        ++m_watch->handling;
    }
    ~CTelnetServerHandling() { --m_watch->handling; }
    CTelnetServerHandling(const CTelnetServerHandling&) = delete;
    CTelnetServerHandling& operator=(const CTelnetServerHandling&) = delete;

private:
    std::shared_ptr<CTelnetServer::EventLoopWatch> m_watch;
};

CTelnetServer::CTelnetServer(CVLCmdProcess& processor) : m_processor(processor)
{
}

CTelnetServer::~CTelnetServer()
{
    Stop();
}

std::string CTelnetServer::ComputerName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

bool CTelnetServer::Start(const Options& options, std::string* error)
{
    Stop();
    m_options = options;
    m_filter = HostFilter(options.allowedHosts);
    for (const std::string& host : m_filter.Rejected())
        CLogger::Instance().Log(7, "VLStatus", "\"Telnet Allowed Hosts\" names no address: %s", host.c_str());
    m_users = TelnetUserFilter(options.allowedUsers);
    for (const std::string& user : m_users.Rejected())
        CLogger::Instance().Log(7, "VLStatus", "\"Telnet Allowed Users\" names no user: %s", user.c_str());
    std::string reason;
    m_listenFd = Listen(options.listenAddress, options.port, &reason, &m_boundPort);
    if (m_listenFd < 0) {
        CLogger::Instance().Log(15, "VLStatus", "%s", reason.c_str());
        if (error)
            *error = reason;
        return false;
    }
    m_wake = std::make_shared<CWakeSignal>();
    m_running = true;
    if (options.onCallingThread) {
        if (!StartOnCallingThread(error)) {
            m_running = false;
            ::close(m_listenFd);
            m_listenFd = -1;
            m_wake.reset();
            return false;
        }
    } else {
        m_thread = std::thread([this] {
            CCrashHandler::InstallThreadHandlers();
            Run();
        });
    }
    CLogger::Instance().Log(1, "VLStatus", "Telnet server listening on %s port %u (%s)", options.listenAddress.c_str(),
                            static_cast<unsigned>(m_boundPort),
                            options.onCallingThread ? "on the user-interface thread" : "on its own thread");
    return true;
}

bool CTelnetServer::CanServeOnCallingThread()
{
    return QCoreApplication::instance() && QAbstractEventDispatcher::instance();
}

bool CTelnetServer::StartOnCallingThread(std::string* error)
{
    if (!CanServeOnCallingThread()) {
        const std::string reason = "Telnet on the calling thread needs its event loop, and this thread has none";
        CLogger::Instance().Log(7, "VLStatus", "%s", reason.c_str());
        if (error)
            *error = reason;
        return false;
    }
    m_loop = std::make_shared<EventLoopWatch>();
    m_loop->listen = std::make_unique<QSocketNotifier>(m_listenFd, QSocketNotifier::Read);
    QObject::connect(m_loop->listen.get(), &QSocketNotifier::activated, [this] { OnListenReady(); });
    m_loop->clock = std::make_unique<QTimer>();
    m_loop->clock->setSingleShot(true);
    QObject::connect(m_loop->clock.get(), &QTimer::timeout, [this] { OnClock(); });
    m_loop->wake = std::make_unique<QSocketNotifier>(m_wake->Descriptor(), QSocketNotifier::Read);
    QObject::connect(m_loop->wake.get(), &QSocketNotifier::activated, [this] { OnWake(); });
    RestartClock();
    return true;
}

void CTelnetServer::RestartClock()
{
    const int timeout = PollTimeout();
    if (timeout == kNoDeadline)
        m_loop->clock->stop();
    else
        m_loop->clock->start(timeout);
}

void CTelnetServer::OnWake()
{
    m_wake->Drain();
    OnClock();
}

void CTelnetServer::OnListenReady()
{
    CTelnetServerHandling handling(m_loop);
    Accept();
    WatchSession();
}

void CTelnetServer::OnSessionReady()
{
    // In a turn of a message load, a command of another connection that
    // runs now would have this one wait for it inside the turn, and the
    // load with it: the input waits in the socket until a later turn or the
    // end of the load.
    if (orvia::LongLoadScope::IsActive() && m_processor.CommandRunsOnAnotherThread())
        return;
    CTelnetServerHandling handling(m_loop);
    const std::shared_ptr<EventLoopWatch> loop = m_loop;
    // Input that arrives while a command of this session runs (and pumps)
    // waits in the socket until the command is done.
    loop->receiving = true;
    if (loop->session)
        loop->session->setEnabled(false);
    ReadSession();
    loop->receiving = false;
    // The server may have been stopped meanwhile.
    if (m_loop == loop)
        WatchSession();
}

void CTelnetServer::OnClock()
{
    CTelnetServerHandling handling(m_loop);
    CloseDueRefused(false);
    EndSessionOnReset();
    EndSessionWhenIdle();
    if (m_loop->receiving)
        EndSessionWhenClientGone();
    WatchSession();
}

bool CTelnetServer::ClientHasGone(const CTelnetSession& session)
{
    const int fd = session.Descriptor();
    if (fd < 0)
        return true;
    pollfd look {fd, POLLRDHUP, 0};
    return ::poll(&look, 1, 0) > 0 && (look.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void CTelnetServer::EndSessionWhenClientGone()
{
    std::shared_ptr<CTelnetSession> session = Session();
    if (!session || !ClientHasGone(*session))
        return;
    // Its command still runs: it gives up its waits, and its reply goes
    // nowhere (the send logs it).
    session->MarkClosing();
    EndSession(session, "closed by the client during a command, whose reply is dropped");
}

void CTelnetServer::WatchSession()
{
    if (!m_loop)
        return;
    std::shared_ptr<CTelnetSession> session = Session();
    const int fd = session ? session->Descriptor() : -1;
    if (session.get() != m_loop->watched || fd != m_loop->watchedFd || !m_loop->session) {
        m_loop->Drop(m_loop->session);
        m_loop->watched = session.get();
        m_loop->watchedFd = fd;
        if (fd >= 0) {
            m_loop->session = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(m_loop->session.get(), &QSocketNotifier::activated, [this] { OnSessionReady(); });
        }
    }
    if (m_loop->session)
        m_loop->session->setEnabled(!m_loop->receiving);
    RestartClock();
}

void CTelnetServer::StopEventLoopWatch()
{
    if (!m_loop)
        return;
    m_loop->Drop(m_loop->clock);
    m_loop->Drop(m_loop->wake);
    m_loop->Drop(m_loop->listen);
    m_loop->Drop(m_loop->session);
    m_loop.reset();
}

void CTelnetServer::EndSessionOnReset()
{
    std::shared_ptr<CTelnetSession> session = Session();
    if (session && session->ForceReset()) {
        CLogger::Instance().Log(15, "VLStatus", "SendData forcing reset of socket %d", session->Descriptor());
        EndSession("reset");
        CLogger::Instance().Log(1, "VLStatus", "Socket closed");
    }
}

void CTelnetServer::EndSessionWhenIdle()
{
    // A command of the session that runs (and pumps the loop) is not silence.
    if (m_options.idleLimit <= std::chrono::milliseconds::zero() || (m_loop && m_loop->receiving))
        return;
    std::shared_ptr<CTelnetSession> session = Session();
    if (!session || std::chrono::steady_clock::now() - session->LastActivity() < m_options.idleLimit)
        return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_options.idleLimit).count();
    CLogger::Instance().Log(3, "VLStatus", "Telnet session with %s sent nothing for %lld s (\"Telnet Idle Limit\"): closed",
                            session->Peer().c_str(), static_cast<long long>(seconds));
    session->Send(kGoodbye, std::strlen(kGoodbye));
    EndSession("idle");
}

void CTelnetServer::Stop()
{
    if (!m_thread.joinable() && !m_loop)
        return;
    m_running = false;
    // A command of the session that waits for a play gives up.
    if (std::shared_ptr<CTelnetSession> session = Session())
        session->MarkClosing();
    m_wake->Raise();
    if (m_thread.joinable())
        m_thread.join();
    StopEventLoopWatch();
    if (std::shared_ptr<CTelnetSession> session = Session())
        session->Send(kGoodbye, std::strlen(kGoodbye));
    {
        std::lock_guard<std::mutex> guard(m_sessionLock);
        if (m_session)
            m_session->Close();
        m_session.reset();
    }
    CloseDueRefused(true);
    ::close(m_listenFd);
    m_listenFd = -1;
    m_wake.reset();
}

std::shared_ptr<CTelnetSession> CTelnetServer::Session() const
{
    std::lock_guard<std::mutex> guard(m_sessionLock);
    return m_session;
}

bool CTelnetServer::Send(const char* data, size_t length)
{
    std::shared_ptr<CTelnetSession> session = Session();
    if (!session) {
        CLogger::Instance().Log(7, "VLStatus", "SendData failed. Telnet session not connected");
        return false;
    }
    return session->Send(data, length);
}

bool CTelnetServer::HasSession() const
{
    return Session() != nullptr;
}

std::string CTelnetServer::PeerName() const
{
    std::shared_ptr<CTelnetSession> session = Session();
    return session ? session->Peer() : std::string();
}

size_t CTelnetServer::RefusedCount() const
{
    std::lock_guard<std::mutex> guard(m_sessionLock);
    return m_refused.size();
}

int CTelnetServer::PollTimeout() const
{
    std::lock_guard<std::mutex> guard(m_sessionLock);
    int timeout = kNoDeadline;
    const auto now = std::chrono::steady_clock::now();
    auto within = [&](long long ms) {
        const int bounded = static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
        timeout = timeout == kNoDeadline ? bounded : std::min(timeout, bounded);
    };
    auto until = [&](std::chrono::steady_clock::time_point due) {
        within(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count());
    };
    for (const Refused& refused : m_refused)
        until(refused.closeAt);
    if (m_session && m_options.idleLimit > std::chrono::milliseconds::zero())
        until(m_session->LastActivity() + m_options.idleLimit);
    if (m_session && m_loop && m_loop->receiving)
        within(kGoneCheckMs);
    return timeout;
}

void CTelnetServer::CloseDueRefused(bool all)
{
    std::lock_guard<std::mutex> guard(m_sessionLock);
    const auto now = std::chrono::steady_clock::now();
    for (auto it = m_refused.begin(); it != m_refused.end();) {
        if (all || it->closeAt <= now) {
            ::close(it->fd);
            it = m_refused.erase(it);
        } else {
            ++it;
        }
    }
}

void CTelnetServer::Run()
{
    while (m_running) {
        std::shared_ptr<CTelnetSession> session = Session();
        pollfd fds[3] = {{m_listenFd, POLLIN, 0}, {m_wake->Descriptor(), POLLIN, 0}, {session ? session->Descriptor() : -1, POLLIN, 0}};
        const int ready = ::poll(fds, session ? 3 : 2, PollTimeout());
        if (!m_running)
            break;
        if (fds[1].revents & POLLIN)
            m_wake->Drain();
        CloseDueRefused(false);
        EndSessionOnReset();
        EndSessionWhenIdle();
        if (ready <= 0)
            continue;
        if (fds[0].revents & POLLIN)
            Accept();
        if (session && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)))
            ReadSession();
    }
}

void CTelnetServer::Accept()
{
    sockaddr_storage peer {};
    socklen_t length = sizeof peer;
    const int fd = ::accept4(m_listenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    const std::string peerName = HostFilter::AddressText(peer);
    if (!m_filter.Allows(peer)) {
        CLogger::Instance().Log(7, "VLStatus", "Telnet connection from %s refused: not an allowed host", peerName.c_str());
        ::close(fd);
        return;
    }
    if (!AllowsLocalUser(fd, peer, peerName)) {
        ::close(fd);
        return;
    }
    const linger off {0, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    // Replies are small lines that must go out at once, not wait for the
    // client's acknowledgement of the one before.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    KeepAlive(fd);
    // A client that has gone while its command runs leaves its place to
    // this one (the command ends later, its reply dropped).
    if (m_loop && m_loop->receiving)
        EndSessionWhenClientGone();
    std::lock_guard<std::mutex> guard(m_sessionLock);
    if (m_session) {
        SendText(fd, "PelmarVorn Telnet server on " + ComputerName() + " already in use \r\n\r\n");
        m_refused.push_back({fd, std::chrono::steady_clock::now() + m_options.refuseDelay});
        CLogger::Instance().Log(3, "VLStatus", "Telnet connection from %s refused: session in use", peerName.c_str());
        return;
    }
    m_session = std::make_shared<CTelnetSession>(fd, peerName, m_wake);
    const std::string welcome = "Welcome to the PelmarVorn Telnet server on " + ComputerName() + "\r\n\r\n";
    m_processor.RecordOutput(welcome);
    m_session->Send(welcome.data(), welcome.size());
    CLogger::Instance().Log(1, "VLStatus", "Telnet Session started with %s", peerName.c_str());
}

bool CTelnetServer::AllowsLocalUser(int fd, const sockaddr_storage& peer, const std::string& peerName) const
{
    sockaddr_storage own {};
    socklen_t length = sizeof own;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length) != 0) {
        CLogger::Instance().Log(7, "VLStatus", "Telnet connection from %s refused: its socket cannot be read (%s)",
                                peerName.c_str(), std::strerror(errno));
        return false;
    }
    const std::optional<uid_t> owner = LocalSocketOwner::Find(peer, own);
    if (!owner) {
        // Not a socket of this machine: another host, which the host filter
        // has let through. A loopback peer always is one, and one that
        // cannot be found (gone already, or in another network namespace)
        // cannot be told from another user's.
        if (!HostFilter::IsLoopback(peer))
            return true;
        CLogger::Instance().Log(7, "VLStatus", "Telnet connection from %s refused: the user of its socket cannot be found",
                                peerName.c_str());
        return false;
    }
    if (m_users.Allows(*owner))
        return true;
    CLogger::Instance().Log(7, "VLStatus",
                            "Telnet connection from %s refused: uid %u is neither Orvia's user nor listed in \"Telnet "
                            "Allowed Users\"",
                            peerName.c_str(), static_cast<unsigned>(*owner));
    return false;
}

void CTelnetServer::ReadSession()
{
    std::shared_ptr<CTelnetSession> session = Session();
    if (!session)
        return;
    std::string bytes(kSessionReadSize, '\0');
    for (;;) {
        // Ended while its command ran (the client went away).
        if (session->Descriptor() < 0)
            return;
        const ssize_t got = ::recv(session->Descriptor(), bytes.data(), bytes.size(), 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            EndSession(session, "closed by the client");
            return;
        }
        if (got < 0)
            return;
        session->NoteActivity();
        m_processor.Receive(bytes.data(), static_cast<size_t>(got), session->Buffer(), session.get());
        // A command that ran long is not silence of the client's.
        session->NoteActivity();
        if (session->ForceReset()) {
            CLogger::Instance().Log(15, "VLStatus", "OnReceive forcing reset of socket %d", session->Descriptor());
            EndSession(session, "reset");
            return;
        }
        if (static_cast<size_t>(got) < bytes.size())
            return;
    }
}

void CTelnetServer::EndSession(const char* reason)
{
    EndSession(Session(), reason);
}

void CTelnetServer::EndSession(const std::shared_ptr<CTelnetSession>& ending, const char* reason)
{
    std::shared_ptr<CTelnetSession> session;
    {
        std::lock_guard<std::mutex> guard(m_sessionLock);
        // A session ended before (another client may hold the place now).
        if (!ending || m_session != ending)
            return;
        session.swap(m_session);
    }
    CLogger::Instance().Log(3, "VLStatus", "Telnet Session ended with %s (%s)", session->Peer().c_str(), reason);
    session->Close();
}
