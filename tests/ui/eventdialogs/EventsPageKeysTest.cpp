// The "Events" page of the properties window writes its loop and pause into
// the keys of the chosen events node, and shows the keys again when the
// node or the current frame changes; the loop is what playout finds there.
// "Modify Pause" edits the pause in the pause options dialog, which an
// operator stands in for here.

#include "ui/eventdialogs/LoopPropPage.h"

#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/controls/TimeCode.h"
#include "ui/ports/PauseDialog.h"

#include "../EditorTestSupport.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "events/EventPrimitive.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "document/undo/UndoList.h"
#include "scene/animation/AttributeIds.h"
#include "scene/control/LoopSpan.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include "support/AnsweringPresenter.h"
#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace events_page_keys_test {

namespace attr = orvia::attr;

const CS kCanvas(640, 360, 1, 1, 0, 0, 25.0f);

class EventsPageKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        CEventPrimitive::RegisterType();
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kCanvas);
        m_window = std::make_unique<CPropertiesWindow>(&m_editor->Document());
        m_page = dynamic_cast<CLoopPropPage*>(m_window->Sheet()->FindPage(QStringLiteral("Events")));
        ASSERT_NE(m_page, nullptr);
        m_page->NewButton()->click();
        m_node = Scene().GetNextNode(nullptr);
        while (m_node && m_node->GetName() != "Events")
            m_node = Scene().GetNextNode(m_node);
        ASSERT_NE(m_node, nullptr);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
        m_window.reset();
        m_editor.reset();
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::Events, nullptr);
    }
    CSceneGraph& Scene() { return *m_editor->Document().GetCurrentScene(); }
    void GoTo(int32_t frame) { m_time.SetAnimationLength(nullptr, frame, false, nullptr); }
    void Choose() { m_page->NodeList()->setCurrentRow(0); }
    // The key of the attribute at exactly the frame, NaN without one.
    double Key(int32_t attribute, int32_t frame)
    {
        double value = 0.0;
        return m_node->GetKey(attribute, frame, &value, nullptr, nullptr) ? value : std::nan("");
    }

    // Every prompt answered with `answer`; the texts shown are kept.
    std::shared_ptr<orvia::test::AnsweringPresenter> Answer(int32_t answer)
    {
        auto answers = std::make_shared<orvia::test::AnsweringPresenter>(answer);
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(answers);
        return answers;
    }
    void KeyLoop(int32_t start, int32_t end, double iterations)
    {
        ASSERT_TRUE(m_node->SetKeyFrame(attr::LoopEnabled, end, 1.0, 2, 1, nullptr, true));
        ASSERT_TRUE(m_node->SetKeyFrame(attr::LoopFrames, end, end - start, 2, 1, nullptr, true));
        ASSERT_TRUE(m_node->SetKeyFrame(attr::LoopIterations, end, iterations, 2, 1, nullptr, true));
    }
    int UndoSteps() { return m_editor->Document().GetUndoList().Count(); }

    CCurrentTime m_time;
    orvia::ScopedService<CCurrentTime> m_timeService{&m_time};
    orvia::test::ListTransformEventsScope m_transitions;
    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<CPropertiesWindow> m_window;
    CLoopPropPage* m_page = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(EventsPageKeysTest, TheLoopIsKeyedAtItsEndAndPlayoutFindsIt)
{
    GoTo(40);
    m_page->LoopsEnabledBox()->click();
    EXPECT_TRUE(std::isnan(Key(attr::LoopEnabled, 40))) << "no node chosen: nothing written";
    m_page->LoopsEnabledBox()->click();

    Choose();
    EXPECT_EQ(m_page->Values().endFrame, 40) << "a new loop ends at the current frame";
    m_page->LoopsEnabledBox()->click();
    EXPECT_TRUE(std::isnan(Key(attr::LoopEnabled, 40))) << "a loop from 40 to 40 is refused";
    EXPECT_FALSE(m_page->LoopsEnabledBox()->isChecked()) << "the page shows the keys again";
    m_page->StartFrameField()->SetFrames(10);
    m_page->LoopsEnabledBox()->click();
    EXPECT_EQ(Key(attr::LoopEnabled, 40), 1.0);
    EXPECT_EQ(Key(attr::LoopFrames, 40), 30.0);
    m_page->IterationsSpin()->setValue(3);
    EXPECT_EQ(Key(attr::LoopIterations, 40), 3.0);
    EXPECT_TRUE(m_editor->Document().IsModified());

    auto* events = dynamic_cast<CEventPrimitive*>(m_node->GetPrimitive());
    std::unique_ptr<LoopSpan> loop = events->GetLoopAt(25);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->enabled);
    EXPECT_EQ(loop->start, 10);
    EXPECT_EQ(loop->end, 40);
    EXPECT_EQ(loop->iterations, 3.0);

    m_page->EndlessBox()->click();
    EXPECT_EQ(Key(attr::LoopIterations, 40), std::numeric_limits<double>::infinity()) << "endless";
    m_page->EndFrameField()->SetFrames(50);
    EXPECT_TRUE(std::isnan(Key(attr::LoopEnabled, 40))) << "the old end's keys went";
    EXPECT_TRUE(std::isnan(Key(attr::LoopFrames, 40)));
    EXPECT_EQ(Key(attr::LoopEnabled, 50), 1.0);
    EXPECT_EQ(Key(attr::LoopFrames, 50), 40.0);
    EXPECT_EQ(Key(attr::LoopIterations, 50), std::numeric_limits<double>::infinity());
    loop = events->GetLoopAt(45);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->start, 10);
    EXPECT_EQ(loop->end, 50);

    m_page->LoopsEnabledBox()->click();
    EXPECT_EQ(Key(attr::LoopEnabled, 50), 0.0) << "switched off, the loop keeps its range";
}

TEST_F(EventsPageKeysTest, ALoopWhoseStartIsNotBeforeItsEndIsRefused)
{
    auto answers = Answer(orvia::IDOK);
    GoTo(10);
    Choose();
    const int before = UndoSteps();
    m_page->LoopsEnabledBox()->click();
    EXPECT_EQ(answers->texts, QStringList{QStringLiteral("Starting time of loop must be less than ending time!")});
    EXPECT_TRUE(std::isnan(Key(attr::LoopEnabled, 10)));
    EXPECT_EQ(UndoSteps(), before) << "nothing to undo";
}

TEST_F(EventsPageKeysTest, AnOverlappingLoopIsOverwrittenOnYesInTwoUndoSteps)
{
    KeyLoop(30, 60, 2.0);
    auto answers = Answer(orvia::IDYES);
    GoTo(20);
    Choose();
    m_page->EndFrameField()->SetFrames(40);
    const int before = UndoSteps();
    m_page->LoopsEnabledBox()->click();
    ASSERT_EQ(answers->texts.size(), 1) << "asked once";
    EXPECT_EQ(answers->texts[0], QStringLiteral("This loop conflicts with an existing loop\nthat starts at frame 30 "
                                                "and ends at frame 60\n\nOverwrite these loop settings?"));
    for (const int32_t id : {attr::LoopEnabled, attr::LoopFrames, attr::LoopIterations}) {
        EXPECT_TRUE(std::isnan(Key(id, 60))) << id;
    }
    EXPECT_EQ(Key(attr::LoopEnabled, 40), 1.0);
    EXPECT_EQ(Key(attr::LoopFrames, 40), 20.0);
    EXPECT_EQ(UndoSteps(), before + 2);

    answers->texts.clear();
    m_page->IterationsSpin()->setValue(5);
    EXPECT_TRUE(answers->texts.isEmpty()) << "the loop does not conflict with itself";
    EXPECT_EQ(Key(attr::LoopIterations, 40), 5.0);
}

TEST_F(EventsPageKeysTest, NoKeepsBothLoopsAsTheyWere)
{
    KeyLoop(30, 60, 2.0);
    auto answers = Answer(orvia::IDNO);
    GoTo(20);
    Choose();
    m_page->EndFrameField()->SetFrames(40);
    m_page->LoopsEnabledBox()->click();
    EXPECT_EQ(answers->texts.size(), 1);
    EXPECT_EQ(Key(attr::LoopEnabled, 60), 1.0);
    EXPECT_TRUE(std::isnan(Key(attr::LoopEnabled, 40)));
    EXPECT_FALSE(m_page->LoopsEnabledBox()->isChecked());
}

TEST_F(EventsPageKeysTest, ALoopBeyondTheEventsNodeExtendsItAndEndlessReadsBack)
{
    const int32_t end = m_node->GetEndFrame() + 100;
    GoTo(end);
    Choose();
    m_page->StartFrameField()->SetFrames(end - 10);
    m_page->EndlessBox()->click();
    m_page->LoopsEnabledBox()->click();
    EXPECT_GE(m_node->GetEndFrame(), end) << "the events node covers the loop";
    EXPECT_EQ(Key(attr::LoopEnabled, end), 1.0);
    const double iterations = Key(attr::LoopIterations, end);
    EXPECT_TRUE(std::isinf(iterations) && iterations > 0) << "endless keys +infinity, got " << iterations;
    GoTo(end - 20);
    EXPECT_FALSE(m_page->EndlessBox()->isChecked());
    GoTo(end - 5);
    EXPECT_TRUE(m_page->EndlessBox()->isChecked()) << "read back endless";
    // A loop stored by an earlier version with the largest double is endless too.
    ASSERT_TRUE(m_node->SetKeyFrame(attr::LoopIterations, end, std::numeric_limits<double>::max(), 2, 1, nullptr, true));
    GoTo(end - 20);
    GoTo(end - 5);
    EXPECT_TRUE(m_page->EndlessBox()->isChecked()) << "the largest double reads endless";
}

TEST_F(EventsPageKeysTest, APauseIsOneUndoStep)
{
    GoTo(12);
    Choose();
    const int before = UndoSteps();
    m_page->PauseEnabledBox()->click();
    EXPECT_EQ(Key(attr::PauseEnabled, 12), 5.0);
    EXPECT_EQ(UndoSteps(), before + 1);
}

TEST_F(EventsPageKeysTest, ThePageShowsTheKeysOfTheNodeAndFrame)
{
    ASSERT_TRUE(m_node->SetKeyFrame(attr::LoopEnabled, 60, 1.0, 2, 1, nullptr, true));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::LoopFrames, 60, 20.0, 2, 1, nullptr, true));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::LoopIterations, 60, 7.0, 2, 1, nullptr, true));
    ASSERT_TRUE(m_node->SetPause(45, 5, 3, 2));
    GoTo(45);
    Choose();
    EXPECT_TRUE(m_page->Values().loopsEnabled) << "frame 45 lies in the loop 40 to 60";
    EXPECT_EQ(m_page->Values().startFrame, 40);
    EXPECT_EQ(m_page->Values().endFrame, 60);
    EXPECT_EQ(m_page->IterationsSpin()->value(), 7);
    EXPECT_TRUE(m_page->PauseEnabledBox()->isChecked());
    EXPECT_EQ(m_page->Values().pauseType, 3);
    EXPECT_EQ(m_page->Values().pauseGpi, 2) << "a GPI pause's parameter is its GPI";

    GoTo(30);
    EXPECT_FALSE(m_page->LoopsEnabledBox()->isChecked()) << "no loop covers frame 30";
    EXPECT_EQ(m_page->Values().endFrame, 30);
    EXPECT_FALSE(m_page->PauseEnabledBox()->isChecked()) << "the pause is the key at its frame only";
    m_page->IterationsSpin()->setValue(4);
    EXPECT_TRUE(std::isnan(Key(attr::LoopIterations, 30))) << "a loop that is off and has no keys stays unwritten";
}

TEST_F(EventsPageKeysTest, ThePauseSwitchWritesThePauseKeysAtTheCurrentFrame)
{
    GoTo(12);
    Choose();
    ASSERT_FALSE(m_page->PauseEnabledBox()->isChecked());
    m_page->PauseEnabledBox()->click();
    EXPECT_EQ(Key(attr::PauseEnabled, 12), 5.0);
    EXPECT_EQ(Key(attr::PauseType, 12), 1.0);
    int32_t enabled = 0;
    ASSERT_TRUE(m_node->GetPauseInfo(12, &enabled, nullptr, nullptr));
    EXPECT_EQ(enabled, 5) << "what the pause check of a play reads";

    GoTo(20);
    EXPECT_FALSE(m_page->PauseEnabledBox()->isChecked());
    GoTo(12);
    EXPECT_TRUE(m_page->PauseEnabledBox()->isChecked());
    m_page->PauseEnabledBox()->click();
    EXPECT_EQ(Key(attr::PauseEnabled, 12), 0.0);
}

// The pause options dialog as an operator answers it: what it was opened
// with is noted, and OK gives the scripted choice (none: Cancel).
class ScriptedPauseDialog : public orvia::ui::IPauseDialog
{
public:
    bool Edit(QWidget*, orvia::ui::PauseOptions& options) override
    {
        opened = options;
        if (!choice)
            return false;
        options = *choice;
        return true;
    }
    QString PauseText(int32_t place, int32_t release, int32_t parameter, float frameRate) const override
    {
        return QStringLiteral("%1/%2/%3/%4").arg(place).arg(release).arg(parameter).arg(frameRate);
    }

    std::optional<orvia::ui::PauseOptions> opened;
    std::optional<orvia::ui::PauseOptions> choice;
};

TEST_F(EventsPageKeysTest, ModifyPauseKeysWhatThePauseDialogChoseAndShowsItsWords)
{
    ScriptedPauseDialog dialog;
    orvia::ScopedService<orvia::ui::IPauseDialog> installed{&dialog};
    m_page->SetFrameRate(50.0f);
    GoTo(12);
    Choose();
    EXPECT_FALSE(m_page->ModifyPauseButton()->isEnabled()) << "no pause at frame 12 yet";
    EXPECT_EQ(m_page->PauseDescription()->text(), QStringLiteral("0/-1/0/50")) << "a pause switched off";
    m_page->PauseEnabledBox()->click();
    ASSERT_TRUE(m_page->ModifyPauseButton()->isEnabled());
    EXPECT_EQ(m_page->PauseDescription()->text(), QStringLiteral("5/1/0/50"));

    struct Case
    {
        const char* what;
        int32_t place;
        int32_t release;
        int32_t parameter;
        int32_t gpi;
        double timeoutKey; // the PauseTimeout key written
        int32_t openedParameter; // what the next opening is given
    };
    const Case cases[] = {
        {"a time-out on the way in", 1, 2, 90, -1, 90.0, 90},
        {"a GPI: time-out and GPI take the pin", 5, 3, 0, 4, 4.0, 4},
        {"a keystroke keeps the time-out", 5, 1, 0, -1, 4.0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orvia::ui::PauseOptions choice;
        choice.place = c.place;
        choice.release = c.release;
        choice.parameter = c.parameter;
        choice.gpi = c.gpi;
        choice.text = QString::fromLatin1(c.what);
        dialog.choice = choice;
        m_page->ModifyPauseButton()->click();
        EXPECT_EQ(Key(attr::PauseEnabled, 12), c.place);
        EXPECT_EQ(Key(attr::PauseType, 12), c.release);
        EXPECT_EQ(Key(attr::PauseTimeout, 12), c.timeoutKey);
        EXPECT_EQ(m_page->PauseDescription()->text(), QString::fromLatin1(c.what)) << "the dialog's own words";
        EXPECT_TRUE(m_page->PauseEnabledBox()->isChecked());
        // The next opening starts from what was keyed.
        dialog.choice.reset();
        m_page->ModifyPauseButton()->click();
        ASSERT_TRUE(dialog.opened);
        EXPECT_EQ(dialog.opened->place, c.place);
        EXPECT_EQ(dialog.opened->release, c.release);
        EXPECT_EQ(dialog.opened->parameter, c.openedParameter);
        EXPECT_EQ(dialog.opened->frameRate, 50.0f);
    }
    // Cancel changed nothing.
    EXPECT_EQ(Key(attr::PauseType, 12), 1.0);
    EXPECT_EQ(m_page->PauseDescription()->text(), QStringLiteral("a keystroke keeps the time-out"));

    // A pause shown again from its keys is described by the dialog's words.
    GoTo(20);
    GoTo(12);
    EXPECT_EQ(m_page->PauseDescription()->text(), QStringLiteral("5/1/0/50"));
    m_page->PauseEnabledBox()->click();
    EXPECT_FALSE(m_page->ModifyPauseButton()->isEnabled()) << "switched off";
    dialog.opened.reset();
    m_page->ModifyPauseButton()->click();
    EXPECT_FALSE(dialog.opened) << "a disabled button opens nothing";
}

TEST_F(EventsPageKeysTest, WithoutAPauseDialogModifyPauseOpensNothingAndNoWordsShow)
{
    GoTo(12);
    Choose();
    m_page->PauseEnabledBox()->click();
    ASSERT_TRUE(m_page->ModifyPauseButton()->isEnabled());
    m_page->ModifyPauseButton()->click();
    EXPECT_EQ(Key(attr::PauseEnabled, 12), 5.0);
    EXPECT_EQ(Key(attr::PauseType, 12), 1.0);
    EXPECT_TRUE(m_page->PauseDescription()->text().isEmpty());
}

} // namespace events_page_keys_test
