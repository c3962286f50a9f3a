// The delay and loop dialog over a scene: the questions it asks in their
// order and words, the delays and counts its OK writes, and Cancel keeping
// what was written before it.

#include "ui/DelayLoopChangeDlg.h"

#include "events/EventPrimitive.h"
#include "platform/prompt/PromptRequest.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/controls/TimeCode.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

namespace attr = orvia::attr;

// One question's answer: reads the dialog, enters a value, and says
// whether OK (true) or Cancel (false) is pressed.
using Answer = std::function<bool(CDelayLoopChangeDlg&)>;

class DelayLoopChangeDlgTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::test::WidgetApplication();
    }
    void TearDown() override
    {
        m_scene.reset();
        SceneTest::TearDown();
    }
    CNode* AddNode(CPrimitive* primitive, int32_t last = 99)
    {
        auto* node = new CNode(primitive, m_scene.get(), true);
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        node->GetActiveTransformation()->Resize(static_cast<float>(last), false, true);
        return node;
    }
    CNode* AddEvents() { return AddNode(new CEventPrimitive); }
    CNode* AddTextWindow()
    {
        auto* primitive = new orvia::test::TestPrimitive;
        primitive->SetMask(orvia::ptype::kMaskTextWindow);
        return AddNode(primitive);
    }
    static void KeyLoop(CNode* node, int32_t start, int32_t end, double iterations)
    {
        ASSERT_TRUE(node->SetKeyFrame(attr::LoopEnabled, end, 1.0, 2, 1, nullptr, true));
        ASSERT_TRUE(node->SetKeyFrame(attr::LoopFrames, end, end - start, 2, 1, nullptr, true));
        ASSERT_TRUE(node->SetKeyFrame(attr::LoopIterations, end, iterations, 2, 1, nullptr, true));
    }
    static void ExpectPause(CNode* node, int32_t frame, int32_t type, int32_t timeout)
    {
        int32_t enabled = 0;
        int32_t t = 0;
        int32_t c = 0;
        ASSERT_TRUE(node->GetPauseInfo(frame, &enabled, &t, &c)) << "frame " << frame;
        EXPECT_EQ(t, type) << "frame " << frame;
        EXPECT_EQ(c, timeout) << "frame " << frame;
    }
    // Runs the dialog with both checks (or those given), answering its
    // questions in turn; the messages asked are kept.
    int32_t Run(std::vector<Answer> answers, uint32_t checks = CDelayLoopChangeDlg::kCheckLoops |
                                                                CDelayLoopChangeDlg::kCheckPauses)
    {
        CDelayLoopChangeDlg dialog;
        dialog.SetCheck(CDelayLoopChangeDlg::kCheckLoops, checks & CDelayLoopChangeDlg::kCheckLoops);
        dialog.SetCheck(CDelayLoopChangeDlg::kCheckPauses, checks & CDelayLoopChangeDlg::kCheckPauses);
        dialog.SetScene(m_scene.get());
        dialog.SetFrameRate(30.0);
        // A timer of the dialog's own answers each question once it is up;
        // it goes with the dialog.
        std::size_t next = 0;
        QString shown;
        auto* answering = new QTimer(&dialog);
        answering->setInterval(0);
        QObject::connect(answering, &QTimer::timeout, &dialog, [&] {
            if (QApplication::activeModalWidget() != &dialog || dialog.MessageText() == shown)
                return;
            shown = dialog.MessageText();
            asked.push_back(shown);
            if (next < answers.size() && answers[next++](dialog))
                dialog.accept();
            else
                dialog.reject();
        });
        answering->start();
        return dialog.DoModal();
    }
    static Answer Delay(int32_t frames)
    {
        return [frames](CDelayLoopChangeDlg& dialog) {
            EXPECT_EQ(dialog.CurrentMode(), CDelayLoopChangeDlg::Mode::Pause);
            EXPECT_EQ(dialog.InputLabel(), QStringLiteral("Pause Delay:"));
            dialog.DelayControl()->SetFrames(frames);
            return true;
        };
    }
    static Answer Iterations(double count)
    {
        return [count](CDelayLoopChangeDlg& dialog) {
            EXPECT_EQ(dialog.CurrentMode(), CDelayLoopChangeDlg::Mode::Loop);
            EXPECT_EQ(dialog.InputLabel(), QStringLiteral("Iterations:"));
            EXPECT_TRUE(dialog.IterationsControl()->isVisible());
            dialog.IterationsControl()->SetValue(count);
            return true;
        };
    }
    static Answer Cancel()
    {
        return [](CDelayLoopChangeDlg&) { return false; };
    }

    std::unique_ptr<CSceneGraph> m_scene = std::make_unique<CSceneGraph>(false);
    std::vector<QString> asked;
};

TEST_F(DelayLoopChangeDlgTest, PausesAreAskedKeyBeforeGpiAndBecomeDelays)
{
    CNode* events = AddEvents();
    ASSERT_TRUE(events->SetPause(75, 1, 1, 0));
    ASSERT_TRUE(events->SetPause(3, 1, 3, 0));
    EXPECT_EQ(Run({Delay(60), Delay(12)}), orvia::IDOK);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], QStringLiteral("There is a pause for key press at  2:15\nPlease specify a delay."));
    EXPECT_EQ(asked[1], QStringLiteral("There is a pause for GPI at  0:03\nPlease specify a delay."));
    ExpectPause(events, 75, 2, 60);
    ExpectPause(events, 3, 2, 12);
}

TEST_F(DelayLoopChangeDlgTest, ATextWindowsStartPauseIsPassedOverThenGivenTheSameDelay)
{
    CNode* window = AddTextWindow();
    const int32_t start = window->GetStartFrame();
    ASSERT_TRUE(window->SetPause(start, 1, 1, 0));
    ASSERT_TRUE(window->SetPause(40, 1, 1, 0));
    EXPECT_EQ(Run({Delay(15)}), orvia::IDOK);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("There is a pause for key press at  1:10\nPlease specify a delay."));
    ExpectPause(window, 40, 2, 15);
    ExpectPause(window, start, 2, 15);
}

TEST_F(DelayLoopChangeDlgTest, AnEndlessLoopIsAskedOnceAndKeyedWithItsCount)
{
    CNode* events = AddEvents();
    KeyLoop(events, 20, 45, HUGE_VAL);
    EXPECT_EQ(Run({Iterations(3)}), orvia::IDOK);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("There is an infinite loop starting at 0:20\nand ending at frame 1:15.  "
                                       "Please specify\nan actual number of iterations."));
    double value = 0;
    ASSERT_TRUE(events->GetKey(attr::LoopIterations, 45, &value, nullptr, nullptr));
    EXPECT_EQ(value, 3.0);
}

TEST_F(DelayLoopChangeDlgTest, EachCheckAsksOnlyItsOwnKind)
{
    CNode* events = AddEvents();
    KeyLoop(events, 20, 45, HUGE_VAL);
    ASSERT_TRUE(events->SetPause(60, 1, 1, 0));
    EXPECT_EQ(Run({Delay(5)}, CDelayLoopChangeDlg::kCheckPauses), orvia::IDOK);
    EXPECT_EQ(asked.size(), 1u);
    asked.clear();
    ASSERT_TRUE(events->SetPause(70, 1, 3, 0));
    EXPECT_EQ(Run({Iterations(0)}, CDelayLoopChangeDlg::kCheckLoops), orvia::IDOK);
    EXPECT_EQ(asked.size(), 1u);
    double value = -1;
    ASSERT_TRUE(events->GetKey(attr::LoopIterations, 45, &value, nullptr, nullptr));
    EXPECT_EQ(value, 0.0) << "0 iterations is a count";
    ExpectPause(events, 70, 3, 0);
}

TEST_F(DelayLoopChangeDlgTest, CancelKeepsTheAnswersBeforeIt)
{
    CNode* events = AddEvents();
    ASSERT_TRUE(events->SetPause(30, 1, 1, 0));
    ASSERT_TRUE(events->SetPause(60, 1, 1, 0));
    EXPECT_EQ(Run({Delay(9), Cancel()}), orvia::IDCANCEL);
    ExpectPause(events, 30, 2, 9);
    ExpectPause(events, 60, 1, 0);
}

TEST_F(DelayLoopChangeDlgTest, NothingToAskOrNoSceneClosesWithoutAWindow)
{
    AddEvents();
    EXPECT_EQ(Run({}), orvia::IDOK);
    EXPECT_TRUE(asked.empty());
    CDelayLoopChangeDlg dialog;
    dialog.SetCheck(CDelayLoopChangeDlg::kCheckPauses, true);
    EXPECT_EQ(dialog.DoModal(), orvia::IDOK);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
