// The clip devices' neutral answers: a device that knows only its clip's
// duration gets a trim-out from it; clip records and the timeline are not
// offered; port texts without board names split into 99, 99.

#include "FakeClipDevice.h"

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

} // namespace
} // namespace orvia::test
