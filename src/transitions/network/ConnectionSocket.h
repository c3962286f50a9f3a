#pragma once

// CConnectionSocket: one TCP connection of the network-transition thread,
// made to a peer (after its host name resolved) or accepted from one. It
// reads the messages (CNetworkMessageReader) as their bytes arrive and
// hands each finished record, with itself noted as the connection it came
// on, to its owner; the thread writes messages on it.
//
// A read that fails or ends, a refused message and a failed write mark it
// dead ("Read error socket (...) marking it dead", level 7, once); the
// thread then closes it and clears what depended on it.
//
// Shared: the thread's lists and the records that arrived on it hold it.
// Made, used and destroyed on the thread's worker only, whose event loop
// runs its socket's notifications.

#include "transitions/network/NetworkMessageReader.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QTcpSocket;

namespace orvia::transitions {

class CConnectionSocket : public std::enable_shared_from_this<CConnectionSocket>
{
public:
    // Receives the finished messages of a connection.
    using HandOver = std::function<void(NetworkQuery&&)>;
    // The outcome of a connect: empty error text when it connected.
    using Connected = std::function<void(const QString& error)>;

    // A new unconnected socket; `socket` is an accepted one (taken over).
    static std::shared_ptr<CConnectionSocket> Create(HandOver handOver, QTcpSocket* socket = nullptr);
    ~CConnectionSocket();
    CConnectionSocket(const CConnectionSocket&) = delete;
    CConnectionSocket& operator=(const CConnectionSocket&) = delete;

    void SetHost(const QByteArray& host) { m_host = host; }
    const QByteArray& GetHost() const { return m_host; }

    // Connects to the addresses in turn, the next after each failure; `done`
    // hears the outcome once.
    void Connect(const std::vector<QHostAddress>& addresses, uint16_t port, Connected done);
    // Starts reading messages.
    void ReadMessageType();
    // Writes one message; false (the connection dead) when it cannot.
    bool Write(const QByteArray& message);
    bool IsDead() const { return m_dead; }
    bool IsOpen() const;
    // Marks it dead and logs why: with `error`, the socket's error text.
    void HandleReadError(bool error, const QString& text);
    void Close();

    QHostAddress PeerAddress() const;
    // The description in log lines: local and remote end, this machine.
    QByteArray GetConnectionInfo() const;

private:
    explicit CConnectionSocket(HandOver handOver, QTcpSocket* socket);
    void OnReadyRead();
    void TryConnect();

    HandOver m_handOver;
    std::unique_ptr<QTcpSocket> m_socket;
    CNetworkMessageReader m_reader;
    QByteArray m_host;
    std::vector<QHostAddress> m_addresses;
    uint16_t m_port = 0;
    Connected m_connected;
    bool m_reading = false;
    bool m_dead = false;
};

} // namespace orvia::transitions
