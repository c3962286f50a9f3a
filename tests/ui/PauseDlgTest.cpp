// The pause options dialog: the words of a pause, "In" and "Out", the GPI
// release without devices, nodes going back to their frames when it
// closes, and "Modify Pause" of the "Events" page running it.

#include "ui/dialogs/PauseDialogRunner.h"
#include "ui/dialogs/PauseDlg.h"
#include "ui/controls/TimeCode.h"

#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/eventdialogs/LoopPropPage.h"

#include "EditorTestSupport.h"

#include "document/CurrentTime.h"
#include "events/EventPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvia::ui::CPauseDlg;

const CS kPauseCanvas(640, 360, 1, 1, 0, 0, 25.0f);

TEST(PauseText, DescribesTheReleaseThenThePlace)
{
    struct Case
    {
        int32_t place, release, frames, kind;
        bool isTemplate;
        const char* text;
    };
    for (const Case& c : {
             Case{1, 0, 0, 0, false, "No Pause\r\nBefore 00:00:00:00"},
             Case{5, 1, 0, 0, false, "Pause for Keystroke\r\nAfter 00:00:00:00"},
             Case{0, 2, 75, 0, false, "Pause for 00:00:02:15\r\nAt 00:00:00:00"},
             Case{4, 3, 7, 0, false, "Pause for GPI 7\r\nAt Window Full"},
             Case{6, 4, 0, 1, false, "Pause for Replay\r\nAt Center Last Char"},
             Case{2, 1, 0, 1, false, "Pause for Keystroke\r\nAt Word Begin"},
             Case{2, 1, 0, 6, false, "Pause for Keystroke\r\nAt Row Begin"},
             Case{2, 1, 0, 3, true, "Pause for Keystroke\r\nAt Row Begin"},
             Case{2, 1, 0, 1, true, "Pause for Keystroke\r\nAt Word Begin"},
             Case{3, 1, 0, 1, true, "Pause for Keystroke\r\nAt Word End"},
             Case{3, 9, 0, 2, false, "No Pause\r\nAt Row End"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CPauseDlg::BuildPauseText(c.place, c.release, c.frames, 29.97f, c.kind, c.isTemplate),
                  QString::fromUtf8(c.text));
    }
}

TEST(PauseText, TimeCodesUseTheRoundedRateAndTheCanvasFrame)
{
    CCurrentTime time;
    orvia::ScopedService<CCurrentTime> timeService(&time);
    time.SetAnimationLength(nullptr, 50, false, nullptr);
    EXPECT_EQ(CPauseDlg::BuildPauseText(1, 2, 60, 24.5f, 0, false),
              QStringLiteral("Pause for 00:00:02:10\r\nBefore 00:00:02:00"));
}

class PauseDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
};

TEST_F(PauseDlgTest, OutAndInSwitchOnlyTheKeyFramePlaces)
{
    CPauseDlg::Record record;
    record.place = 1;
    CPauseDlg dialog(nullptr, record);
    EXPECT_TRUE(dialog.InButton()->isChecked());
    dialog.OutButton()->click();
    EXPECT_EQ(dialog.GetRecord().place, 5);
    dialog.InButton()->click();
    EXPECT_EQ(dialog.GetRecord().place, 1);

    record.place = 0;
    CPauseDlg atFrame(nullptr, record);
    EXPECT_FALSE(atFrame.InButton()->isEnabled());
    atFrame.ChooseIn();
    EXPECT_EQ(atFrame.GetRecord().place, 0);
    atFrame.ChooseOut();
    EXPECT_EQ(atFrame.GetRecord().place, 0);
}

TEST_F(PauseDlgTest, WithoutGpiDevicesGpiIsDisabledAndReplayNeedsTheAnimationPage)
{
    CPauseDlg dialog(nullptr, {});
    EXPECT_FALSE(dialog.ReleaseButton(CPauseDlg::kGpi)->isEnabled());
    EXPECT_FALSE(dialog.GpiList()->isEnabled());
    dialog.ChooseRelease(CPauseDlg::kGpi);
    EXPECT_EQ(dialog.GetRecord().release, CPauseDlg::kKeystroke);
    EXPECT_FALSE(dialog.ReleaseButton(CPauseDlg::kReplay)->isEnabled());

    int applied = 0;
    dialog.SetOwnerApply([&applied](const CPauseDlg&) { ++applied; });
    EXPECT_TRUE(dialog.ReleaseButton(CPauseDlg::kReplay)->isEnabled());
    dialog.ReleaseButton(CPauseDlg::kTimeout)->click();
    EXPECT_EQ(dialog.GetRecord().release, CPauseDlg::kTimeout);
    EXPECT_TRUE(dialog.TimeoutField()->isEnabled());
    EXPECT_EQ(applied, 1);
}

TEST_F(PauseDlgTest, TextObjectsOfferTheirPlacesAndCentreLastReplays)
{
    CPauseDlg::Record record;
    record.isText = true;
    record.kind = 1;
    CPauseDlg dialog(nullptr, record);
    ASSERT_EQ(dialog.PlaceList()->count(), 2);
    EXPECT_EQ(dialog.PlaceList()->itemText(1), QStringLiteral("Center Last"));
    EXPECT_FALSE(dialog.EaseButton()->isEnabled());
    int applied = 0;
    dialog.SetOwnerApply([&applied](const CPauseDlg&) { ++applied; });
    dialog.ChoosePlace(1);
    EXPECT_EQ(dialog.GetRecord().place, 6);
    EXPECT_EQ(dialog.GetRecord().release, CPauseDlg::kReplay);
    EXPECT_TRUE(dialog.ValueEdit()->isEnabled());
    EXPECT_TRUE(dialog.EaseButton()->isEnabled());
    dialog.ValueEdit()->setValue(2.5);
    EXPECT_FLOAT_EQ(dialog.GetRecord().value, 2.5f);
    EXPECT_EQ(applied, 2);
}

TEST_F(PauseDlgTest, ClosingPutsEveryNodeBackAtItsFrame)
{
    orvia::test::EditorCanvas editor(kPauseCanvas);
    orvia::ScopedService<CTimelineDoc> documentService(&editor.Document());
    CWindow2D* text = editor.AddText(QStringLiteral("Pause"), 10, 10, 200, 40);
    ASSERT_NE(text, nullptr);
    CNode* node = text->GetOwnerNode();
    ASSERT_NE(node, nullptr);
    CTransformation* transformation = node->GetActiveTransformation();
    ASSERT_NE(transformation, nullptr);
    transformation->SetCurrentFrame(7);
    {
        CPauseDlg dialog(nullptr, {});
        transformation->SetCurrentFrame(30);
    }
    EXPECT_EQ(transformation->GetCurrentFrame(), 7);
}

class ModifyPauseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        CEventPrimitive::RegisterType();
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kPauseCanvas);
        m_window = std::make_unique<CPropertiesWindow>(&m_editor->Document());
        m_page = dynamic_cast<CLoopPropPage*>(m_window->Sheet()->FindPage(QStringLiteral("Events")));
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        m_window.reset();
        m_editor.reset();
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::Events, nullptr);
    }

    CCurrentTime m_time;
    orvia::ScopedService<CCurrentTime> m_timeService{&m_time};
    orvia::ui::CPauseDialogRunner m_pauseDialogs;
    orvia::ScopedService<orvia::ui::IPauseDialog> m_pauseService{&m_pauseDialogs};
    orvia::test::ListTransformEventsScope m_transitions;
    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<CPropertiesWindow> m_window;
    CLoopPropPage* m_page = nullptr;
};

TEST_F(ModifyPauseTest, TheEventsPageRunsTheDialogAndShowsItsWords)
{
    LoopPageValues values;
    values.pauseValue = 1;
    values.pauseType = 1;
    m_page->SetValues(values);
    ASSERT_TRUE(m_page->ModifyPauseButton()->isEnabled());
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = dynamic_cast<CPauseDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        dialog->OutButton()->click();
        dialog->accept();
    });
    m_page->ModifyPauseButton()->click();
    ASSERT_TRUE(shown);
    EXPECT_EQ(m_page->Values().pauseValue, 5);
    EXPECT_EQ(m_page->Values().pauseType, 1);
    EXPECT_EQ(m_page->PauseDescription()->text(), QStringLiteral("Pause for Keystroke\r\nAfter 00:00:00:00"));
}

} // namespace
