// Device names and their lookup: exact, case-sensitive names; the embedded
// audio's board prefix; the fallback to the renderer board's decks; the
// rounding of the frame rate and the clip flags.

#include "FakeClipDevice.h"

#include "devices/DeviceNames.h"
#include "devices/DeviceRegistry.h"
#include "devices/ports/PluginClipDevices.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using devices::CDeviceRegistry;
using devices::DeviceKind;

class DeviceRegistryTest : public ::testing::Test
{
protected:
    DeviceRegistryTest()
    {
        registry.SetDevice(DeviceKind::Zarn, &zarn);
        registry.SetDevice(DeviceKind::ClipServer, &server);
        registry.SetDevice(DeviceKind::BoardPlayer, &player);
        registry.SetDevice(DeviceKind::Audio, &audio);
        registry.SetDevice(DeviceKind::EmbeddedAudio, &embedded);
    }

    CDeviceRegistry registry;
    FakeClipDevice zarn, server, player, audio, embedded;
};

TEST_F(DeviceRegistryTest, EachNameFindsItsDevice)
{
    EXPECT_EQ(registry.FindDevice("Zarn"), &zarn);
    EXPECT_EQ(registry.FindDevice("Quelta DDR"), &server);
    EXPECT_EQ(registry.FindDevice("Matrox"), &player);
    EXPECT_EQ(registry.FindDevice("Audio Hardware"), &audio);
    EXPECT_EQ(registry.FindDevice("1-SolvaneHD Embedded Audio "), &embedded);
}

TEST_F(DeviceRegistryTest, UnknownEmptyAndOtherCaseNamesGiveTheZarnDecks)
{
    for (const char* name : {"", "Nothing", "matrox", "ZARN", "audio hardware", "Internal Clip Player"})
        EXPECT_EQ(registry.FindDevice(name), &zarn) << '"' << name << '"';
}

// Two loaded plug-ins: "Rondel Vexo" serves a clip device, "Tarrow Cue"
// serves none.
class TwoPluginDevices : public devices::IPluginClipDevices
{
public:
    bool HasPlugin(const std::string& title) const override
    {
        return title == "Rondel Vexo" || title == "Tarrow Cue";
    }
    devices::CAllHardware* FindClipDevice(const std::string& title) const override
    {
        return title == "Rondel Vexo" ? device : nullptr;
    }
    std::vector<std::string> ClipDeviceTitles() const override { return {"Rondel Vexo"}; }
    devices::CAllHardware* device = nullptr;
};

TEST_F(DeviceRegistryTest, APluginTitleFindsThePluginsOwnDevice)
{
    FakeClipDevice pluginDevice;
    TwoPluginDevices plugins;
    plugins.device = &pluginDevice;
    ScopedService<devices::IPluginClipDevices> installed(&plugins);
    EXPECT_EQ(registry.FindDevice("Rondel Vexo"), &pluginDevice);
    EXPECT_EQ(registry.FindDevice("Tarrow Cue"), nullptr);
    EXPECT_EQ(registry.FindDevice("rondel vexo"), &zarn);
    // The fixed names come before the plug-ins.
    EXPECT_EQ(registry.FindDevice("Matrox"), &player);
}

TEST(DeviceNames, EmbeddedAudioTakesAnyBoardDigitButNeedsTheTrailingBlank)
{
    EXPECT_TRUE(devices::IsEmbeddedAudioDevice("1-SolvaneHD Embedded Audio "));
    EXPECT_TRUE(devices::IsEmbeddedAudioDevice("2-SolvaneHD Embedded Audio "));
    EXPECT_FALSE(devices::IsEmbeddedAudioDevice("2-SolvaneHD Embedded Audio"));
    EXPECT_FALSE(devices::IsEmbeddedAudioDevice("2-"));
    EXPECT_FALSE(devices::IsEmbeddedAudioDevice(""));
}

TEST(DeviceNames, TestsAreCaseSensitive)
{
    EXPECT_TRUE(devices::IsBoardPlayerDevice("Matrox"));
    EXPECT_FALSE(devices::IsBoardPlayerDevice("matrox"));
    EXPECT_FALSE(devices::IsZarnDevice("zarn"));
    EXPECT_FALSE(devices::IsAudioHardwareDevice("Audio Hardware "));
}

TEST(DeviceNames, ClipFlags)
{
    EXPECT_EQ(devices::MakeClipFlags(true, true, true), 7);
    EXPECT_EQ(devices::MakeClipFlags(false, false, true), 4);
    EXPECT_EQ(devices::MakeClipFlags(true, false, false), 2);
}

TEST(DeviceFrameRate, RoundsToWholeFramesAndMarksTwentyFive)
{
    FakeClipDevice device;
    EXPECT_EQ(device.UpdateFrameRate(), 30); // new device, no main frame
    EXPECT_FALSE(device.Is25Frames());
    device.SetRate(59.94f);
    EXPECT_EQ(device.UpdateFrameRate(), 60);
    device.SetRate(25.0f);
    EXPECT_EQ(device.UpdateFrameRate(), 25);
    EXPECT_TRUE(device.Is25Frames());
}

} // namespace
} // namespace orvia::test
