#include "transitions/network/NetworkHostNames.h"

#include "transitions/network/NetworkLog.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QList>

namespace orvia::transitions {

namespace {

constexpr int32_t kHighestHostPort = 65535;

// The port of a text; 0 when it is no port number.
uint16_t HostPortOf(const QByteArray& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 1 && value <= kHighestHostPort ? static_cast<uint16_t>(value) : 0;
}

} // namespace

QByteArray ThisMachineName()
{
    return QHostInfo::localHostName().toLocal8Bit();
}

bool IsAnIPOrHostName(const QByteArray& text)
{
    if (!text.contains('.')) {
        return true;
    }
    QHostAddress address;
    if (address.setAddress(QString::fromLatin1(text))) {
        return true;
    }
    NetworkLog(kNetworkErrorLevel, "Malformed IP in IsAnIPOrHostName, IP: %s, errorcode: %s", text.constData(),
               "not an IP address");
    return false;
}

bool ParseHostName(const QByteArray& text, int32_t defaultPort, int32_t selfPort, NetworkHost& host)
{
    QByteArray name = text;
    if (const qsizetype pair = name.indexOf("\\\\"); pair >= 0) {
        name.remove(pair, 2);
    }
    QByteArray portText;
    if (name.contains(':')) {
        QList<QByteArray> pieces = name.split(':');
        pieces.removeAll(QByteArray());
        if (pieces.size() < 2) {
            NetworkLog(kNetworkErrorLevel, "Malformed HostName in ParseHostName, hostname: %s, port: %d",
                       text.constData(), defaultPort);
            return false;
        }
        name = pieces[0];
        portText = pieces[1];
    } else if (defaultPort > kHighestHostPort) {
        NetworkLog(kNetworkErrorLevel, "Malformed HostName in ParseHostName, hostname: %s, port: %d", text.constData(),
                   defaultPort);
        return false;
    } else if (name.isEmpty()) {
        name = ThisMachineName();
        portText = QByteArray::number(selfPort);
    } else {
        portText = QByteArray::number(defaultPort);
    }
    const uint16_t port = HostPortOf(portText);
    if (port == 0) {
        NetworkLog(kNetworkErrorLevel, "Malformed HostName in ParseHostName, hostname: %s, port: %d", text.constData(),
                   defaultPort);
        return false;
    }
    if (!IsAnIPOrHostName(name)) {
        return false;
    }
    host.name = name;
    host.port = port;
    return true;
}

} // namespace orvia::transitions
