#include "devices/clipserver/ClipServerSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvia::clipserver {

namespace {

constexpr size_t kReceiveChunk = 64 * 1024;

bool WaitFor(int fd, short events, int timeLimitMs)
{
    pollfd one{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&one, 1, timeLimitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

// A connected socket to one resolved address within the time limit, or -1.
int ConnectOne(const addrinfo& address, int timeLimitMs)
{
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                            address.ai_protocol);
    if (fd < 0)
        return -1;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        int error = 0;
        socklen_t length = sizeof(error);
        if (errno != EINPROGRESS || !WaitFor(fd, POLLOUT, timeLimitMs) ||
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            ::close(fd);
            return -1;
        }
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return fd;
}

} // namespace

CClipServerSocket::~CClipServerSocket()
{
    Close();
}

bool CClipServerSocket::Open(const std::string& host, uint16_t port)
{
    if (m_fd >= 0 && host == m_host && port == m_port)
        return true;
    Close();
    if (host.empty())
        return Fail("No host name is set");
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); status != 0)
        return Fail("Cannot find host " + host + ": " + ::gai_strerror(status));
    for (const addrinfo* address = found; address && m_fd < 0; address = address->ai_next)
        m_fd = ConnectOne(*address, kConnectTimeLimitMs);
    ::freeaddrinfo(found);
    if (m_fd < 0)
        return Fail("Cannot connect to " + host + " on port " + service);
    m_host = host;
    m_port = port;
    m_error.clear();
    return true;
}

void CClipServerSocket::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool CClipServerSocket::Exchange(const Fields& request, Fields* reply)
{
    if (m_fd < 0)
        return Fail("Not connected");
    if (!SendAll(EncodeMessage(request)) || !ReceiveMessage(reply))
        return false;
    if (reply->empty() || ((*reply)[0] != kReplyOk && (*reply)[0] != kReplyError))
        return Fail("The clip server gave a reply of an unknown kind");
    return true;
}

bool CClipServerSocket::SendAll(const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t now = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (now > 0) {
            sent += static_cast<size_t>(now);
            continue;
        }
        if (now < 0 && errno == EINTR)
            continue;
        if (now < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(m_fd, POLLOUT, kReplyTimeLimitMs))
            continue;
        return Fail("Sending to the clip server failed");
    }
    return true;
}

bool CClipServerSocket::ReceiveMessage(Fields* reply)
{
    std::vector<uint8_t> buffer;
    for (;;) {
        size_t used = 0;
        switch (DecodeMessage(buffer, reply, &used)) {
        case FrameStatus::Complete:
            return true;
        case FrameStatus::Bad:
            return Fail("The clip server's reply is damaged");
        case FrameStatus::NeedMore:
            break;
        }
        if (!WaitFor(m_fd, POLLIN, kReplyTimeLimitMs))
            return Fail("The clip server did not answer in time");
        const size_t old = buffer.size();
        buffer.resize(old + kReceiveChunk);
        const ssize_t now = ::recv(m_fd, buffer.data() + old, kReceiveChunk, 0);
        if (now < 0 && (errno == EINTR || errno == EAGAIN)) {
            buffer.resize(old);
            continue;
        }
        if (now <= 0)
            return Fail("The clip server closed the connection");
        buffer.resize(old + static_cast<size_t>(now));
    }
}

bool CClipServerSocket::Fail(const std::string& reason)
{
    m_error = reason;
    Close();
    return false;
}

} // namespace orvia::clipserver
