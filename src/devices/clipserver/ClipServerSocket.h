#pragma once

// CClipServerSocket: one TCP connection to the clip server, one request and
// its reply at a time, blocking the calling thread with time limits
// (connect, each reply). A reply that breaks the message rules, a closed
// connection or a time-out fails the exchange and closes the connection;
// the next exchange connects again.

#include "devices/clipserver/ClipServerFrames.h"

#include <cstdint>
#include <string>

namespace orvia::clipserver {

class CClipServerSocket
{
public:
    static constexpr int kConnectTimeLimitMs = 3000;
    static constexpr int kReplyTimeLimitMs = 10000;

    CClipServerSocket() = default;
    ~CClipServerSocket();
    CClipServerSocket(const CClipServerSocket&) = delete;
    CClipServerSocket& operator=(const CClipServerSocket&) = delete;

    // Connects to `host` (name or address) on `port`; true when connected
    // (also when it already was, to the same place).
    bool Open(const std::string& host, uint16_t port);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Sends `request` and reads one reply into *reply. False with the reason
    // in LastError() when it could not; a reply of "ERR" is a reply (true).
    bool Exchange(const Fields& request, Fields* reply);
    const std::string& LastError() const { return m_error; }

private:
    bool SendAll(const std::vector<uint8_t>& bytes);
    bool ReceiveMessage(Fields* reply);
    bool Fail(const std::string& reason);

    int m_fd = -1;
    std::string m_host;
    uint16_t m_port = 0;
    std::string m_error;
};

} // namespace orvia::clipserver
