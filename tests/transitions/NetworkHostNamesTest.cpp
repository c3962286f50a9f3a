// The settings of network transitions: hosts of network targets, the
// listening ports' check, and the peers allowed to send queries.

#include "transitions/NetworkTarget.h"
#include "transitions/network/NetworkHostNames.h"
#include "transitions/network/NetworkTransitionPeers.h"
#include "transitions/network/NetworkPortSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::transitions;

constexpr int32_t kPort1 = 48873;
constexpr int32_t kSelf = 48870;

struct HostCase
{
    const char* name;
    const char* text;
    bool accepted;
    const char* host; // null: this machine
    uint16_t port;
};

class NetworkHostNames : public ::testing::TestWithParam<HostCase>
{
};

TEST_P(NetworkHostNames, ParseHostName)
{
    const HostCase& c = GetParam();
    NetworkHost host;
    EXPECT_EQ(ParseHostName(c.text, kPort1, kSelf, host), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(host.name, c.host ? QByteArray(c.host) : ThisMachineName());
        EXPECT_EQ(host.port, c.port);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Network, NetworkHostNames,
    ::testing::Values(HostCase{"EmptyIsThisMachineOnSelfPort", "", true, nullptr, kSelf},
                      HostCase{"NameAloneOnPortOne", "PC2", true, "PC2", kPort1},
                      HostCase{"NameAndPort", "PC2:5000", true, "PC2", 5000},
                      HostCase{"BackslashesGo", "\\\\PC2", true, "PC2", kPort1},
                      HostCase{"Address", "10.0.0.5", true, "10.0.0.5", kPort1},
                      HostCase{"AddressOutOfRange", "10.0.0.256", false, "", 0},
                      HostCase{"DottedName", "studio.example.com", false, "", 0},
                      HostCase{"ColonWithoutHost", ":5000", false, "", 0},
                      HostCase{"PortNotANumber", "PC2:abc", false, "", 0},
                      HostCase{"PortOutOfRange", "PC2:70000", false, "", 0}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

TEST(NetworkTargets, ExactlyFourPieces)
{
    QStringList pieces;
    EXPECT_TRUE(orvia::transitions::ParseNetworkTarget(QStringLiteral("\\\\10.0.0.5\"FB1\"\"News\"\"Out\""), pieces));
    EXPECT_EQ(pieces, (QStringList{"10.0.0.5", "FB1", "News", "Out"}));
    EXPECT_FALSE(orvia::transitions::IsNetworkTarget(QStringLiteral("\\\\10.0.0.5\"FB1\"\"News\"")));
    EXPECT_FALSE(orvia::transitions::IsNetworkTarget(QStringLiteral("\\\\10.0.0.5\"FB1\"\"News\"\"Out\"\"More\"")));
}

TEST(NetworkPorts, TheCheckComparesOnlyTheActivePorts)
{
    NetworkPortSettings ports;
    EXPECT_TRUE(ports.IsValid());
    ports.numberOfPorts = 2;
    ports.ports[1] = ports.ports[0];
    EXPECT_FALSE(ports.IsValid());
    ports.numberOfPorts = 1;
    EXPECT_TRUE(ports.IsValid());
    // SELF PORT is not compared with the others.
    ports.selfPort = ports.ports[0];
    EXPECT_TRUE(ports.IsValid());
    for (const int32_t bad : {0, 65536}) {
        NetworkPortSettings out;
        out.ports[0] = bad;
        EXPECT_FALSE(out.IsValid());
    }
    NetworkPortSettings five;
    five.numberOfPorts = 5;
    EXPECT_FALSE(five.IsValid());

    NetworkPortSettings one;
    NetworkPortSettings other;
    other.ports[3] = 1000; // beyond the number: not compared
    EXPECT_TRUE(one.IsSameAs(other));
    other.numberOfPorts = 2;
    EXPECT_FALSE(one.IsSameAs(other));
}

TEST(NetworkPorts, SavedAndLoadedWithTheSwitch)
{
    NetworkPortSettings ports;
    ports.ports = {5001, 5002, 5003, 5004};
    ports.selfPort = 5000;
    ports.numberOfPorts = 3;
    ports.Save();
    SetNetworkTransitionsEnabled(true);
    NetworkPortSettings loaded;
    loaded.Load();
    EXPECT_TRUE(loaded.IsSameAs(ports));
    EXPECT_EQ(loaded.ports[3], 5004);
    EXPECT_TRUE(NetworkTransitionsEnabled());
    SetNetworkTransitionsEnabled(false);
    EXPECT_FALSE(NetworkTransitionsEnabled());
    NetworkPortSettings defaults;
    defaults.Save();
}

TEST(NetworkPeers, AddressesAndSubnetsAndLoopbackAlways)
{
    const NetworkTransitionPeers peers(QStringLiteral("10.0.0.5, 192.168.7.0/24; fd00::/8"));
    EXPECT_TRUE(peers.Allows(QHostAddress(QStringLiteral("10.0.0.5"))));
    EXPECT_TRUE(peers.Allows(QHostAddress(QStringLiteral("::ffff:10.0.0.5"))));
    EXPECT_TRUE(peers.Allows(QHostAddress(QStringLiteral("192.168.7.200"))));
    EXPECT_TRUE(peers.Allows(QHostAddress(QStringLiteral("fd00::1"))));
    EXPECT_TRUE(peers.Allows(QHostAddress::LocalHost));
    EXPECT_FALSE(peers.Allows(QHostAddress(QStringLiteral("10.0.0.6"))));
    EXPECT_FALSE(NetworkTransitionPeers().Allows(QHostAddress(QStringLiteral("10.0.0.5"))));
    EXPECT_EQ(NetworkTransitionPeers::InvalidEntries(QStringLiteral("10.0.0.5 PC2 10.0.0.0/40")),
              (QStringList{"PC2", "10.0.0.0/40"}));
}

} // namespace
