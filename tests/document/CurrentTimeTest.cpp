// The canvas's one current frame and the time views that follow it.

#include "document/CurrentTime.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/TimeView.h"
#include "platform/services/ServiceSlot.h"
#include "platform/prompt/PromptService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NotedTimeView : public orvia::ITimeView
{
public:
    void SetCurrentFrame(bool tracking, int32_t frame) override { sent.push_back({tracking, frame}); }
    void PostCurrentFrame(bool tracking, int32_t frame) override { posted.push_back({tracking, frame}); }
    void SetFrameRate(float rate) override { rates.push_back(rate); }
    bool HasWindow() const override { return window; }

    struct Frame
    {
        bool tracking;
        int32_t frame;
        bool operator==(const Frame&) const = default;
    };
    std::vector<Frame> sent;
    std::vector<Frame> posted;
    std::vector<float> rates;
    bool window = true;
};

class CurrentTimeTest : public ::testing::Test
{
protected:
    void SetUp() override { orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true); }
    CCurrentTime m_time;
    NotedTimeView m_sender;
    NotedTimeView m_other;
    NotedTimeView m_closed;
};

TEST_F(CurrentTimeTest, EveryOtherViewWithAWindowFollows)
{
    int32_t frame = -1;
    float rate = 0;
    m_closed.window = false;
    for (NotedTimeView* view : {&m_sender, &m_other, &m_closed})
        m_time.AddViewTimer(view, &frame, &rate);
    EXPECT_EQ(frame, 0);
    EXPECT_EQ(rate, CCurrentTime::kViewRateWithoutMainFrame);

    EXPECT_TRUE(m_time.SetAnimationLength(&m_sender, 120, true, nullptr));
    EXPECT_EQ(m_time.GetCurrentFrame(), 120);
    EXPECT_TRUE(m_sender.sent.empty());
    EXPECT_EQ(m_other.sent, (std::vector<NotedTimeView::Frame>{{true, 120}}));
    EXPECT_TRUE(m_closed.sent.empty());

    m_time.NotifyViewTimers(&m_other, 25.0f);
    EXPECT_EQ(m_sender.rates, (std::vector<float>{25.0f}));
    EXPECT_TRUE(m_other.rates.empty());

    m_time.RemoveViewTimer(&m_other);
    m_time.SetAnimationLength(nullptr, 7, false, nullptr);
    EXPECT_EQ(m_other.sent.size(), 1u) << "a removed view is told nothing";
    EXPECT_EQ(m_sender.sent, (std::vector<NotedTimeView::Frame>{{false, 7}}));
}

TEST_F(CurrentTimeTest, BeyondThirtyMinutesIsReportedStoredAndTheSenderSentBack)
{
    EXPECT_EQ(m_time.MaximumFrame(), 54000) << "29.97 frames per second count as 30";
    m_time.AddViewTimer(&m_sender, nullptr, nullptr);
    m_time.SetAnimationLength(nullptr, 100, false, nullptr);

    EXPECT_TRUE(m_time.SetAnimationLength(&m_sender, 54000, false, nullptr));
    EXPECT_FALSE(m_time.SetAnimationLength(&m_sender, 54001, true, nullptr));
    EXPECT_EQ(m_time.GetCurrentFrame(), 54001) << "stored nevertheless";
    EXPECT_EQ(m_sender.posted, (std::vector<NotedTimeView::Frame>{{true, 54000}}));
}

TEST_F(CurrentTimeTest, TheCanvasFlagTellsTheCanvasViewAlone)
{
    NotedTimeView canvas;
    m_time.AddViewTimer(&m_other, nullptr, nullptr);
    m_time.SetAnimationLength(nullptr, 30, false, &canvas);
    EXPECT_EQ(canvas.sent, (std::vector<NotedTimeView::Frame>{{false, 30}}));
    EXPECT_TRUE(m_other.sent.empty());
}

} // namespace

namespace {

// A main frame whose canvas runs at 25 frames a second, with an output at
// 50 while one is current.
class RatedMainFrame : public orvia::MessageFrameDefaults
{
public:
    CS GetCanvasCS() const override { return CS(720, 576, 1, 1, 0, 0, 25.0f); }
    bool GetOutputCS(CS* standard) const override
    {
        if (!output)
            return false;
        *standard = CS(1920, 1080, 1, 1, 0, 0, 50.0f);
        return true;
    }
    void ShowStatusText(const QString& text) override { status.push_back(text); }
    bool output = true;
    std::vector<QString> status;
};

TEST_F(CurrentTimeTest, TheMainFramesRatesAndTheTimeUpdatedLine)
{
    RatedMainFrame frame;
    orvia::ScopedService<orvia::IMessageFrame> service(&frame);
    EXPECT_FLOAT_EQ(m_time.GetFramesPerSecond(), 25.0f);
    EXPECT_EQ(m_time.MaximumFrame(), 45000);
    int32_t current = -1;
    float rate = 0.0f;
    m_time.AddViewTimer(&m_other, &current, &rate);
    EXPECT_FLOAT_EQ(rate, 50.0f) << "the current output's rate";
    frame.output = false;
    m_time.AddViewTimer(&m_other, &current, &rate);
    EXPECT_FLOAT_EQ(rate, 25.0f) << "the canvas's rate without an output";

    // 61 seconds and 5 frames at 25 frames a second.
    m_time.SetAnimationLength(&m_sender, 61 * 25 + 5, false, nullptr);
    ASSERT_EQ(frame.status.size(), 1u);
    EXPECT_EQ(frame.status[0], QStringLiteral("Time updated to 01:01:05"));
    m_time.SetAnimationLength(&m_sender, 61 * 25 + 5, false, nullptr);
    m_time.SetAnimationLength(&m_sender, 7, true, nullptr);
    EXPECT_EQ(frame.status.size(), 1u) << "the same frame again, and a tracked move, say nothing";
    m_time.SetAnimationLength(&m_sender, 12, false, nullptr);
    EXPECT_EQ(frame.status.back(), QStringLiteral("Time updated to 0:12"));
    m_time.RemoveViewTimer(&m_other);
}

TEST_F(CurrentTimeTest, WithoutAMainFrameViewsGetThirtyFramesASecond)
{
    int32_t current = -1;
    float rate = 0.0f;
    m_time.AddViewTimer(&m_other, &current, &rate);
    EXPECT_FLOAT_EQ(rate, 30.0f);
    EXPECT_FLOAT_EQ(m_time.GetFramesPerSecond(), 29.97f);
}

} // namespace
