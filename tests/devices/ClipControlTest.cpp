// The clip devices' neutral answers: a device that knows only its clip's
// duration gets a trim-out from it; clip records and the timeline are not
// offered; port texts without board names split into 99, 99; each device
// says which kind it is, and which of the clip control panel's controls it
// enables.

#include "FakeClipDevice.h"

#include "devices/audio/AudioHardwareSolvaneHD.h"
#include "devices/audio/AudioPlaybackDevice.h"
#include "devices/boardplayer/BoardPlayerHardware.h"
#include "devices/clipserver/ClipServerDdrHardware.h"
#include "devices/zarn/ZarnHardware.h"
#include "scene/primitive/ClipData.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

class DurationOnlyDevice : public FakeClipDevice
{
public:
    int32_t GetDuration() override { return duration; }
    int32_t duration = 0;
};

TEST(ClipControlDefaults, TrimOutIsOneBeforeTheDevicesOwnDuration)
{
    DurationOnlyDevice device;
    EXPECT_EQ(device.GetTrimOut(), -1); // no clip
    device.duration = 250;
    EXPECT_EQ(device.GetTrimOut(), 249);
    EXPECT_EQ(device.GetTrimIn(), 0);
}

TEST(ClipControlDefaults, ClipRecordsAndTimelineAreNotImplemented)
{
    FakeClipDevice device;
    CClipData clip;
    EXPECT_EQ(device.GetClipData(&clip), E_NOTIMPL);
    EXPECT_EQ(device.SetClipData(&clip), E_NOTIMPL);
    EXPECT_EQ(device.AddToTimeline(), E_NOTIMPL);
    EXPECT_EQ(static_cast<uint32_t>(E_NOTIMPL), 0x80004001u);
}

TEST(ClipControlDefaults, PortNameWithoutBoardGivesNinetyNineTwice)
{
    FakeClipDevice device;
    int32_t board = 0, port = 0;
    EXPECT_EQ(device.SplitName(QStringLiteral("Port 3"), board, port), 0);
    EXPECT_EQ(board, 99);
    EXPECT_EQ(port, 99);
}

TEST(ClipControlDefaults, PanelControlsOfADeviceWithoutFeatures)
{
    FakeClipDevice device;
    EXPECT_FALSE(device.CanBrowse());
    EXPECT_TRUE(device.CanUseTimecodeFields());
    EXPECT_TRUE(device.CanPlayToEnd());
    EXPECT_FALSE(device.CanLoop());
    EXPECT_FALSE(device.CanClear());
    EXPECT_FALSE(device.CanConfigure());
    EXPECT_EQ(device.ClipTitle(), QStringLiteral("A&VI File"));
    EXPECT_FALSE(device.IsPlugin());
    EXPECT_EQ(device.GetBoardCount(0), 1);
}

// Each back-end answers true only for its own kind; the clip server is the
// one server, and none of them runs its output behind its play.
TEST(ClipControlDefaults, EachDeviceAnswersOnlyItsOwnKind)
{
    FakeClipDevice neutral;
    devices::CZarnHardware decks;
    devices::CBoardPlayerHardware player;
    devices::CClipServerDdrHardware server;
    struct KindCase
    {
        const char* name;
        const devices::CAllHardware& device;
        bool zarn, boardPlayer, clipServer;
    };
    const KindCase cases[] = {
        {"neutral", neutral, false, false, false},
        {"decks", decks, true, false, false},
        {"board player", player, false, true, false},
        {"clip server", server, false, false, true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.device.IsZarn(), c.zarn);
        EXPECT_EQ(c.device.IsBoardClipPlayer(), c.boardPlayer);
        EXPECT_EQ(c.device.IsClipServerDdr(), c.clipServer);
        EXPECT_EQ(c.device.IsServer(), c.clipServer);
        EXPECT_EQ(c.device.KeepsLoadedClip(), c.boardPlayer);
        EXPECT_FALSE(c.device.IsPlugin());
        EXPECT_FALSE(c.device.IsAudioDevice());
        EXPECT_EQ(c.device.GetDelay(), 0);
    }
}

// The panel's "&Browse", time-code fields, "Play to &End", "&Loop",
// "&Clear" and "Con&figure" follow each device's own answers.
TEST(ClipControlDefaults, EachDeviceEnablesThePanelControlsItHas)
{
    FakeClipDevice neutral;
    devices::CAudioHardware audio(nullptr);
    devices::CAudioHardwareSolvaneHD embedded(nullptr, [](int32_t) { return nullptr; });
    devices::CZarnHardware decks;
    devices::CBoardPlayerHardware player;
    devices::CClipServerDdrHardware server;
    struct ControlsCase
    {
        const char* name;
        devices::CAllHardware& device;
        bool browse, timeCodes, playToEnd, loop, clear, configure, embeddedAudio;
    };
    const ControlsCase cases[] = {
        {"neutral", neutral, false, true, true, false, false, false, false},
        {"audio", audio, true, false, false, false, false, false, false},
        {"embedded audio", embedded, true, false, false, false, false, false, true},
        {"decks", decks, false, true, false, false, false, true, false},
        {"board player", player, true, true, true, true, true, false, false},
        {"clip server", server, false, true, true, false, true, false, false},
    };
    for (const ControlsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.device.CanBrowse(), c.browse);
        EXPECT_EQ(c.device.CanUseTimecodeFields(), c.timeCodes);
        EXPECT_EQ(c.device.CanPlayToEnd(), c.playToEnd);
        EXPECT_EQ(c.device.CanLoop(), c.loop);
        EXPECT_EQ(c.device.CanClear(), c.clear);
        EXPECT_EQ(c.device.CanConfigure(), c.configure);
        EXPECT_EQ(c.device.IsEmbeddedAudio(), c.embeddedAudio);
    }
}

} // namespace
} // namespace orvia::test
