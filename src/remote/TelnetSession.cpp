#include "remote/TelnetSession.h"

#include "platform/log/Logger.h"
#include "remote/WakeSignal.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

constexpr int kSendTimeoutMs = 2000;

} // namespace

CTelnetSession::CTelnetSession(int fd, std::string peer, std::shared_ptr<CWakeSignal> resetWake)
    : m_fd(fd), m_peer(std::move(peer)), m_resetWake(std::move(resetWake))
{
}

void CTelnetSession::MarkForReset()
{
    m_forceReset = true;
    if (m_resetWake)
        m_resetWake->Raise();
}

CTelnetSession::~CTelnetSession()
{
    Close();
}

void CTelnetSession::Close()
{
    std::lock_guard<std::mutex> guard(m_sendLock);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool CTelnetSession::Send(const char* data, size_t length)
{
    std::lock_guard<std::mutex> guard(m_sendLock);
    if (m_fd < 0) {
        CLogger::Instance().Log(7, "VLStatus", "SendData failed. Telnet session not connected");
        return false;
    }
    if (m_forceReset) {
        CLogger::Instance().Log(7, "VLStatus", "Could not send %zu bytes over telnet - ForceReset enabled", length);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendTimeoutMs);
    size_t sent = 0;
    while (sent < length) {
        const ssize_t put = ::send(m_fd, data + sent, length - sent, MSG_NOSIGNAL);
        if (put > 0) {
            sent += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR) {
            CLogger::Instance().Log(15, "VLStatus", "Could not send %zu bytes over telnet - socket error %d", length, errno);
            MarkForReset();
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            CLogger::Instance().Log(15, "VLStatus", "Could not send %zu bytes over telnet (returned %zu)", length, sent);
            MarkForReset();
            return false;
        }
        pollfd waiting {m_fd, POLLOUT, 0};
        ::poll(&waiting, 1, static_cast<int>(left.count()));
    }
    return true;
}
