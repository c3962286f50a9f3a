#pragma once

// CTelnetSession: the one connected telnet client. Its bytes go to the
// command processor exactly like a serial port's, with the session's own
// command buffer; replies come back through Send, from the telnet thread or
// (for a reply that comes later) from another thread.

#include "remote/CommandBuffer.h"
#include "remote/VLConnection.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

class CWakeSignal;

class CTelnetSession : public IVLConnection
{
public:
    // `resetWake` is raised when the session is marked for reset, so the
    // thread that serves it closes it at once (none: nobody is told).
    CTelnetSession(int fd, std::string peer, std::shared_ptr<CWakeSignal> resetWake = nullptr);
    ~CTelnetSession() override;
    CTelnetSession(const CTelnetSession&) = delete;
    CTelnetSession& operator=(const CTelnetSession&) = delete;

    // Sends all bytes, waiting at most the send time-out for the client to
    // take them; a client that does not is marked for reset.
    bool Send(const char* data, size_t length) override;
    std::string Label() const override { return "VL-T"; }
    bool Closing() const override { return m_closing; }
    // The server stops: the command running for this session gives up its
    // waits.
    void MarkClosing() { m_closing = true; }

    int Descriptor() const { return m_fd; }
    const std::string& Peer() const { return m_peer; }
    CCommandBuffer& Buffer() { return m_buffer; }
    // Set when a send could not finish: the server closes the session.
    bool ForceReset() const { return m_forceReset; }
    // The client's last input, or the end of the command it asked for (the
    // session's start before any).
    void NoteActivity() { m_lastActivity = std::chrono::steady_clock::now(); }
    std::chrono::steady_clock::time_point LastActivity() const { return m_lastActivity; }
    // Closes the socket (further sends fail).
    void Close();

private:
    void MarkForReset();

    // Guards the socket against a close during a send.
    std::mutex m_sendLock;
    int m_fd;
    const std::string m_peer;
    CCommandBuffer m_buffer;
    std::atomic<bool> m_forceReset{false};
    const std::shared_ptr<CWakeSignal> m_resetWake;
    std::atomic<bool> m_closing{false};
    // Written and read on the thread that serves the sockets.
    std::chrono::steady_clock::time_point m_lastActivity = std::chrono::steady_clock::now();
};
