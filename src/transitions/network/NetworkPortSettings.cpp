#include "transitions/network/NetworkPortSettings.h"

#include "platform/registry/RegistryStore.h"

#include <QString>

namespace orvia::transitions {

namespace {

constexpr int32_t kHighestNetworkPort = 65535;

const QString& NetworkPreferenceSection()
{
    static const QString section = QStringLiteral("Preference");
    return section;
}

QString NetworkPortEntry(int32_t index)
{
    return QStringLiteral("NETWORK TRANSITIONS PORT %1").arg(index + 1);
}

const QString kNetworkSelfPortEntry = QStringLiteral("NETWORK TRANSITIONS SELF PORT");
const QString kNetworkPortCountEntry = QStringLiteral("NUMBER NETWORK TRANSITION PORTS");
const QString kNetworkEnableEntry = QStringLiteral("ENABLE NETWORK TRANSITIONS");

bool IsNetworkPortNumber(int32_t port)
{
    return port >= 1 && port <= kHighestNetworkPort;
}

} // namespace

void NetworkPortSettings::SetDefaults()
{
    ports = kDefaultPorts;
    selfPort = kDefaultSelfPort;
    numberOfPorts = kDefaultNumberOfPorts;
}

void NetworkPortSettings::Load()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    for (int32_t i = 0; i < kPortCount; ++i) {
        ports[static_cast<std::size_t>(i)] =
            store.GetProfileInt(NetworkPreferenceSection(), NetworkPortEntry(i), kDefaultPorts[static_cast<std::size_t>(i)]);
    }
    selfPort = store.GetProfileInt(NetworkPreferenceSection(), kNetworkSelfPortEntry, kDefaultSelfPort);
    numberOfPorts = store.GetProfileInt(NetworkPreferenceSection(), kNetworkPortCountEntry, kDefaultNumberOfPorts);
}

void NetworkPortSettings::Save() const
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    for (int32_t i = 0; i < kPortCount; ++i) {
        store.WriteProfileInt(NetworkPreferenceSection(), NetworkPortEntry(i), ports[static_cast<std::size_t>(i)]);
    }
    store.WriteProfileInt(NetworkPreferenceSection(), kNetworkSelfPortEntry, selfPort);
    store.WriteProfileInt(NetworkPreferenceSection(), kNetworkPortCountEntry, numberOfPorts);
}

bool NetworkPortSettings::IsValid() const
{
    if (numberOfPorts < 1 || numberOfPorts > kPortCount || !IsNetworkPortNumber(selfPort)) {
        return false;
    }
    for (int32_t i = 0; i < numberOfPorts; ++i) {
        const int32_t port = ports[static_cast<std::size_t>(i)];
        if (!IsNetworkPortNumber(port)) {
            return false;
        }
        for (int32_t earlier = 0; earlier < i; ++earlier) {
            if (ports[static_cast<std::size_t>(earlier)] == port) {
                return false;
            }
        }
    }
    return true;
}

bool NetworkPortSettings::IsSameAs(const NetworkPortSettings& other) const
{
    if (!other.IsValid() || other.numberOfPorts != numberOfPorts || other.selfPort != selfPort) {
        return false;
    }
    for (int32_t i = 0; i < numberOfPorts; ++i) {
        if (ports[static_cast<std::size_t>(i)] != other.ports[static_cast<std::size_t>(i)]) {
            return false;
        }
    }
    return true;
}

bool NetworkTransitionsEnabled()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(NetworkPreferenceSection(), kNetworkEnableEntry, 0) != 0;
}

void SetNetworkTransitionsEnabled(bool on)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(NetworkPreferenceSection(), kNetworkEnableEntry, on ? 1 : 0);
}

} // namespace orvia::transitions
