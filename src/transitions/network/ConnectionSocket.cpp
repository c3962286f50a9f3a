#include "transitions/network/ConnectionSocket.h"

#include "transitions/network/NetworkHostNames.h"
#include "transitions/network/NetworkLog.h"

#include <QTcpSocket>

namespace orvia::transitions {

std::shared_ptr<CConnectionSocket> CConnectionSocket::Create(HandOver handOver, QTcpSocket* socket)
{
    return std::shared_ptr<CConnectionSocket>(new CConnectionSocket(std::move(handOver), socket));
}

CConnectionSocket::CConnectionSocket(HandOver handOver, QTcpSocket* socket)
    : m_handOver(std::move(handOver)),
      m_socket(socket ? socket : new QTcpSocket()),
      m_reader([this] { return GetConnectionInfo(); })
{
    m_socket->setParent(nullptr);
    QTcpSocket* s = m_socket.get();
    QObject::connect(s, &QTcpSocket::readyRead, s, [this] { OnReadyRead(); });
    QObject::connect(s, &QTcpSocket::disconnected, s, [this] {
        if (m_reading) {
            HandleReadError(true, QStringLiteral("the peer closed the connection"));
        }
    });
    QObject::connect(s, &QTcpSocket::errorOccurred, s, [this](QAbstractSocket::SocketError) {
        if (m_connected) {
            // The next address once the failed attempt has unwound.
            QMetaObject::invokeMethod(m_socket.get(), [this] { TryConnect(); }, Qt::QueuedConnection);
            return;
        }
        if (m_reading) {
            HandleReadError(true, m_socket->errorString());
        }
    });
}

CConnectionSocket::~CConnectionSocket()
{
    QObject::disconnect(m_socket.get(), nullptr, m_socket.get(), nullptr);
    m_socket->abort();
}

bool CConnectionSocket::IsOpen() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

QHostAddress CConnectionSocket::PeerAddress() const
{
    return m_socket->peerAddress();
}

QByteArray CConnectionSocket::GetConnectionInfo() const
{
    const bool localFailed = m_socket->localAddress().isNull();
    const bool remoteFailed = m_socket->peerAddress().isNull();
    // The endpoints are read from the socket, which gives no error text of
    // its own for them: the error values stay empty.
    const QString text = QStringLiteral("localaddr %1:%2 remoteaddr %3:%4 \nlocalhost %5, errors (local %6, remote %7) "
                                        "error values (local , remote )")
                             .arg(m_socket->localAddress().toString())
                             .arg(m_socket->localPort())
                             .arg(m_socket->peerAddress().toString())
                             .arg(m_socket->peerPort())
                             .arg(QString::fromLocal8Bit(ThisMachineName()))
                             .arg(QLatin1String(localFailed ? "TRUE" : "FALSE"))
                             .arg(QLatin1String(remoteFailed ? "TRUE" : "FALSE"));
    return text.toLocal8Bit();
}

void CConnectionSocket::Connect(const std::vector<QHostAddress>& addresses, uint16_t port, Connected done)
{
    m_addresses = addresses;
    m_port = port;
    m_connected = std::move(done);
    QObject::connect(m_socket.get(), &QTcpSocket::connected, m_socket.get(), [this] {
        Connected done = std::move(m_connected);
        m_connected = nullptr;
        if (done) {
            done(QString());
        }
    });
    TryConnect();
}

// Each failure moves to the next address; after the last, `done` hears it.
void CConnectionSocket::TryConnect()
{
    if (!m_addresses.empty()) {
        const QHostAddress next = m_addresses.front();
        m_addresses.erase(m_addresses.begin());
        m_socket->abort();
        m_socket->connectToHost(next, m_port);
        return;
    }
    Connected done = std::move(m_connected);
    m_connected = nullptr;
    if (done) {
        done(m_socket->errorString().isEmpty() ? QStringLiteral("no address") : m_socket->errorString());
    }
}

void CConnectionSocket::ReadMessageType()
{
    m_reading = true;
    if (m_socket->bytesAvailable() > 0) {
        OnReadyRead();
    }
}

void CConnectionSocket::OnReadyRead()
{
    if (!m_reading || m_dead) {
        return;
    }
    const QByteArray bytes = m_socket->readAll();
    // The connection outlives a hand-over that drops the last list holding it.
    const std::shared_ptr<CConnectionSocket> self = shared_from_this();
    const bool read = m_reader.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                    [this, &self](NetworkQuery&& record) {
                                        record.connection = self;
                                        if (m_handOver) {
                                            m_handOver(std::move(record));
                                        }
                                    });
    if (!read) {
        HandleReadError(false, QString::fromLatin1(m_reader.RefusedBecause()));
    }
}

bool CConnectionSocket::Write(const QByteArray& message)
{
    if (m_dead || !IsOpen() || m_socket->write(message) != message.size()) {
        HandleReadError(true, QStringLiteral("write failed: %1").arg(m_socket->errorString()));
        return false;
    }
    m_socket->flush();
    return true;
}

void CConnectionSocket::HandleReadError(bool error, const QString& text)
{
    if (m_dead) {
        return;
    }
    m_dead = true;
    m_reading = false;
    NetworkLog(kNetworkErrorLevel, "Read error socket (%s)  marking it dead. error( %s , value: %s )  ",
               GetConnectionInfo().constData(), error ? "TRUE" : "FALSE", text.toLocal8Bit().constData());
}

void CConnectionSocket::Close()
{
    m_reading = false;
    m_socket->abort();
}

} // namespace orvia::transitions
