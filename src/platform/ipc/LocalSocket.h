#pragma once

// LocalSocket: one end of a message-mode local connection (AF_UNIX,
// SOCK_SEQPACKET) to a LocalServer of the same user, named inside the
// per-user runtime folder.
//
// Every Send is one whole record and every Receive returns one whole record:
// message boundaries are kept, nothing is ever split or merged. A record
// larger than the socket's cap (1 MiB unless set otherwise) is refused: on
// sending before anything is written, on receiving by looking at the record's
// size before reading it; a peer that sent too large a record is cut off.
// Empty records are not sent: the receiving side cannot tell them from the
// peer's end of the connection, and takes them as such.
//
// Descriptors are close-on-exec and non-blocking; every wait is a poll with
// the caller's time-out (negative: for ever) and resumes after EINTR; writes
// never raise SIGPIPE. A socket is used by one thread at a time, except
// Shutdown(), which another thread may call to wake a blocked Receive.

#include "platform/ipc/IpcStatus.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace orvia {

class IpcDeadline;

class LocalSocket
{
public:
    static constexpr size_t kDefaultMaxMessageSize = 1024 * 1024;
    static constexpr int kDefaultConnectTimeoutMs = 5000;
    static constexpr int kDefaultSendTimeoutMs = 10000;

    LocalSocket();
    ~LocalSocket();
    LocalSocket(LocalSocket&& other) noexcept;
    LocalSocket& operator=(LocalSocket&& other) noexcept;
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;

    // Connects to the server listening as `name` in the runtime folder,
    // waiting at most `timeoutMs` for room in its queue. A server that runs
    // as another user is refused.
    bool Connect(const std::string& name, int timeoutMs = kDefaultConnectTimeoutMs);
    bool IsConnected() const { return m_fd >= 0; }
    void Close();
    // Ends both directions but keeps the descriptor: a Receive blocked in
    // another thread returns Closed. Safe to call from any thread while the
    // socket is open.
    void Shutdown();

    // The largest record this socket sends or accepts (at least 1 byte).
    void SetMaxMessageSize(size_t bytes);
    size_t MaxMessageSize() const { return m_maxMessageSize; }
    // The largest record Send can hand to the kernel: the cap, or less where
    // the system limits socket buffers (net.core.wmem_max) for unprivileged
    // processes. Larger records travel through shared memory.
    size_t MaxSendableSize() const { return m_sendLimit; }

    // Sends one record; waits at most `timeoutMs` while the peer's queue is full.
    IpcStatus Send(const void* data, size_t size, int timeoutMs = kDefaultSendTimeoutMs);
    IpcStatus Send(std::string_view bytes, int timeoutMs = kDefaultSendTimeoutMs);
    IpcStatus Send(const std::vector<uint8_t>& bytes, int timeoutMs = kDefaultSendTimeoutMs);
    // Receives one record into `bytes`. Descriptors a peer attached without
    // being asked are closed by the kernel.
    IpcStatus Receive(std::vector<uint8_t>& bytes, int timeoutMs);
    // Sends `request` and receives one reply, both within `timeoutMs`.
    IpcStatus Transact(const std::vector<uint8_t>& request, std::vector<uint8_t>& reply, int timeoutMs);

    // Hands a copy of descriptor `fd` to the peer with a record of `size`
    // bytes (at least one); the caller keeps its own `fd`.
    IpcStatus SendFd(int fd, const void* data, size_t size, int timeoutMs = kDefaultSendTimeoutMs);
    // The same with a record of one zero byte.
    IpcStatus SendFd(int fd, int timeoutMs = kDefaultSendTimeoutMs);
    // Receives a record that carries exactly one descriptor; `fd` is then
    // a close-on-exec descriptor the caller owns, otherwise -1. A record
    // without a descriptor, or with more than one, is an Error (the record
    // is still returned in `bytes`; surplus descriptors are closed).
    IpcStatus ReceiveFd(int& fd, std::vector<uint8_t>& bytes, int timeoutMs);

    // The peer's process and user as the kernel saw them at connection time.
    pid_t PeerPid() const { return m_peerPid; }
    uid_t PeerUid() const { return m_peerUid; }

    // The reason of the last failure.
    const std::string& LastError() const { return m_lastError; }
    // The kind of the last failure (Closed: nobody listens under the name).
    IpcStatus LastStatus() const { return m_lastStatus; }
    // The descriptor, for callers that poll several sockets together; -1 when closed.
    int NativeHandle() const { return m_fd; }

private:
    friend class LocalServer;

    // Takes over an accepted connection (LocalServer only).
    void Adopt(int fd, size_t maxMessageSize, pid_t peerPid, uid_t peerUid);
    // Sizes the kernel's send buffer so that a record of the cap fits.
    void ApplySendBuffer();
    IpcStatus SendRecord(const void* data, size_t size, int fd, int timeoutMs);
    IpcStatus ReceiveRecord(std::vector<uint8_t>& bytes, int* fd, int timeoutMs);
    // Reads the record whose size was peeked; fills *fd when asked for one.
    IpcStatus ReadPeekedRecord(std::vector<uint8_t>& bytes, size_t size, int* fd);
    IpcStatus WaitFor(short events, const IpcDeadline& deadline);
    IpcStatus Fail(IpcStatus status, const std::string& text);
    IpcStatus FailErrno(const std::string& what, int err);

    int m_fd = -1;
    size_t m_maxMessageSize = kDefaultMaxMessageSize;
    size_t m_sendLimit = kDefaultMaxMessageSize;
    pid_t m_peerPid = 0;
    uid_t m_peerUid = static_cast<uid_t>(-1);
    std::string m_lastError;
    IpcStatus m_lastStatus = IpcStatus::Ok;
};

} // namespace orvia
