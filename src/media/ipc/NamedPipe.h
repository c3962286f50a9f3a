#pragma once

// INamedPipe: a message channel between this program and a service process
// of the same user, over a message-mode local socket (LocalSocket) in the
// per-user runtime folder. One Write is one request, one Read one whole
// reply message, which lands in the pipe's own read buffer (GetBuffer). The
// buffer starts at 512 bytes and doubles until a reply fits, keeping the
// bytes already there; it keeps its size until Close frees it.
//
// Results are HRESULTs: a pipe that is not open, or whose peer went away,
// gives E_BROKENPIPE (0x8007006D); a reply that does not come within the
// reply time-out gives E_ABORT, so a service that hangs never hangs the
// caller. A pipe belongs to one thread at a time.

#include "platform/dispatch/HResult.h"
#include "platform/ipc/LocalSocket.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvia {

class INamedPipe
{
public:
    static constexpr uint32_t kInitialBufferSize = 512;
    static constexpr int kDefaultReplyTimeoutMs = 30000;

    INamedPipe() = default;
    virtual ~INamedPipe();
    INamedPipe(const INamedPipe&) = delete;
    INamedPipe& operator=(const INamedPipe&) = delete;

    virtual HRESULT Connect() = 0;
    // Closes the connection when open, then frees the buffer.
    HRESULT Close();

    // Sends `size` bytes as one message.
    HRESULT Write(const void* data, uint32_t size);
    // Receives one whole message into the buffer; `count` is its size.
    HRESULT Read(uint32_t& count);

    const std::string& GetName() const { return m_name; }
    // The name the service listens under in the runtime folder.
    void SetName(const std::string& name) { m_name = name; }

    uint32_t GetBufferSize() const { return m_bufferSize; }
    // Stores the size, then (re)allocates the buffer keeping its content.
    HRESULT SetBufferSize(uint32_t size);
    bool IsOpen() const { return m_socket.IsConnected(); }
    const uint8_t* GetBuffer() const { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    // A size of 0 frees the buffer.
    HRESULT AllocBuffer();
    // S_FALSE when there is none.
    HRESULT FreeBuffer();

    void SetReplyTimeout(int timeoutMs) { m_replyTimeoutMs = timeoutMs; }
    // The process at the other end (0 when closed).
    pid_t GetPeerPid() const { return m_socket.IsConnected() ? m_socket.PeerPid() : 0; }

protected:
    LocalSocket m_socket;

private:
    std::string m_name;
    uint32_t m_bufferSize = kInitialBufferSize;
    std::vector<uint8_t> m_buffer;
    std::vector<uint8_t> m_message; // the record as received, before it is copied into the buffer
    int m_replyTimeoutMs = kDefaultReplyTimeoutMs;
};

} // namespace orvia
