#pragma once

// CClientSocket: an asynchronous TCP client socket over QTcpSocket that only
// reports its connection state to its owner. The owner connects it, hears
// that the connection is up, sends and closes. The socket never reads: what
// the peer sends is dropped unread. Its notifications arrive through the
// event loop of the thread that created it.

#include <QString>
#include <QTcpSocket>

#include <cstdint>

namespace orvia::plugins {

class IClientSocketOwner;

class CClientSocket
{
public:
    // `owner` (may be null) is not owned and must outlive the socket.
    explicit CClientSocket(IClientSocketOwner* owner = nullptr);
    ~CClientSocket();
    CClientSocket(const CClientSocket&) = delete;
    CClientSocket& operator=(const CClientSocket&) = delete;

    void SetOwner(IClientSocketOwner* owner) { m_owner = owner; }
    // 1 after a successful connect, 0 before and after the peer closed.
    int32_t IsConnected() const { return m_connected; }

    // Starts connecting to `address` (numeric IPv4 or IPv6) and `port`;
    // false for an address that is no such text (nothing started). A failed
    // connect reports nothing.
    bool Connect(const QString& address, uint16_t port);
    // Queues `bytes` for sending; the socket writes them out, however many
    // pieces the system takes, before it closes. False when not connected or
    // the socket refuses them.
    bool Send(const QByteArray& bytes);
    // Shuts the sending direction down once the queued bytes are out, then
    // closes. The owner hears nothing of a close of its own.
    void Close();
    // Whether the socket is closed (never connected, or its last bytes are out).
    bool IsClosed() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }

private:
    void OnConnected();
    void OnDisconnected();
    void OnReadyRead();

    IClientSocketOwner* m_owner;
    QTcpSocket m_socket;
    int32_t m_connected = 0;
    bool m_closingOurselves = false;
};

} // namespace orvia::plugins
