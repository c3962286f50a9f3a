// The clip server's DDR device against the simulated server on loopback:
// events by number, time-code texts, the stop that waits in playlist mode,
// and the answers without a DDR.

#include "devices/clipserver/ClipServerDdrHardware.h"
#include "devices/clipserver/ClipServerSettings.h"

#include "platform/registry/RegistryStore.h"

#include "SimClipServer.h"

#include <gtest/gtest.h>

namespace {

using orvia::clipserver::Fields;
using orvia::devices::CClipServerDdrHardware;

void UseServer(uint16_t port, bool ddrEnabled, bool playlistMode)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(orvia::clipserver::kSettingsSection);
    store.WriteProfileInt(section, QStringLiteral("Port"), port);
    store.WriteProfileString(section, QStringLiteral("DDR Host"), QStringLiteral("127.0.0.1"));
    orvia::clipserver::WriteFlagSetting(orvia::clipserver::ClipServerFlag::DdrEnabled, ddrEnabled);
    orvia::clipserver::WriteFlagSetting(orvia::clipserver::ClipServerFlag::PlaylistMode, playlistMode);
}

class ClipServerDdrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start(0));
        UseServer(server.Port(), true, false);
    }
    // The requests after the connection's channel and mode.
    std::vector<Fields> Commands() const
    {
        std::vector<Fields> all = server.Requests();
        std::erase_if(all, [](const Fields& f) { return f[0] == "CHANNEL" || f[0] == "EVENTS" || f[0] == "PLAYLIST"; });
        return all;
    }
    orvia::sim::CSimClipServer server;
};

TEST_F(ClipServerDdrTest, AClipNameIsAnEventNumberAndANameThatIsNoneLoadsEventZero)
{
    CClipServerDdrHardware ddr;
    EXPECT_TRUE(ddr.Load(0, "abc", 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(ddr.Load(0, "17", 0, 0, 0, 0, 0, 0));
    const std::vector<Fields> sent = Commands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Fields{"LOAD", "0", "0"}));
    EXPECT_EQ(sent[1], (Fields{"LOAD", "17", "0"}));
    EXPECT_EQ(server.Requests().front(), (Fields{"CHANNEL", "A"})) << "the first call sets the channel";
}

TEST_F(ClipServerDdrTest, PlayWithoutFramesSendsTwoEmptyTimeCodes)
{
    CClipServerDdrHardware ddr;
    EXPECT_TRUE(ddr.Play(0, -1, -1, 0, false));
    EXPECT_TRUE(ddr.Play(0, 45, 90, 0, true));
    const std::vector<Fields> sent = Commands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Fields{"PLAY", "", "", "0", "100"}));
    EXPECT_EQ(sent[1], (Fields{"PLAY", "00:00:01:15", "00:00:03:00", "1", "100"})) << "29.97 counts 30 frames";
}

TEST(ClipServerDdrTimeCode, FramesBecomeNonDropTimeCodeAtTheRoundedRate)
{
    struct Case
    {
        int32_t frame;
        int32_t rate;
        const char* text;
    };
    for (const Case& c : {Case{45, 30, "00:00:01:15"}, Case{45, 25, "00:00:01:20"}, Case{0, 30, "00:00:00:00"},
                          Case{30 * 3600 * 25 + 29, 30, "25:00:00:29"}}) {
        EXPECT_EQ(CClipServerDdrHardware::TimeCodeText(c.frame, c.rate), c.text) << c.frame << " at " << c.rate;
    }
}

TEST_F(ClipServerDdrTest, InPlaylistModeAStopWaitsForTheNextLoad)
{
    UseServer(server.Port(), true, true);
    CClipServerDdrHardware ddr;
    EXPECT_TRUE(ddr.Load(0, "3", 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(ddr.Stop(0));
    EXPECT_TRUE(ddr.GoTo(0, 12)) << "a go-to other than frame 0 leaves the stop pending";
    EXPECT_TRUE(ddr.Load(0, "4", 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(ddr.Load(0, "5", 0, 0, 0, 0, 0, 0));
    const std::vector<Fields> sent = Commands();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], (Fields{"LOAD", "3", "0"}));
    EXPECT_EQ(sent[1], (Fields{"GOTO", "00:00:00:12", "0"}));
    EXPECT_EQ(sent[2], (Fields{"LOAD", "4", "1"})) << "the stop goes with the load";
    EXPECT_EQ(sent[3], (Fields{"LOAD", "5", "0"}));
}

TEST_F(ClipServerDdrTest, AGoToFrameZeroTakesThePendingStop)
{
    UseServer(server.Port(), true, true);
    CClipServerDdrHardware ddr;
    EXPECT_TRUE(ddr.Connected(0));
    EXPECT_TRUE(ddr.Stop(0));
    EXPECT_TRUE(ddr.GoTo(0, 0));
    EXPECT_TRUE(ddr.Load(0, "8", 0, 0, 0, 0, 0, 0));
    const std::vector<Fields> sent = Commands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Fields{"GOTO", "00:00:00:00", "1"}));
    EXPECT_EQ(sent[1], (Fields{"LOAD", "8", "0"}));
}

TEST_F(ClipServerDdrTest, InEventModeAStopIsSentAndTheTimeCodeRead)
{
    CClipServerDdrHardware ddr;
    EXPECT_TRUE(ddr.Stop(0));
    EXPECT_EQ(ddr.GetTimeCode(0), 0);
    EXPECT_EQ(Commands().front(), (Fields{"STOP"}));
    EXPECT_TRUE(ddr.GetErrorText().isEmpty());
}

TEST_F(ClipServerDdrTest, ARefusedCommandFailsWithTheServersText)
{
    CClipServerDdrHardware ddr;
    server.SetFailure("Event not found");
    EXPECT_FALSE(ddr.Load(0, "99", 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(ddr.GetErrorText(), QStringLiteral("Event not found"));
    EXPECT_EQ(ddr.GetTimeCode(0), -1);
}

TEST_F(ClipServerDdrTest, WithTheDdrOffNothingIsSentAndTheErrorSaysSo)
{
    UseServer(server.Port(), false, false);
    CClipServerDdrHardware ddr;
    EXPECT_FALSE(ddr.Load(0, "1", 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(ddr.Play(0, -1, -1, 0, false));
    EXPECT_FALSE(ddr.Connected(0));
    EXPECT_EQ(ddr.GetTimeCode(0), 0);
    EXPECT_EQ(ddr.GetErrorText(), QStringLiteral("The Clip Server DDR is not enabled"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST(ClipServerDdrUnreachable, ANoServerAnswerFailsWithItsReason)
{
    orvia::sim::CSimClipServer server;
    ASSERT_TRUE(server.Start(0));
    const uint16_t port = server.Port();
    server.Stop();
    UseServer(port, true, false);
    CClipServerDdrHardware ddr;
    EXPECT_FALSE(ddr.Connected(0)) << "a connection object alone is no answer";
    EXPECT_FALSE(ddr.Load(0, "1", 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(ddr.GetErrorText().isEmpty());
}

} // namespace
