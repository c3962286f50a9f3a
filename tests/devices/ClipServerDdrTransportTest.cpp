// The clip server DDR's transport as the clip control panel drives it
// through the clip device base: jogs and one-frame steps, winding, the cued
// event's length, the clear, the play-list mode and a dropped connection,
// against the simulated server on loopback.

#include "devices/AllHardware.h"
#include "devices/ClipDevicePlays.h"
#include "devices/DeviceRegistry.h"
#include "devices/clipserver/ClipServerDdrHardware.h"
#include "devices/clipserver/ClipServerSettings.h"

#include "platform/registry/RegistryStore.h"

#include "SimClipServer.h"

#include <gtest/gtest.h>

namespace {

using orvia::clipserver::Fields;
using orvia::devices::CAllHardware;
using orvia::devices::CClipServerDdrHardware;

class ClipServerDdrTransport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start(0));
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        const QString section = QString::fromLatin1(orvia::clipserver::kSettingsSection);
        store.WriteProfileInt(section, QStringLiteral("Port"), server.Port());
        store.WriteProfileString(section, QStringLiteral("DDR Host"), QStringLiteral("127.0.0.1"));
        SetFlags(true, false);
    }
    static void SetFlags(bool ddrEnabled, bool playlistMode)
    {
        orvia::clipserver::WriteFlagSetting(orvia::clipserver::ClipServerFlag::DdrEnabled, ddrEnabled);
        orvia::clipserver::WriteFlagSetting(orvia::clipserver::ClipServerFlag::PlaylistMode, playlistMode);
    }
    // The transport requests, without the connection's channel and mode.
    std::vector<Fields> Transport() const
    {
        std::vector<Fields> all = server.Requests();
        std::erase_if(all, [](const Fields& f) { return f[0] == "CHANNEL" || f[0] == "EVENTS" || f[0] == "PLAYLIST"; });
        return all;
    }
    orvia::sim::CSimClipServer server;
    CClipServerDdrHardware ddr;
    // The clip panel sees the device only as a clip device.
    CAllHardware& device = ddr;
};

TEST_F(ClipServerDdrTransport, JogsAndStepsMoveTheCuedEventWithinItsLength)
{
    server.SetEventDuration(120);
    ASSERT_TRUE(device.Load(0, "5", 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(device.GetDuration(), 120);
    EXPECT_TRUE(device.Jog(0, 10));
    EXPECT_TRUE(device.StepForward(0));
    EXPECT_EQ(device.GetTimeCode(0), 11);
    EXPECT_TRUE(device.StepBack(0));
    EXPECT_TRUE(device.Jog(0, -4));
    EXPECT_EQ(device.GetTimeCode(0), 6);
    EXPECT_TRUE(device.FastFwd(0));
    EXPECT_EQ(device.GetTimeCode(0), 120);
    EXPECT_TRUE(device.Rewind(0));
    EXPECT_EQ(device.GetTimeCode(0), 0);

    const std::vector<Fields> sent = Transport();
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent[2], (Fields{"JOG", "10"}));
    EXPECT_EQ(sent[3], (Fields{"JOG", "1"})) << "a step is a jog of one frame";
}

TEST_F(ClipServerDdrTransport, ClearCuesEventZeroPlaysAndStopsIt)
{
    EXPECT_TRUE(device.Clear(0));
    const std::vector<Fields> sent = Transport();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], (Fields{"LOAD", "0", "0"}));
    EXPECT_EQ(sent[1], (Fields{"PLAY", "", "", "0", "100"}));
    EXPECT_EQ(sent[2], (Fields{"STOP"}));
}

TEST_F(ClipServerDdrTransport, TheModeFollowsTheSettingAfterTheChannelIsSelectedAgain)
{
    EXPECT_FALSE(device.IsMode4()) << "single events";
    SetFlags(true, true);
    EXPECT_EQ(device.SelectChannelAndMode(), 1);
    EXPECT_TRUE(device.IsMode4()) << "the play list runs";
    SetFlags(true, false);
    device.SelectChannelAndMode();
    EXPECT_FALSE(device.IsMode4());
    const std::vector<Fields> all = server.Requests();
    EXPECT_NE(std::find(all.begin(), all.end(), Fields{"STOP"}), all.end())
        << "leaving the play list stops it first";
}

TEST_F(ClipServerDdrTransport, WithoutTheDdrEveryStepFailsAndADisconnectFindsNoConnection)
{
    ASSERT_TRUE(device.Jog(0, 1));
    EXPECT_TRUE(device.Disconnect());
    EXPECT_FALSE(device.Disconnect()) << "nothing left to drop";
    SetFlags(false, false);
    EXPECT_FALSE(device.Jog(0, 1));
    EXPECT_FALSE(device.StepForward(0));
    EXPECT_FALSE(device.FastFwd(0));
    EXPECT_FALSE(device.Rewind(0));
    EXPECT_EQ(device.GetDuration(), 0);
    EXPECT_FALSE(device.IsMode4());
    EXPECT_EQ(device.SelectChannelAndMode(), 0);
}

TEST_F(ClipServerDdrTransport, ARefusedStepFailsAndADurationWithoutAnAnswerIsZero)
{
    ASSERT_TRUE(device.Load(0, "1", 0, 0, 0, 0, 0, 0));
    server.SetFailure("DDR busy");
    EXPECT_FALSE(device.StepBack(0));
    EXPECT_EQ(device.GetDuration(), 0);
    EXPECT_EQ(ddr.GetErrorText(), QStringLiteral("DDR busy"));
}

// A clip on the DDR is prepared before its play: a connected server has its
// channel and mode set again, one without a connection is connected anew;
// after the cue the DDR is told the in point its play waits for. The host
// is known only while a connection exists.
TEST_F(ClipServerDdrTransport, APreparedClipWaitsForItsInPointOnTheServer)
{
    orvia::devices::CDeviceRegistry registry;
    registry.SetDevice(orvia::devices::DeviceKind::ClipServer, &ddr);
    orvia::devices::CClipDevicePlays plays(registry);
    EXPECT_EQ(ddr.GetHostName(), "") << "no connection yet";
    plays.PrepareServer();
    EXPECT_EQ(ddr.GetHostName(), "127.0.0.1");
    const int32_t rate = ddr.UpdateFrameRate();
    plays.SetServerInPoint(rate + 5);
    const std::vector<Fields> sent = Transport();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (Fields{"WAITTC", CClipServerDdrHardware::TimeCodeText(rate + 5, rate)}));
    EXPECT_EQ(CClipServerDdrHardware::TimeCodeText(rate + 5, rate), "00:00:01:05");

    // Connected: the channel and mode are set again, no new connection.
    const size_t before = server.Requests().size();
    plays.PrepareServer();
    const std::vector<Fields> again = server.Requests();
    ASSERT_EQ(again.size(), before + 2);
    EXPECT_EQ(again[before], (Fields{"CHANNEL", "A"}));
    EXPECT_EQ(again[before + 1], (Fields{"EVENTS"}));

    ASSERT_TRUE(ddr.Disconnect());
    EXPECT_EQ(ddr.GetHostName(), "");
    SetFlags(false, false);
    EXPECT_FALSE(device.WaitForTimeCode(0, 0, 10)) << "the DDR switched off";
}

} // namespace
