#pragma once

// A TCP target on the loopback address for the interactive-TV sends:
// accepts every connection and keeps what each one carried once its peer
// has closed it, in the order the connections came.

#include "support/WidgetApplication.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvia::test {

class LoopbackTarget
{
public:
    static constexpr int kWaitMs = 5000;

    LoopbackTarget()
    {
        WidgetApplication();
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { Accept(); });
    }
    std::string Port() const { return std::to_string(m_server.serverPort()); }
    // Waits until `count` connections have been closed by the sender.
    bool WaitForClosed(size_t count)
    {
        return QTest::qWaitFor([&] { return closed.size() >= count; }, kWaitMs);
    }

    std::vector<std::string> closed;
    size_t accepted = 0;

private:
    void Accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            const size_t index = accepted++;
            auto bytes = std::make_shared<std::string>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, bytes] {
                const QByteArray read = socket->readAll();
                bytes->append(read.constData(), static_cast<size_t>(read.size()));
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, bytes, index] {
                const QByteArray read = socket->readAll();
                bytes->append(read.constData(), static_cast<size_t>(read.size()));
                if (closed.size() <= index)
                    closed.resize(index + 1);
                closed[index] = *bytes;
                socket->deleteLater();
            });
        }
    }

    QTcpServer m_server;
};

} // namespace orvia::test
