#pragma once

// OwnSessionBus: a D-Bus session bus of the test's own. It starts a
// dbus-daemon and names it in DBUS_SESSION_BUS_ADDRESS while it lives; the
// address is empty when the daemon did not start.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QtGlobal>

namespace orvia::test {

class OwnSessionBus
{
public:
    OwnSessionBus()
    {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        m_daemon.start();
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }
    ~OwnSessionBus()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    OwnSessionBus(const OwnSessionBus&) = delete;
    OwnSessionBus& operator=(const OwnSessionBus&) = delete;
    const QString& Address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace orvia::test
