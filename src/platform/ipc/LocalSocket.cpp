#include "platform/ipc/LocalSocket.h"

#include "platform/ipc/IpcDeadline.h"
#include "platform/ipc/RuntimeDir.h"
#include "platform/log/Logger.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace orvia {

namespace {

// Bytes the kernel keeps back from the send buffer for each record's
// bookkeeping: a record may be at most the buffer's size less this.
constexpr size_t kKernelRecordOverhead = 32;
// Room asked for beyond the cap, so that one whole record always fits.
constexpr size_t kSendBufferSlack = 4096;

std::string ErrnoText(int err)
{
    return std::error_code(err, std::system_category()).message();
}

void CloseDescriptor(int& fd)
{
    if (fd >= 0) {
        // close() must not be retried on EINTR on Linux: the descriptor is gone.
        ::close(fd);
        fd = -1;
    }
}

// Sets a send time-out on a blocking socket; 0 ms would mean "no time-out"
// to the kernel, so the shortest wait is 1 ms.
void SetSendTimeout(int fd, int timeoutMs)
{
    timeval tv{};
    if (timeoutMs >= 0) {
        const int ms = timeoutMs == 0 ? 1 : timeoutMs;
        tv.tv_sec = ms / 1000;
        tv.tv_usec = (ms % 1000) * 1000;
    }
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool ReadPeerCredentials(int fd, ucred& cred)
{
    socklen_t length = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && length == sizeof cred;
}

// Closes every descriptor that arrived in the control part of `msg` except
// the one kept in *kept (-1 when none is kept); returns how many arrived.
int CollectDescriptors(msghdr& msg, int* kept)
{
    int count = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        const size_t n = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < n; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            if (count == 0 && kept)
                *kept = fd;
            else
                ::close(fd);
            ++count;
        }
    }
    return count;
}

} // namespace

LocalSocket::LocalSocket() = default;

LocalSocket::~LocalSocket()
{
    Close();
}

LocalSocket::LocalSocket(LocalSocket&& other) noexcept
{
    *this = std::move(other);
}

LocalSocket& LocalSocket::operator=(LocalSocket&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_maxMessageSize = other.m_maxMessageSize;
        m_sendLimit = other.m_sendLimit;
        m_peerPid = other.m_peerPid;
        m_peerUid = other.m_peerUid;
        m_lastError = std::move(other.m_lastError);
        m_lastStatus = other.m_lastStatus;
    }
    return *this;
}

bool LocalSocket::Connect(const std::string& name, int timeoutMs)
{
    Close();
    std::string error;
    const std::string path = LocalSocketPath(name, &error);
    if (path.empty()) {
        Fail(IpcStatus::Error, error);
        return false;
    }
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        FailErrno("cannot create a local socket", errno);
        return false;
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // A blocking connect waits for room in a full queue up to SO_SNDTIMEO.
    SetSendTimeout(fd, timeoutMs);
    int rc;
    do {
        rc = connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno != EISCONN) {
        const int err = errno;
        CloseDescriptor(fd);
        if (err == ENOENT || err == ECONNREFUSED)
            Fail(IpcStatus::Closed, "no server is listening as '" + name + "'");
        else if (err == EAGAIN || err == ETIMEDOUT)
            Fail(IpcStatus::TimedOut, "the server '" + name + "' accepted no connection within the time-out");
        else
            FailErrno("cannot connect to '" + name + "'", err);
        return false;
    }
    SetSendTimeout(fd, -1);
    ucred cred{};
    if (!ReadPeerCredentials(fd, cred)) {
        const int err = errno;
        CloseDescriptor(fd);
        FailErrno("cannot read the credentials of '" + name + "'", err);
        return false;
    }
    if (cred.uid != geteuid()) {
        CloseDescriptor(fd);
        CLogger::Instance().Log(7, "Ipc", "Refused the server '%s': it runs as uid %u, not as uid %u", name.c_str(),
                                static_cast<unsigned>(cred.uid), static_cast<unsigned>(geteuid()));
        Fail(IpcStatus::Refused, "the server '" + name + "' runs as uid " + std::to_string(cred.uid));
        return false;
    }
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        const int err = errno;
        CloseDescriptor(fd);
        FailErrno("cannot make the connection non-blocking", err);
        return false;
    }
    Adopt(fd, m_maxMessageSize, cred.pid, cred.uid);
    return true;
}

void LocalSocket::Adopt(int fd, size_t maxMessageSize, pid_t peerPid, uid_t peerUid)
{
    Close();
    m_fd = fd;
    m_maxMessageSize = maxMessageSize;
    m_peerPid = peerPid;
    m_peerUid = peerUid;
    m_lastError.clear();
    ApplySendBuffer();
}

void LocalSocket::Close()
{
    CloseDescriptor(m_fd);
}

void LocalSocket::Shutdown()
{
    const int fd = m_fd;
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

void LocalSocket::SetMaxMessageSize(size_t bytes)
{
    m_maxMessageSize = bytes == 0 ? 1 : bytes;
    ApplySendBuffer();
}

void LocalSocket::ApplySendBuffer()
{
    m_sendLimit = m_maxMessageSize;
    if (m_fd < 0)
        return;
    // The kernel doubles what it is given; ask for half of what is needed.
    const size_t wanted = (m_maxMessageSize + kKernelRecordOverhead + kSendBufferSlack) / 2 + 1;
    const int value = wanted > INT_MAX / 2 ? INT_MAX / 2 : static_cast<int>(wanted);
    // Privileged processes may go past the system's limit; others are capped
    // at net.core.wmem_max.
    if (setsockopt(m_fd, SOL_SOCKET, SO_SNDBUFFORCE, &value, sizeof value) != 0)
        setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &value, sizeof value);
    int actual = 0;
    socklen_t length = sizeof actual;
    if (getsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &actual, &length) == 0 && actual > 0) {
        const size_t kernelLimit = static_cast<size_t>(actual) > kKernelRecordOverhead
                                       ? static_cast<size_t>(actual) - kKernelRecordOverhead
                                       : 0;
        if (kernelLimit < m_sendLimit)
            m_sendLimit = kernelLimit;
    }
}

IpcStatus LocalSocket::Send(const void* data, size_t size, int timeoutMs)
{
    return SendRecord(data, size, -1, timeoutMs);
}

IpcStatus LocalSocket::Send(std::string_view bytes, int timeoutMs)
{
    return SendRecord(bytes.data(), bytes.size(), -1, timeoutMs);
}

IpcStatus LocalSocket::Send(const std::vector<uint8_t>& bytes, int timeoutMs)
{
    return SendRecord(bytes.data(), bytes.size(), -1, timeoutMs);
}

IpcStatus LocalSocket::SendFd(int fd, const void* data, size_t size, int timeoutMs)
{
    if (fd < 0)
        return Fail(IpcStatus::Error, "no descriptor to send");
    return SendRecord(data, size, fd, timeoutMs);
}

IpcStatus LocalSocket::SendFd(int fd, int timeoutMs)
{
    const uint8_t marker = 0;
    return SendFd(fd, &marker, 1, timeoutMs);
}

IpcStatus LocalSocket::Receive(std::vector<uint8_t>& bytes, int timeoutMs)
{
    return ReceiveRecord(bytes, nullptr, timeoutMs);
}

IpcStatus LocalSocket::ReceiveFd(int& fd, std::vector<uint8_t>& bytes, int timeoutMs)
{
    fd = -1;
    return ReceiveRecord(bytes, &fd, timeoutMs);
}

IpcStatus LocalSocket::Transact(const std::vector<uint8_t>& request, std::vector<uint8_t>& reply, int timeoutMs)
{
    const IpcDeadline deadline(timeoutMs);
    const IpcStatus sent = Send(request, deadline.RemainingMs());
    if (sent != IpcStatus::Ok)
        return sent;
    return Receive(reply, deadline.RemainingMs());
}

IpcStatus LocalSocket::SendRecord(const void* data, size_t size, int fd, int timeoutMs)
{
    if (m_fd < 0)
        return Fail(IpcStatus::Closed, "not connected");
    if (size == 0)
        return Fail(IpcStatus::Error, "an empty message cannot be sent (the peer would take it for a closed connection)");
    if (size > m_maxMessageSize)
        return Fail(IpcStatus::TooLarge, "a message of " + std::to_string(size) + " bytes exceeds this socket's cap of "
                                             + std::to_string(m_maxMessageSize) + " bytes");
    if (size > m_sendLimit)
        return Fail(IpcStatus::TooLarge, "a message of " + std::to_string(size)
                                             + " bytes exceeds the system's socket buffer limit of "
                                             + std::to_string(m_sendLimit) + " bytes (net.core.wmem_max)");
    iovec iov{const_cast<void*>(data), size};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd >= 0) {
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    }
    const IpcDeadline deadline(timeoutMs);
    for (;;) {
        const ssize_t sent = sendmsg(m_fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) {
            if (static_cast<size_t>(sent) != size)
                return Fail(IpcStatus::Error, "the kernel took " + std::to_string(sent) + " of "
                                                  + std::to_string(size) + " bytes of a message");
            return IpcStatus::Ok;
        }
        const int err = errno;
        if (err == EINTR)
            continue;
        if (err == EAGAIN || err == EWOULDBLOCK) {
            const IpcStatus ready = WaitFor(POLLOUT, deadline);
            if (ready != IpcStatus::Ok)
                return ready;
            continue;
        }
        if (err == EPIPE || err == ECONNRESET || err == ENOTCONN) {
            Close();
            return Fail(IpcStatus::Closed, "the peer closed the connection");
        }
        if (err == EMSGSIZE)
            return Fail(IpcStatus::TooLarge, "the kernel refused a message of " + std::to_string(size) + " bytes");
        return FailErrno("cannot send a message", err);
    }
}

IpcStatus LocalSocket::ReceiveRecord(std::vector<uint8_t>& bytes, int* fd, int timeoutMs)
{
    bytes.clear();
    if (m_fd < 0)
        return Fail(IpcStatus::Closed, "not connected");
    const IpcDeadline deadline(timeoutMs);
    for (;;) {
        const IpcStatus ready = WaitFor(POLLIN, deadline);
        if (ready != IpcStatus::Ok)
            return ready;
        // Learn the record's full size without taking it (MSG_TRUNC makes a
        // peek into an empty buffer answer the real length).
        char none = 0;
        const ssize_t size = recv(m_fd, &none, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
        if (size < 0) {
            const int err = errno;
            if (err == EINTR || err == EAGAIN || err == EWOULDBLOCK)
                continue;
            if (err == ECONNRESET || err == ENOTCONN) {
                Close();
                return Fail(IpcStatus::Closed, "the peer closed the connection");
            }
            return FailErrno("cannot receive a message", err);
        }
        if (size == 0) {
            Close();
            return Fail(IpcStatus::Closed, "the peer closed the connection");
        }
        if (static_cast<size_t>(size) > m_maxMessageSize) {
            CLogger::Instance().Log(7, "Ipc",
                                    "Refused a message of %zd bytes from pid %d (the cap is %zu bytes); "
                                    "connection closed",
                                    size, static_cast<int>(m_peerPid), m_maxMessageSize);
            Close();
            return Fail(IpcStatus::TooLarge, "the peer sent a message of " + std::to_string(size)
                                                 + " bytes, more than the cap of "
                                                 + std::to_string(m_maxMessageSize)
                                                 + " bytes; the connection was closed");
        }
        const IpcStatus read = ReadPeekedRecord(bytes, static_cast<size_t>(size), fd);
        // TimedOut here means the peeked record was gone when it was read:
        // wait for the next one within the same deadline.
        if (read == IpcStatus::TimedOut)
            continue;
        return read;
    }
}

IpcStatus LocalSocket::ReadPeekedRecord(std::vector<uint8_t>& bytes, size_t size, int* fd)
{
    bytes.resize(size);
    iovec iov{bytes.data(), size};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd) {
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
    }
    ssize_t got;
    do {
        got = recvmsg(m_fd, &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        bytes.clear();
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return IpcStatus::TimedOut;
        return FailErrno("cannot receive a message", errno);
    }
    if (static_cast<size_t>(got) != size || (msg.msg_flags & MSG_TRUNC)) {
        if (fd)
            CollectDescriptors(msg, nullptr);
        bytes.clear();
        return Fail(IpcStatus::Error, "a message changed size while it was read");
    }
    if (!fd)
        return IpcStatus::Ok;
    const int count = CollectDescriptors(msg, fd);
    if (count == 1 && !(msg.msg_flags & MSG_CTRUNC))
        return IpcStatus::Ok;
    if (*fd >= 0)
        CloseDescriptor(*fd);
    return Fail(IpcStatus::Error, count == 0 && !(msg.msg_flags & MSG_CTRUNC)
                                      ? "the message carried no descriptor"
                                      : "the message carried more than one descriptor; all were closed");
}

IpcStatus LocalSocket::WaitFor(short events, const IpcDeadline& deadline)
{
    for (;;) {
        pollfd p{m_fd, events, 0};
        const int rc = poll(&p, 1, deadline.RemainingMs());
        if (rc > 0) {
            if (p.revents & POLLNVAL)
                return Fail(IpcStatus::Error, "the socket descriptor is not valid");
            // Readiness, a hang-up or an error: the following call tells which.
            return IpcStatus::Ok;
        }
        if (rc == 0)
            return Fail(IpcStatus::TimedOut, "timed out");
        if (errno != EINTR)
            return FailErrno("cannot wait on the socket", errno);
    }
}

IpcStatus LocalSocket::Fail(IpcStatus status, const std::string& text)
{
    m_lastError = text;
    m_lastStatus = status;
    return status;
}

IpcStatus LocalSocket::FailErrno(const std::string& what, int err)
{
    return Fail(IpcStatus::Error, what + ": " + ErrnoText(err));
}

} // namespace orvia
