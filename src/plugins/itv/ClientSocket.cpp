#include "plugins/itv/ClientSocket.h"

#include "plugins/itv/ClientSocketOwner.h"

#include <QHostAddress>

namespace orvia::plugins {

CClientSocket::CClientSocket(IClientSocketOwner* owner) : m_owner(owner)
{
    QObject::connect(&m_socket, &QTcpSocket::connected, &m_socket, [this] { OnConnected(); });
    QObject::connect(&m_socket, &QTcpSocket::disconnected, &m_socket, [this] { OnDisconnected(); });
    QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] { OnReadyRead(); });
}

CClientSocket::~CClientSocket()
{
    m_closingOurselves = true;
    QObject::disconnect(&m_socket, nullptr, &m_socket, nullptr);
    m_socket.abort();
}

bool CClientSocket::Connect(const QString& address, uint16_t port)
{
    QHostAddress host;
    if (!host.setAddress(address))
        return false;
    m_closingOurselves = false;
    m_connected = 0;
    m_socket.abort();
    m_socket.connectToHost(host, port);
    return true;
}

bool CClientSocket::Send(const QByteArray& bytes)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return false;
    if (m_socket.write(bytes) != bytes.size())
        return false;
    m_socket.flush();
    return true;
}

void CClientSocket::Close()
{
    m_closingOurselves = true;
    m_connected = 0;
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        return;
    // Writes what is queued, sends the end of the stream, then closes.
    m_socket.disconnectFromHost();
}

void CClientSocket::OnConnected()
{
    m_connected = 1;
    if (m_owner)
        m_owner->OnSocketConnected();
}

void CClientSocket::OnDisconnected()
{
    const bool peerClosed = !m_closingOurselves && m_connected != 0;
    m_connected = 0;
    if (peerClosed && m_owner)
        m_owner->OnSocketClosed();
}

void CClientSocket::OnReadyRead()
{
    // The socket never reads: what the peer sends is dropped.
    m_socket.skip(m_socket.bytesAvailable());
}

} // namespace orvia::plugins
