// The status line of an output and the label of its message.

#include "output/playout/MessageLabel.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputPreferences.h"

#include <gtest/gtest.h>

namespace {

using orvia::MessageLabelOf;

TEST(MessageLabelTest, LabelsOfPaths)
{
    const struct
    {
        const char* path;
        bool keep;
        const char* label;
    } cases[] = {
        {"C:\\Messages\\0042.orv", false, "42"}, {"C:\\Messages\\0042.orv", true, "0042"},
        {"/msgs/0042.orv", false, "42"},         {"/msgs/0.orv", false, "0"},
        {"/msgs/00.orv", false, "0"},            {"/msgs/000.orv", false, "0"},
        {"/msgs/007.orv", false, "7"},           {"0042.orv", false, "0042.orv"},
        {"/a\\b/Score.orv.bak", false, "b/Score"}, {"/msgs/Score", false, "Score"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageLabelOf(QString::fromLatin1(c.path), c.keep), QString::fromLatin1(c.label)) << c.path;
    }
}

TEST(StatusLineTest, EveryChangeIsAnnouncedOnce)
{
    orvia::test::PlayEvents events;
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 1);
    fb.ShowStatus(QStringLiteral("Paused for Keypress"));
    fb.ShowStatus(QStringLiteral("Paused for Keypress"));
    fb.ShowStatus(QString());
    fb.ShowStatus(QStringLiteral("%s %n"));
    const auto statuses = events.Statuses();
    ASSERT_EQ(statuses.size(), 3u);
    EXPECT_EQ(statuses[0], std::make_pair(6, QStringLiteral("FB0 Paused for Keypress")));
    EXPECT_EQ(statuses[1], std::make_pair(6, QStringLiteral("FB0 Resumed")));
    EXPECT_EQ(statuses[2], std::make_pair(6, QStringLiteral("FB0 %s %n")));
    EXPECT_EQ(fb.GetStatusText(), QStringLiteral("%s %n"));
}

TEST(StatusLineTest, AnEmptyTextShowsWhatThePlayingSceneAsksFor)
{
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 1);
    orvia::CPlayItem* item = orvia::test::NewPlayItem();
    item->GetScene()->SetStatusText(QStringLiteral("Election night"));
    fb.GetOutputSceneManager()->AddScene(item, 0x2, true);
    fb.ShowStatus(QString());
    EXPECT_TRUE(fb.GetStatusText().isEmpty());
    item->SetPlayState(0x4, true);
    fb.ShowStatus(QString());
    EXPECT_EQ(fb.GetStatusText(), QStringLiteral("Election night"));
}

TEST(StatusLineTest, AStatusTextIsAskedForOnlyWhileASceneOnAirHasOne)
{
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 1);
    EXPECT_FALSE(fb.HasStatusText());
    orvia::CPlayItem* item = orvia::test::NewPlayItem();
    item->GetScene()->SetStatusText(QStringLiteral("Election night"));
    fb.GetOutputSceneManager()->AddScene(item, 0x2, true);
    EXPECT_FALSE(fb.HasStatusText());
    item->SetPlayState(0x4, true);
    EXPECT_TRUE(fb.HasStatusText());
}

TEST(StatusLineTest, ARunningOutputTakesTheFrameAsItsCue)
{
    const struct
    {
        bool running;
        bool cueWhenRunning;
        int32_t current;
        int32_t cue;
    } cases[] = {{true, true, 5, 40}, {true, false, 40, 7}, {false, true, 40, 7}, {false, false, 40, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.running << c.cueWhenRunning);
        orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 1);
        fb.SetCurrentFrame(5);
        fb.SetCueFrame(7);
        fb.SetRunning(c.running);
        fb.SetCurrentFrameOrCue(40, c.cueWhenRunning);
        EXPECT_EQ(fb.GetCurrentFrame(), c.current);
        EXPECT_EQ(fb.GetCueFrame(), c.cue);
        fb.SetRunning(false);
    }
}

TEST(StatusLineTest, TheActiveItemIsTheSelectedManagersOwn)
{
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 1);
    EXPECT_EQ(fb.GetActiveItem(), nullptr);
    orvia::CPlayItem* onCanvas = orvia::test::NewPlayItem();
    orvia::CPlayItem* onAir = orvia::test::NewPlayItem();
    ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(onCanvas, 0x200, true), 0);
    ASSERT_GE(fb.GetOutputSceneManager()->AddScene(onAir, 0x2, true), 0);
    EXPECT_EQ(fb.GetActiveItem(), fb.GetCanvasSceneManager()->GetActiveItem());
    EXPECT_EQ(fb.GetActiveItem(), onCanvas);
    // The output's active message is the one a play made active: none yet.
    fb.SetOutputSelected(true);
    EXPECT_EQ(fb.GetActiveItem(), nullptr);
    fb.GetOutputSceneManager()->SetActiveItem(onAir);
    EXPECT_EQ(fb.GetActiveItem(), onAir);
    fb.SetOutputSelected(false);
    EXPECT_EQ(fb.GetActiveItem(), onCanvas);
}

TEST(StatusLineTest, MessageLabelOfTheCanvasItem)
{
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 1);
    EXPECT_TRUE(fb.GetMessageLabel().isEmpty());
    orvia::CPlayItem* item = orvia::test::NewPlayItem(QStringLiteral("/msgs/0042.orv"));
    ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
    EXPECT_EQ(fb.GetMessageLabel(), QStringLiteral("42"));
}

// What crawls, type-ons and timers read of the output's time: an interlaced
// output draws fields, and the rate is the output's own (a 25 or 50 frame
// output no longer counts at the 29.97 fallback).
TEST(OutputTimingTest, FieldsAndRateAreTheOutputsOwn)
{
    const struct
    {
        uint32_t standard;
        orvia::FrameRate rate;
        bool fields;
        double framesPerSecond;
    } cases[] = {
        {orvia::test::kStandard1080i, {25, 1}, true, 25.0},
        {orvia::test::kStandard720p, {50, 1}, false, 50.0},
        {orvia::test::kStandard720p, {60000, 1001}, false, 60000.0 / 1001.0},
    };
    for (const auto& c : cases) {
        orvia::test::TimedOutput fb(c.standard, c.rate, 1);
        const orvia::ISceneOutput& output = fb;
        EXPECT_EQ(output.UsesFields(), c.fields) << c.standard;
        EXPECT_NEAR(output.GetViewFrameRate(), c.framesPerSecond, 1e-3) << c.standard;
    }
}

} // namespace
