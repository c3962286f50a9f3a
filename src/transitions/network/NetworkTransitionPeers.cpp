#include "transitions/network/NetworkTransitionPeers.h"

#include "platform/registry/RegistryStore.h"

#include <QRegularExpression>

namespace orvia::transitions {

namespace {

const QString kPeersSection = QStringLiteral("Preference");
const QString kPeersEntry = QStringLiteral("NETWORK TRANSITIONS PEERS");

QStringList PeerEntries(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

// An entry as a subnet: an address alone is a subnet of its full width.
bool PeerSubnet(const QString& entry, std::pair<QHostAddress, int>& subnet)
{
    if (entry.contains(QLatin1Char('/'))) {
        subnet = QHostAddress::parseSubnet(entry);
        return !subnet.first.isNull() && subnet.second >= 0;
    }
    QHostAddress address;
    if (!address.setAddress(entry)) {
        return false;
    }
    subnet = {address, address.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128};
    return true;
}

// An IPv4 address reached over IPv6 ("::ffff:10.0.0.5") as the IPv4 one.
QHostAddress PlainPeerAddress(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

} // namespace

NetworkTransitionPeers::NetworkTransitionPeers(const QString& text) : m_text(text.trimmed())
{
    for (const QString& entry : PeerEntries(m_text)) {
        std::pair<QHostAddress, int> subnet;
        if (PeerSubnet(entry, subnet)) {
            m_subnets.push_back(subnet);
        }
    }
}

NetworkTransitionPeers NetworkTransitionPeers::Load()
{
    return NetworkTransitionPeers(orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(kPeersSection, kPeersEntry));
}

void NetworkTransitionPeers::Save() const
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(kPeersSection, kPeersEntry, m_text);
}

bool NetworkTransitionPeers::Allows(const QHostAddress& address) const
{
    const QHostAddress plain = PlainPeerAddress(address);
    if (plain.isLoopback()) {
        return true;
    }
    for (const auto& subnet : m_subnets) {
        if (plain.isInSubnet(subnet)) {
            return true;
        }
    }
    return false;
}

QStringList NetworkTransitionPeers::InvalidEntries(const QString& text)
{
    QStringList invalid;
    for (const QString& entry : PeerEntries(text)) {
        std::pair<QHostAddress, int> subnet;
        if (!PeerSubnet(entry, subnet)) {
            invalid.push_back(entry);
        }
    }
    return invalid;
}

} // namespace orvia::transitions
