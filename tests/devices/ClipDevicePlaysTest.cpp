// The clip devices' service: the order of device calls for each clip
// operation, the load flags with the clip-load status, and the audio
// device's owner check.

#include "FakeClipDevice.h"

#include "devices/ClipDevicePlays.h"
#include "devices/DeviceRegistry.h"
#include "scene/primitive/ClipData.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using devices::ClipLoadStatus;
using devices::DeviceKind;
using Calls = std::vector<std::string>;

class ClipDevicePlaysTest : public ::testing::Test
{
protected:
    ClipDevicePlaysTest()
    {
        registry.SetDevice(DeviceKind::Zarn, &zarn);
        registry.SetDevice(DeviceKind::Audio, &audio);
        registry.SetDevice(DeviceKind::BoardPlayer, &player);
        audio.audio = true;
        clip.SetDeviceName("Zarn");
        clip.SetClip(5, "Deck 1", 100, 200, 100);
        clip.SetClipName("tape");
        clip.SetFlags(CClipData::kVideo, true);
        clip.SetKeyDelay(2);
        clip.SetAudioDelay(3);
    }

    devices::CDeviceRegistry registry;
    devices::CClipDevicePlays service{registry};
    FakeClipDevice zarn, audio, player;
    CClipData clip;
};

TEST_F(ClipDevicePlaysTest, TheFirstLoadTellsTheDeviceItsClipMayBeStale)
{
    EXPECT_EQ(service.GetLoadStatus(), ClipLoadStatus::Stale);
    ASSERT_TRUE(service.Cue(clip));
    EXPECT_EQ(zarn.calls, (Calls{"Load 5 tape 17 100 200 0 2 3", "GoTo 5 100"}));
    EXPECT_EQ(service.GetLoadStatus(), ClipLoadStatus::Loaded);
    zarn.calls.clear();
    ASSERT_TRUE(service.Cue(clip));
    EXPECT_EQ(zarn.calls.front(), "Load 5 tape 1 100 200 0 2 3");
}

TEST_F(ClipDevicePlaysTest, AFailedLoadLeavesTheStatusStale)
{
    service.SetLoadStatus(ClipLoadStatus::Loaded);
    zarn.loads = false;
    service.Cue(clip);
    EXPECT_EQ(service.GetLoadStatus(), ClipLoadStatus::Stale);
}

TEST_F(ClipDevicePlaysTest, CueAtMovesPastTheInPoint)
{
    ASSERT_TRUE(service.CueAt(clip, 25));
    EXPECT_EQ(zarn.calls.back(), "GoTo 5 125");
    // A failed load leaves nothing to position; the play loads again.
    zarn.loads = false;
    zarn.calls.clear();
    EXPECT_TRUE(service.CueAt(clip, 25));
    EXPECT_EQ(zarn.calls.size(), 1u);
}

TEST_F(ClipDevicePlaysTest, PlayLoadsThenPlaysTheLoadedRange)
{
    ASSERT_TRUE(service.Play(clip, 12));
    EXPECT_EQ(zarn.calls, (Calls{"Load 5 tape 17 100 200 0 2 3", "Play 5 -1 -1 12 0"}));
}

TEST_F(ClipDevicePlaysTest, PlayOnTheEmbeddedAudioUsesChannelsFromOne)
{
    FakeClipDevice embedded;
    registry.SetDevice(DeviceKind::EmbeddedAudio, &embedded);
    clip.SetDeviceName("1-SolvaneHD Embedded Audio ");
    clip.SetClip(0, "", 0, 10, 10);
    service.Play(clip, 0);
    EXPECT_EQ(embedded.calls.back(), "Play 1 -1 -1 0 0");
    // The port numbers the HD outputs from 1 (the panel's "2-" line is
    // port 2): the play goes to the output the load went to.
    clip.SetClip(1, "", 0, 10, 10);
    service.Play(clip, 0);
    EXPECT_EQ(embedded.calls.back(), "Play 1 -1 -1 0 0");
    clip.SetClip(2, "", 0, 10, 10);
    service.Play(clip, 0);
    EXPECT_EQ(embedded.calls.back(), "Play 2 -1 -1 0 0");
    ASSERT_GE(embedded.calls.size(), 2u);
    EXPECT_EQ(embedded.calls[embedded.calls.size() - 2].rfind("Load 2 ", 0), 0u);
}

TEST_F(ClipDevicePlaysTest, PlayFromRunsCountFramesOrToTheOutPoint)
{
    service.PlayFrom(clip, -1, 0);
    EXPECT_EQ(zarn.calls.back(), "Play 5 100 200 0 0");
    service.PlayFrom(clip, 150, 10);
    EXPECT_EQ(zarn.calls.back(), "Play 5 150 159 0 0");
}

TEST_F(ClipDevicePlaysTest, AnAudioDevicePlayingForAnotherOwnerIsNotLoaded)
{
    clip.SetDeviceName("Audio Hardware");
    audio.playing = true;
    EXPECT_TRUE(service.CueAt(clip, 0));
    EXPECT_EQ(service.GetLoadStatus(), ClipLoadStatus::AudioBusy);
    EXPECT_TRUE(audio.calls.empty());
    // A clip without an owner is no owner's own sound: once the device is
    // free it loads and cues.
    audio.playing = false;
    audio.currentOwner = -1;
    EXPECT_TRUE(service.CueAt(clip, 0));
    EXPECT_EQ(audio.calls, (Calls{"Load 5 tape 17 100 200 0 2 3", "GoTo 5 100"}));
}

TEST_F(ClipDevicePlaysTest, ClipPresentNeedsAnAnsweringPortAndTheClip)
{
    EXPECT_TRUE(service.IsClipPresent(clip));
    zarn.clipExists = 2;
    EXPECT_FALSE(service.IsClipPresent(clip));
    zarn.clipExists = 1;
    zarn.connected = false;
    EXPECT_FALSE(service.IsClipPresent(clip));
    EXPECT_FALSE(service.IsPortOnline(clip));
}

TEST_F(ClipDevicePlaysTest, TheBoardClipPlayerCuesOnlyALoadedClipWhileScrubbing)
{
    clip.SetDeviceName("Matrox");
    service.SetLoadStatus(ClipLoadStatus::PanelLoaded);
    EXPECT_FALSE(service.Cue(clip));
    EXPECT_TRUE(player.calls.empty());
}

TEST_F(ClipDevicePlaysTest, WithoutTheDeviceEveryCallFails)
{
    registry.SetDevice(DeviceKind::Zarn, nullptr);
    EXPECT_FALSE(service.Cue(clip));
    EXPECT_FALSE(service.Play(clip, 0));
    EXPECT_FALSE(service.Stop(clip));
    EXPECT_EQ(service.GetChannel(clip), 1);
    EXPECT_TRUE(service.GetLastError("Zarn").isEmpty());
}

} // namespace
} // namespace orvia::test
