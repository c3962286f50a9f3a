#include "platform/ipc/LocalServer.h"

#include "platform/ipc/IpcDeadline.h"
#include "platform/ipc/RuntimeDir.h"
#include "platform/log/Logger.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace orvia {

namespace {

std::string ErrnoText(int err)
{
    return std::error_code(err, std::system_category()).message();
}

sockaddr_un AddressOf(const std::string& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

} // namespace

LocalServer::LocalServer() : m_allowedUid(geteuid()) {}

LocalServer::~LocalServer()
{
    Close();
}

bool LocalServer::Listen(const std::string& name, int backlog)
{
    Close();
    std::string error;
    const std::string path = LocalSocketPath(name, &error);
    if (path.empty())
        return Fail(error);
    m_name = name;
    m_path = path;
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Fail("cannot create a local socket: " + ErrnoText(errno));
    if (!BindReplacingStale(fd)) {
        ::close(fd);
        m_path.clear();
        return false;
    }
    // The folder is already private; the file is closed to others as well.
    chmod(m_path.c_str(), 0600);
    struct stat st{};
    if (lstat(m_path.c_str(), &st) == 0) {
        m_fileDevice = st.st_dev;
        m_fileInode = st.st_ino;
    }
    if (listen(fd, backlog > 0 ? backlog : 1) != 0) {
        const int err = errno;
        ::close(fd);
        unlink(m_path.c_str());
        m_path.clear();
        return Fail("cannot listen as '" + name + "': " + ErrnoText(err));
    }
    m_fd = fd;
    m_lastError.clear();
    return true;
}

bool LocalServer::BindReplacingStale(int fd)
{
    const sockaddr_un addr = AddressOf(m_path);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
        return true;
    if (errno != EADDRINUSE)
        return Fail("cannot bind " + m_path + ": " + ErrnoText(errno));
    if (!IsStaleSocketFile())
        return false;
    if (unlink(m_path.c_str()) != 0 && errno != ENOENT)
        return Fail("cannot remove the stale socket " + m_path + ": " + ErrnoText(errno));
    CLogger::Instance().Log(3, "Ipc", "Replaced the stale socket of '%s'", m_name.c_str());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
        return true;
    return Fail("cannot bind " + m_path + ": " + ErrnoText(errno));
}

bool LocalServer::IsStaleSocketFile()
{
    struct stat st{};
    if (lstat(m_path.c_str(), &st) != 0)
        return Fail("cannot inspect " + m_path + ": " + ErrnoText(errno));
    if (!S_ISSOCK(st.st_mode))
        return Fail(m_path + " exists and is not a socket; it was left alone");
    const int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return Fail("cannot create a local socket: " + ErrnoText(errno));
    const sockaddr_un addr = AddressOf(m_path);
    int rc;
    do {
        rc = connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    const int err = rc == 0 ? 0 : errno;
    ::close(probe);
    if (err == ECONNREFUSED)
        return true;
    if (err == 0 || err == EAGAIN)
        return Fail("another server is already listening as '" + m_name + "'");
    return Fail("the socket " + m_path + " is in use (" + ErrnoText(err) + "); it was left alone");
}

void LocalServer::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        // Remove the file only when it is still the one bound here, not one a
        // later server put in its place.
        struct stat st{};
        if (!m_path.empty() && lstat(m_path.c_str(), &st) == 0 && st.st_dev == m_fileDevice
            && st.st_ino == m_fileInode)
            unlink(m_path.c_str());
    }
    m_path.clear();
    m_fileDevice = 0;
    m_fileInode = 0;
}

IpcStatus LocalServer::Accept(LocalSocket& connection, int timeoutMs)
{
    if (m_fd < 0) {
        Fail("not listening");
        return IpcStatus::Closed;
    }
    const IpcDeadline deadline(timeoutMs);
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = poll(&p, 1, deadline.RemainingMs());
        if (ready == 0) {
            Fail("timed out");
            return IpcStatus::TimedOut;
        }
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            Fail("cannot wait for a connection: " + ErrnoText(errno));
            return IpcStatus::Error;
        }
        const int fd = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // The connection may have gone (ECONNABORTED) or been taken by
            // another thread (EAGAIN): wait for the next one.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED)
                continue;
            Fail("cannot accept a connection on '" + m_name + "': " + ErrnoText(errno));
            CLogger::Instance().Log(7, "Ipc", "Cannot accept a connection on '%s': %s", m_name.c_str(),
                                    m_lastError.c_str());
            return IpcStatus::Error;
        }
        ucred cred{};
        socklen_t length = sizeof cred;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred) {
            const int err = errno;
            ::close(fd);
            Fail("cannot read the credentials of a peer of '" + m_name + "': " + ErrnoText(err));
            return IpcStatus::Error;
        }
        if (cred.uid != m_allowedUid) {
            ::close(fd);
            CLogger::Instance().Log(7, "Ipc", "Refused a connection on '%s' from uid %u (pid %d): only uid %u may connect",
                                    m_name.c_str(), static_cast<unsigned>(cred.uid), static_cast<int>(cred.pid),
                                    static_cast<unsigned>(m_allowedUid));
            Fail("refused a peer of uid " + std::to_string(cred.uid));
            return IpcStatus::Refused;
        }
        connection.Adopt(fd, m_maxMessageSize, cred.pid, cred.uid);
        return IpcStatus::Ok;
    }
}

bool LocalServer::Fail(const std::string& text)
{
    m_lastError = text;
    return false;
}

} // namespace orvia
