// The HD board's embedded audio over a simulated HD board: load, play and
// stop reach the board's driver for the port's HD output, the playing flag
// follows them, and without a board every call fails; the numbered list
// lines give their port.

#include "devices/audio/AudioHardwareSolvaneHD.h"

#include "devices/DeviceNames.h"
#include "output/hdboard/FrameBufferSolvaneHD.h"
#include "output/hdboard/HdBoardClock.h"
#include "support/SimHdBoards.h"

#include <QString>

#include <memory>

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using devices::CAudioHardwareSolvaneHD;

// Opening a board waits for it to settle: this clock moves on at once.
class EmbeddedAudioClock : public IHdBoardClock
{
public:
    void Sleep(int32_t milliseconds) override { now += milliseconds; }
    int64_t NowMs() const override { return now; }
    int64_t now = 0;
};

class EmbeddedAudioDeviceTest : public ::testing::Test
{
protected:
    EmbeddedAudioDeviceTest() : sim(1)
    {
        board = std::make_unique<CFrameBufferSolvaneHD>(nullptr, 2);
        SimHdBoards::Set("boards", 1);
        board->SetClock(std::make_shared<EmbeddedAudioClock>());
        opened = board->Open(1, 0, 0);
        SimHdBoards::ClearRecord();
    }

    // The first HD output is the board; there is no second.
    CAudioHardwareSolvaneHD device{nullptr, [this](int32_t index) { return index == 0 ? board.get() : nullptr; }};
    SimHdBoards sim;
    std::unique_ptr<CFrameBufferSolvaneHD> board;
    bool opened = false;
};

TEST_F(EmbeddedAudioDeviceTest, LoadPlayAndStopGoToTheBoardsDriver)
{
    ASSERT_TRUE(opened);
    EXPECT_TRUE(device.Connected(1));
    EXPECT_TRUE(device.IsEmbeddedAudio());
    EXPECT_TRUE(device.IsAudioDevice());
    ASSERT_TRUE(device.Load(1, "/clips/voice.wav", 2, 0, 0, 0, 0, 0));
    EXPECT_FALSE(device.IsPlaying());
    ASSERT_TRUE(device.Play(1, -1, -1, 0, false));
    EXPECT_TRUE(device.IsPlaying());
    ASSERT_TRUE(device.Stop(1));
    EXPECT_FALSE(device.IsPlaying());
    EXPECT_EQ(SimHdBoards::Lines(), (std::vector<std::string>{"LoadAudioFile(0, /clips/voice.wav)",
                                                              "PlayAudioFile(0)", "StopPlayAudioFile(0)"}));
}

TEST_F(EmbeddedAudioDeviceTest, PortZeroAndOneAreTheFirstOutputAndALaterPortNeedsItsOwn)
{
    ASSERT_TRUE(opened);
    EXPECT_TRUE(device.Load(0, "/clips/a.wav", 2, 0, 0, 0, 0, 0));
    EXPECT_TRUE(device.Play(0, -1, -1, 0, false));
    // Port 2 is the second HD output, which is not there.
    EXPECT_FALSE(device.Load(2, "/clips/a.wav", 2, 0, 0, 0, 0, 0));
    EXPECT_FALSE(device.Stop(2));
    EXPECT_TRUE(device.IsPlaying()) << "a failed stop leaves the first output playing";
    EXPECT_EQ(SimHdBoards::LinesStartingWith("LoadAudioFile").size(), 1u);
}

TEST_F(EmbeddedAudioDeviceTest, WithoutAnOpenBoardOrAFileNothingReachesTheDriver)
{
    CAudioHardwareSolvaneHD none(nullptr, [](int32_t) { return nullptr; });
    EXPECT_FALSE(none.Load(1, "/clips/a.wav", 2, 0, 0, 0, 0, 0));
    EXPECT_FALSE(none.Play(1, -1, -1, 0, false));
    EXPECT_FALSE(none.Stop(1));
    EXPECT_TRUE(none.Connected(1));
    EXPECT_FALSE(device.Load(1, "", 2, 0, 0, 0, 0, 0));
    CFrameBufferSolvaneHD closed(nullptr, 2);
    CAudioHardwareSolvaneHD unopened(nullptr, [&closed](int32_t) { return &closed; });
    EXPECT_FALSE(unopened.Play(1, -1, -1, 0, false));
    EXPECT_TRUE(SimHdBoards::Lines().empty());
}

TEST_F(EmbeddedAudioDeviceTest, AListLineGivesTheNumberItStartsWith)
{
    EXPECT_EQ(device.PortOfLabel(QString::fromLatin1(devices::kEmbeddedAudioDeviceName)), 1);
    EXPECT_EQ(device.PortOfLabel(QStringLiteral("2-SolvaneHD Embedded Audio ")), 2);
    EXPECT_EQ(device.PortOfLabel(QStringLiteral("12-SolvaneHD Embedded Audio ")), 12);
    EXPECT_EQ(device.PortOfLabel(QStringLiteral("SolvaneHD Embedded Audio ")), -1);
}

} // namespace
} // namespace orvia::test
