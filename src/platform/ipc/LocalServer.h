#pragma once

// LocalServer: a named listening point for LocalSocket clients of the same
// user, a message-mode local socket at RuntimeDir()/<name>.
//
// The name is checked (IsValidIpcName) so that it never leaves the runtime
// folder. A socket file left behind by a server that died is replaced only
// when a connection attempt to it is refused (nobody listens); a live server
// of the same name, or a file that is not a socket, is left alone and Listen
// fails. Every accepted peer is checked through the kernel's credentials
// (SO_PEERCRED): a peer of another user is closed, logged and reported as
// Refused. Closing the server removes its socket file when it is still ours.

#include "platform/ipc/IpcStatus.h"
#include "platform/ipc/LocalSocket.h"

#include <string>
#include <sys/types.h>

namespace orvia {

class LocalServer
{
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Starts listening as `name` with a queue of `backlog` pending connections.
    bool Listen(const std::string& name, int backlog = 16);
    bool IsListening() const { return m_fd >= 0; }
    // Stops listening and removes the socket file if it is still the one we made.
    void Close();

    // Waits at most `timeoutMs` for a connection and hands it to `connection`
    // with this server's message cap. Refused: the peer was of another user
    // (it has been closed); the caller accepts again for the next peer.
    IpcStatus Accept(LocalSocket& connection, int timeoutMs);

    // The message cap given to the connections accepted from now on.
    void SetMaxMessageSize(size_t bytes) { m_maxMessageSize = bytes == 0 ? 1 : bytes; }
    size_t MaxMessageSize() const { return m_maxMessageSize; }

    // The user whose peers are accepted; the effective user unless a test
    // changes it to see a peer refused.
    void SetAllowedUid(uid_t uid) { m_allowedUid = uid; }
    uid_t AllowedUid() const { return m_allowedUid; }

    const std::string& Name() const { return m_name; }
    const std::string& Path() const { return m_path; }
    const std::string& LastError() const { return m_lastError; }
    // The listening descriptor, for callers that poll it with others; -1 when closed.
    int NativeHandle() const { return m_fd; }

private:
    // Binds `fd` at m_path, replacing a stale socket file when nobody listens on it.
    bool BindReplacingStale(int fd);
    // Whether the socket file at m_path belongs to a dead server.
    bool IsStaleSocketFile();
    bool Fail(const std::string& text);

    int m_fd = -1;
    std::string m_name;
    std::string m_path;
    dev_t m_fileDevice = 0;
    ino_t m_fileInode = 0;
    size_t m_maxMessageSize = LocalSocket::kDefaultMaxMessageSize;
    uid_t m_allowedUid;
    std::string m_lastError;
};

} // namespace orvia
