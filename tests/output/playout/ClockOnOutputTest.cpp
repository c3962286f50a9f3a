// A 60-second count-down played on the simulated output at 1080i59.94: the
// output's play loop renders the message field by field (two fields a frame
// at 30000/1001 frames a second), the timer counts the fields its output
// shows, and each second is on air for exactly the fields its time covers.

#include "output/playout/PlayoutTestSupport.h"

#include "gl/GLSelect.h"
#include "objects2d/clocks/ClockTimer.h"
#include "objects2d/clocks/ClockTimerAction.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <vector>

namespace {

using orvia::test::kStandard1080i;

constexpr int32_t kCountedFrames = 1850;  // 3,700 fields: past the end

// A down timer on air from the first frame that starts at frame kStartFrame
// (as an event of the message would start it) and notes the text it shows
// for each field from then on.
constexpr int32_t kStartFrame = 10;

class NotingTimer : public CClockTimer
{
public:
    NotingTimer() : CClockTimer(CWindow2D::kTimerDown) {}
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        if (!m_started && frame && *frame >= kStartFrame) {
            DoAction(orvia::CClockTimerAction::kStart, 0.0);
            m_started = true;
        }
        CClockTimer::Render(state, frame, field);
        if (!m_started)
            return;
        std::lock_guard lock(m_lock);
        m_texts.push_back(GetLastText());
    }
    std::vector<QString> Texts()
    {
        std::lock_guard lock(m_lock);
        return m_texts;
    }

private:
    bool m_started = false;
    std::mutex m_lock;  // guards m_texts
    std::vector<QString> m_texts;
};

// The shown second after `fields` fields at 60000/1001 fields a second, in
// exact integers (the first field shows the start value itself).
int64_t SecondAfter(int64_t fields)
{
    if (fields == 0)
        return 60;
    const int64_t remaining = 60 * 60000 - fields * 1001;  // in 1/60000 s
    return remaining <= 0 ? 0 : remaining / 60000;
}

// The output of the test: the simulated back end (fast), whose messages
// end kCountedFrames frames after the timer starts.
class CountDownOutput : public orvia::CSimulatedFrameBuffer
{
public:
    CountDownOutput() : CSimulatedFrameBuffer(nullptr, kStandard1080i, {30000, 1001}, true) {}
    ~CountDownOutput() override { StopPlayThreads(); }
    bool RenderItem(orvia::CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        CFrameBuffer::RenderItem(item, frame, field, firstPass);
        return item.GetOutputFrame() >= kStartFrame + kCountedFrames - 1;
    }
};

TEST(ClockOnOutput, ACountDownAtFiftyNineNinetyFourShowsEachSecondForItsFields)
{
    orvia::test::RecordingGL gl;
    gl.SetRecording(false);
    orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    {
        CountDownOutput output;
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        item->GetScene()->SetDefaultFrameBuffer(&output);
        auto* timer = new NotingTimer();
        auto* node = new CNode(timer, item->GetScene(), true);
        node->SetName(QStringLiteral("Countdown"));
        ASSERT_GE(item->GetScene()->AddLink(node, nullptr, -1, true), 0);
        // The timer is in the message for the whole play.
        ASSERT_TRUE(node->FindTransformation(QStringLiteral("Default"))
                        ->Resize(static_cast<float>(kStartFrame + kCountedFrames - 1), false, true));
        ASSERT_EQ(timer->SetFormat("ss"), 0);
        ASSERT_EQ(timer->SetStartValue("60"), 0);
        timer->Reset();
        timer->Show(true);

        ASSERT_GE(output.GetOutputSceneManager()->AddScene(item, 0x6000, false), 0);
        ASSERT_TRUE(output.GetOutputSceneManager()->StartOutput());
        ASSERT_TRUE(output.GetOutputSceneManager()->FinishPlay(60000));
        EXPECT_EQ(output.GetRecord().fields, 2 * (kStartFrame + kCountedFrames));

        const std::vector<QString> texts = timer->Texts();
        ASSERT_EQ(texts.size(), static_cast<size_t>(2 * kCountedFrames));
        std::map<QString, int64_t> shown;
        std::map<QString, int64_t> expected;
        for (size_t field = 0; field < texts.size(); ++field) {
            ++shown[texts[field]];
            ++expected[QStringLiteral("%1").arg(SecondAfter(static_cast<int64_t>(field)), 2)];
        }
        EXPECT_EQ(shown, expected);
        EXPECT_FALSE(timer->IsRunning()) << "stopped on the field that reached 0";
        for (int second = 1; second < 60; ++second)
            EXPECT_GE(shown[QStringLiteral("%1").arg(second, 2)], 59) << second;
        item->GetScene()->SetDefaultFrameBuffer(nullptr);
    }
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace
