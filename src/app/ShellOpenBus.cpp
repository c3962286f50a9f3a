#include "app/ShellOpenBus.h"

#include "platform/log/Logger.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr const char* kShellOpenMethod = "OpenFile";
constexpr const char* kShellOpenChannel = "Main";

// A session bus another user could reach is not taken: a local socket only.
bool ShellOpenBusIsLocal()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    return address.isEmpty() || address.startsWith("unix:");
}

} // namespace

CShellOpenBus::~CShellOpenBus()
{
    Stop();
}

bool CShellOpenBus::Start(OpenFile open, const QDBusConnection& connection)
{
    if (m_running)
        return true;
    CLogger& log = CLogger::Instance();
    if (!ShellOpenBusIsLocal() || !connection.isConnected()) {
        log.Log(3, kShellOpenChannel, "The shell open is not served: no local session bus");
        return false;
    }
    m_connection = connection;
    if (!m_connection.registerVirtualObject(QString::fromLatin1(kObjectPath), this)) {
        log.Log(3, kShellOpenChannel, "The shell open is not served: its object cannot be registered");
        return false;
    }
    if (!m_connection.registerService(QString::fromLatin1(kServiceName))) {
        log.Log(3, kShellOpenChannel, "The shell open is not served: the bus name %s is taken", kServiceName);
        m_connection.unregisterObject(QString::fromLatin1(kObjectPath));
        return false;
    }
    m_open = std::move(open);
    m_running = true;
    log.Log(1, kShellOpenChannel, "The shell open is served on the session bus as %s", kServiceName);
    return true;
}

void CShellOpenBus::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_connection.unregisterService(QString::fromLatin1(kServiceName));
    m_connection.unregisterObject(QString::fromLatin1(kObjectPath));
}

QString CShellOpenBus::introspect(const QString&) const
{
    return QStringLiteral("<interface name=\"%1\"><method name=\"%2\"><arg name=\"path\" type=\"s\" direction=\"in\"/>"
                          "<arg name=\"opened\" type=\"b\" direction=\"out\"/></method></interface>")
        .arg(QString::fromLatin1(kInterface), QString::fromLatin1(kShellOpenMethod));
}

bool CShellOpenBus::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage || message.member() != QLatin1String(kShellOpenMethod) ||
        (!message.interface().isEmpty() && message.interface() != QLatin1String(kInterface)))
        return false;
    const QDBusReply<uint> uid = connection.interface()->serviceUid(message.service());
    if (!uid.isValid() || uid.value() != static_cast<uint>(::getuid())) {
        connection.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("Another user's open")));
        return true;
    }
    const QList<QVariant> arguments = message.arguments();
    const QString path = arguments.size() == 1 ? arguments.at(0).toString() : QString();
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
        connection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("An absolute path is needed")));
        return true;
    }
    CLogger::Instance().Log(1, kShellOpenChannel, "Open handed over from another start: %s", path.toUtf8().constData());
    const bool opened = m_open && m_open(path);
    connection.send(message.createReply(QVariant(opened)));
    return true;
}

bool CShellOpenBus::HandOver(const QString& path, QString* error, const QDBusConnection& connection)
{
    if (!ShellOpenBusIsLocal() || !connection.isConnected()) {
        if (error)
            *error = QStringLiteral("no local session bus");
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), QString::fromLatin1(kObjectPath),
                                                       QString::fromLatin1(kInterface),
                                                       QString::fromLatin1(kShellOpenMethod));
    call << QFileInfo(path).absoluteFilePath();
    const QDBusReply<bool> reply = connection.call(call, QDBus::Block, kHandOverTimeoutMs);
    if (!reply.isValid()) {
        if (error)
            *error = reply.error().message();
        return false;
    }
    if (!reply.value() && error)
        *error = QStringLiteral("the running Orvia did not open it");
    return reply.value();
}
