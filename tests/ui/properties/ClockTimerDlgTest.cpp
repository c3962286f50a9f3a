// The clock/timer page and its key/GPI and expiry dialogs over a scene of
// clocks and timers: the name list's selection, the controls "All Timers"
// enables, refused and re-entered format applies, key capture with its
// conflict question, button moves, the GPI list and the expiry choice.

#include "ui/properties/ClockTimerActionDlg.h"
#include "ui/properties/ClockTimerDlg.h"
#include "ui/properties/ClockTimerDownDlg.h"

#include "ui/ClockTimerControl.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"

#include "../EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "objects2d/clocks/ClockTimer.h"
#include "objects2d/ports/AlarmSound.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include "support/AnsweringPresenter.h"
#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace clock_timer_dlg_test {

const CS kClockPageCanvas(640, 360, 1, 1, 0, 0, 25.0f);

// Answers every prompt with one answer and runs a hook while it is shown.
class ClockPagePresenter : public orvia::test::AnsweringPresenter
{
public:
    explicit ClockPagePresenter(int32_t answer) : AnsweringPresenter(answer) {}
    int32_t Present(const orvia::PromptRecord& prompt) override
    {
        if (whileShown)
            whileShown();
        return AnsweringPresenter::Present(prompt);
    }
    std::function<void()> whileShown;
};

class ClockPageSounds : public orvia::IAlarmSound
{
public:
    bool PlayAsync(const QString& fileName) override
    {
        played.append(fileName);
        return true;
    }
    QStringList played;
};

class ClockTimerDlgTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(m_presenter);
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kClockPageCanvas);
        m_window = std::make_unique<CPropertiesWindow>(&m_editor->Document());
        m_page = m_window->ClockTimerPage();
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        m_window.reset();
        m_editor.reset();
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
        SceneTest::TearDown();
    }
    CSceneGraph& Scene() { return *m_editor->Document().GetCurrentScene(); }
    CClockTimer* AddClock(int32_t kind, const QString& name)
    {
        auto* clock = new CClockTimer(kind);
        auto* node = new CNode(clock, &Scene(), true);
        node->AddRef();
        node->SetName(name);
        EXPECT_GE(Scene().AddLink(node, nullptr, -1, true), 0);
        node->Release();
        return clock;
    }
    void Choose(const QString& name)
    {
        const int index = m_page->NameBox()->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        m_page->NameBox()->setCurrentIndex(index);
        m_page->OnNameChosen(index);
    }
    static void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
    }
    static void FocusIn(QWidget* target)
    {
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(target, &focus);
    }

    orvia::CClockTimerControl m_control;
    orvia::ScopedService<orvia::IClockTimerDialog> m_controlService{&m_control};
    std::shared_ptr<ClockPagePresenter> m_presenter = std::make_shared<ClockPagePresenter>(orvia::IDYES);
    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<CPropertiesWindow> m_window;
    CClockTimerDlg* m_page = nullptr;
};

TEST_F(ClockTimerDlgTest, SaveAndRecallReportAFileTheyCannotUseAndACancelDoesNothing)
{
    AddClock(CWindow2D::kTimerUp, QStringLiteral("Lap"));
    m_page->Refill();
    QStringList asked;
    QString answer;
    m_page->SetFileChooser([&](bool saving) {
        asked.append(saving ? QStringLiteral("save") : QStringLiteral("recall"));
        return answer;
    });
    m_page->SaveButton()->click();
    m_page->RecallButton()->click();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("save"), QStringLiteral("recall")}));
    EXPECT_TRUE(m_presenter->texts.isEmpty()) << "a cancelled dialog says nothing";
    answer = QStringLiteral("/nonexistent-folder/lap.orv");
    m_page->SaveButton()->click();
    m_page->RecallButton()->click();
    ASSERT_EQ(m_presenter->texts.size(), 2);
    EXPECT_EQ(m_presenter->texts[0], QStringLiteral("Error saving message /nonexistent-folder/lap.orv"));
    EXPECT_EQ(m_presenter->texts[1], QStringLiteral("Error reading message /nonexistent-folder/lap.orv"));
    EXPECT_GE(m_page->NameBox()->findText(QStringLiteral("Lap")), 0) << "the scene keeps its timer";
}

TEST_F(ClockTimerDlgTest, ThePageIsTheSheetsLastTabOverTheProgramsControl)
{
    EXPECT_EQ(m_window->Sheet()->FindPage(QStringLiteral("Clock/Timer")), m_page);
    EXPECT_EQ(m_page->Control(), &m_control);
}

TEST_F(ClockTimerDlgTest, TheListNamesTheScenesClocksWithAllTimersLast)
{
    AddClock(CWindow2D::kClock, QStringLiteral("Wall"));
    AddClock(CWindow2D::kTimerUp, QStringLiteral("Lap"));
    m_page->Refill();
    ASSERT_EQ(m_page->NameBox()->count(), 3);
    EXPECT_EQ(m_page->NameBox()->itemText(0), QStringLiteral("Wall"));
    EXPECT_EQ(m_page->NameBox()->itemText(1), QStringLiteral("Lap"));
    EXPECT_EQ(m_page->NameBox()->itemText(2), QStringLiteral("All Timers"));
}

TEST_F(ClockTimerDlgTest, AnUnknownNameClearsTheSelectionAndATypeThenEnablesAdd)
{
    AddClock(CWindow2D::kTimerUp, QStringLiteral("Lap"));
    m_page->Refill();
    Choose(QStringLiteral("Lap"));
    EXPECT_EQ(m_page->TypeBox()->currentIndex(), 1);
    m_page->OnNameEdited(QStringLiteral("La"));
    EXPECT_EQ(m_control.GetSelection(), orvia::CClockTimerControl::Selection::kNothing);
    EXPECT_EQ(m_page->TypeBox()->currentIndex(), -1);
    EXPECT_FALSE(m_page->AddButton()->isEnabled());
    m_page->TypeBox()->setCurrentIndex(2);
    m_page->OnTypeChosen(2);
    EXPECT_TRUE(m_page->AddButton()->isEnabled());
    // Typing the whole name again selects it.
    m_page->OnNameEdited(QStringLiteral("Lap"));
    EXPECT_EQ(m_control.GetSelection(), orvia::CClockTimerControl::Selection::kOne);
    EXPECT_NE(m_page->SelectedNode(), nullptr);
}

TEST_F(ClockTimerDlgTest, AllTimersEnablesDeleteExecuteAndTheButtonsOnly)
{
    AddClock(CWindow2D::kClock, QStringLiteral("Wall"));
    m_page->Refill();
    Choose(QStringLiteral("All Timers"));
    EXPECT_FALSE(m_page->TypeBox()->isEnabled());
    EXPECT_FALSE(m_page->FormatBox()->isEnabled());
    EXPECT_FALSE(m_page->ResetEdit()->isEnabled());
    EXPECT_FALSE(m_page->AddButton()->isEnabled());
    EXPECT_TRUE(m_page->DeleteButton()->isEnabled());
    EXPECT_TRUE(m_page->ExecuteButton()->isEnabled());
    // The global bindings' buttons: Toggle Start, Toggle Show, Reset.
    const char* const captions[] = {"Toggle Start", "Toggle Show", "Reset"};
    for (int button = 0; button < CClockTimerDlg::kButtonCount; ++button) {
        EXPECT_TRUE(m_page->OperateButton(button)->isEnabled()) << button;
        EXPECT_EQ(m_page->OperateButton(button)->text(), QString::fromLatin1(captions[button])) << button;
    }
}

TEST_F(ClockTimerDlgTest, ARefusedFormatIsReportedAndARunningTimerStaysStopped)
{
    CClockTimer* timer = AddClock(CWindow2D::kTimerUp, QStringLiteral("Lap"));
    ASSERT_EQ(timer->SetFormat("ss"), 0);
    m_page->Refill();
    Choose(QStringLiteral("Lap"));
    timer->Start(0.0);
    ASSERT_TRUE(timer->IsRunning());
    ASSERT_FALSE(timer->Value().IsValidFormat("qq:zz"));
    m_page->FormatBox()->setEditText(QStringLiteral("qq:zz"));
    EXPECT_FALSE(m_page->ApplyFormat());
    ASSERT_EQ(m_presenter->texts.size(), 1);
    EXPECT_EQ(m_presenter->texts.front(), QStringLiteral("Invalid Format"));
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(timer->Value().Format().GetPattern(), "ss");
    // An accepted format starts a running timer again.
    timer->Start(0.0);
    m_page->FormatBox()->setEditText(QStringLiteral("mm:ss"));
    EXPECT_TRUE(m_page->ApplyFormat());
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(timer->Value().Format().GetPattern(), "mm:ss");
}

TEST_F(ClockTimerDlgTest, AFormatAppliedWhileAnotherApplyRunsDoesNothing)
{
    CClockTimer* timer = AddClock(CWindow2D::kTimerUp, QStringLiteral("Lap"));
    ASSERT_EQ(timer->SetFormat("ss"), 0);
    m_page->Refill();
    Choose(QStringLiteral("Lap"));
    bool inner = true;
    m_presenter->whileShown = [&] {
        m_page->FormatBox()->setEditText(QStringLiteral("mm:ss"));
        inner = m_page->ApplyFormat();
    };
    m_page->FormatBox()->setEditText(QStringLiteral("qq:zz"));
    EXPECT_FALSE(m_page->ApplyFormat());
    EXPECT_FALSE(inner);
    EXPECT_EQ(timer->Value().Format().GetPattern(), "ss");
    // Once the first apply ended, the next one runs.
    m_presenter->whileShown = nullptr;
    m_page->FormatBox()->setEditText(QStringLiteral("mm:ss"));
    EXPECT_TRUE(m_page->ApplyFormat());
}

TEST_F(ClockTimerDlgTest, TheKeyEditAssignsAKeyWithItsModifiersButNotAModifierAlone)
{
    CClockTimer* timer = AddClock(CWindow2D::kTimerUp, QStringLiteral("Lap"));
    m_page->Refill();
    Choose(QStringLiteral("Lap"));
    m_page->ActionBox()->setCurrentIndex(orvia::CClockTimerAction::kStart);
    CClockTimerActionDlg dialog(m_page);
    ASSERT_EQ(dialog.SelectedBinding(), timer->GetAction(orvia::CClockTimerAction::kStart));
    FocusIn(dialog.KeyEdit());
    ASSERT_TRUE(dialog.IsCapturing());
    Press(dialog.KeyEdit(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(dialog.SelectedBinding()->GetKey(), 0);
    Press(dialog.KeyEdit(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(dialog.SelectedBinding()->GetKey(), 0x3F);
    EXPECT_TRUE(dialog.SelectedBinding()->HasCtrl());
    EXPECT_FALSE(dialog.SelectedBinding()->HasAlt());
    EXPECT_EQ(dialog.KeyEdit()->text(), QStringLiteral("F5"));
    EXPECT_TRUE(dialog.CtrlBox()->isChecked());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(dialog.KeyEdit(), &out);
    EXPECT_FALSE(dialog.IsCapturing());
    // Without the focus the keys go on to their windows.
    Press(dialog.KeyEdit(), Qt::Key_F6, Qt::NoModifier);
    EXPECT_EQ(dialog.SelectedBinding()->GetKey(), 0x3F);
}

TEST_F(ClockTimerDlgTest, AKeyAnotherActionHasIsClearedOnlyOnYes)
{
    CClockTimer* timer = AddClock(CWindow2D::kTimerUp, QStringLiteral("Lap"));
    timer->GetAction(orvia::CClockTimerAction::kStop)->SetKey(0x3F, true, false, false);
    m_page->Refill();
    Choose(QStringLiteral("Lap"));
    m_page->ActionBox()->setCurrentIndex(orvia::CClockTimerAction::kStart);
    CClockTimerActionDlg dialog(m_page);
    const QKeyEvent ctrlF5(QEvent::KeyPress, Qt::Key_F5, Qt::ControlModifier);

    m_presenter->answer = orvia::IDNO;
    EXPECT_TRUE(dialog.CaptureKey(ctrlF5));
    ASSERT_EQ(m_presenter->texts.size(), 1);
    EXPECT_EQ(m_presenter->texts.front(), QStringLiteral("<CTRL> F5 is already assigned to Stop. Clear?"));
    EXPECT_EQ(timer->GetAction(orvia::CClockTimerAction::kStart)->GetKey(), 0);
    EXPECT_TRUE(timer->GetAction(orvia::CClockTimerAction::kStop)->IsKey(0x3F, true, false, false));

    m_presenter->answer = orvia::IDYES;
    EXPECT_TRUE(dialog.CaptureKey(ctrlF5));
    EXPECT_TRUE(timer->GetAction(orvia::CClockTimerAction::kStart)->IsKey(0x3F, true, false, false));
    EXPECT_EQ(timer->GetAction(orvia::CClockTimerAction::kStop)->GetKey(), 0);
}

TEST_F(ClockTimerDlgTest, ABindingMovedToAnotherButtonLeavesTheFirstEmpty)
{
    CClockTimer* timer = AddClock(CWindow2D::kTimerUp, QStringLiteral("Lap"));
    m_page->Refill();
    Choose(QStringLiteral("Lap"));
    m_page->ActionBox()->setCurrentIndex(orvia::CClockTimerAction::kSplit);
    CClockTimerActionDlg dialog(m_page);
    orvia::CClockTimerAction* split = timer->GetAction(orvia::CClockTimerAction::kSplit);
    dialog.OnAssignButton(0);
    EXPECT_EQ(dialog.ButtonBinding(0), split);
    EXPECT_EQ(split->GetExtraCode(), 1);
    EXPECT_EQ(dialog.AssignButton(0)->text(), QStringLiteral("Split"));
    dialog.OnAssignButton(1);
    EXPECT_EQ(dialog.ButtonBinding(0), nullptr);
    EXPECT_EQ(dialog.AssignButton(0)->text(), QString());
    EXPECT_EQ(dialog.ButtonBinding(1), split);
    EXPECT_EQ(split->GetExtraCode(), 2);
    // The page shows it on button 2 afterwards.
    m_page->ShowSelection();
    EXPECT_EQ(m_page->OperateButton(1)->text(), QStringLiteral("Split"));
}

TEST_F(ClockTimerDlgTest, ClearEmptiesTheSelectedBinding)
{
    CClockTimer* timer = AddClock(CWindow2D::kTimerUp, QStringLiteral("Lap"));
    timer->GetAction(orvia::CClockTimerAction::kReset)->SetKey(0x3F, false, true, false);
    m_page->Refill();
    Choose(QStringLiteral("Lap"));
    m_page->ActionBox()->setCurrentIndex(orvia::CClockTimerAction::kReset);
    CClockTimerActionDlg dialog(m_page);
    EXPECT_EQ(dialog.KeyEdit()->text(), QStringLiteral("F5"));
    EXPECT_TRUE(dialog.AltBox()->isChecked());
    dialog.OnClear();
    EXPECT_EQ(timer->GetAction(orvia::CClockTimerAction::kReset)->GetKey(), 0);
    EXPECT_EQ(dialog.KeyEdit()->text(), QString());
    EXPECT_FALSE(dialog.AltBox()->isChecked());
}

TEST_F(ClockTimerDlgTest, NoActionClearsTheTimersSoundAndGpi)
{
    CClockTimer* timer = AddClock(CWindow2D::kTimerDown, QStringLiteral("Down"));
    timer->SetAlarm(QStringLiteral("/sounds/bell.wav"), CClockTimer::kAlarmSound);
    timer->SetAlarmGpi(4);
    CClockTimerDownDlg dialog(timer);
    EXPECT_EQ(dialog.GetChoice(), CClockTimerDownDlg::kSound);
    EXPECT_EQ(dialog.PathEdit()->text(), QStringLiteral("/sounds/bell.wav"));
    dialog.ChoiceButton(CClockTimerDownDlg::kNoAction)->setChecked(true);
    dialog.accept();
    EXPECT_FALSE(timer->IsAlarmSound());
    EXPECT_EQ(timer->GetAlarmGpi(), -1);
    EXPECT_EQ(timer->GetAlarmSound(), QString());
    EXPECT_EQ(timer->GetAlarmText(), QString());
}

TEST_F(ClockTimerDlgTest, ASoundChoiceKeepsThePathAndTestPlaysIt)
{
    ClockPageSounds sounds;
    orvia::ScopedService<orvia::IAlarmSound> soundService(&sounds);
    CClockTimer* timer = AddClock(CWindow2D::kTimerDown, QStringLiteral("Down"));
    CClockTimerDownDlg dialog(timer);
    EXPECT_EQ(dialog.GetChoice(), CClockTimerDownDlg::kNoAction);
    EXPECT_FALSE(dialog.OnTest()) << "no path, nothing plays";
    dialog.PathEdit()->setText(QStringLiteral("/sounds/horn.wav"));
    EXPECT_TRUE(dialog.OnTest());
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("/sounds/horn.wav")});
    dialog.ChoiceButton(CClockTimerDownDlg::kSound)->setChecked(true);
    dialog.accept();
    EXPECT_TRUE(timer->IsAlarmSound());
    EXPECT_EQ(timer->GetAlarmGpi(), -1);
    EXPECT_EQ(timer->GetAlarmText(), QStringLiteral("/sounds/horn.wav"));
    // Without output pins the GPI choice is not offered.
    EXPECT_FALSE(dialog.ChoiceButton(CClockTimerDownDlg::kGpi)->isEnabled());
}

} // namespace clock_timer_dlg_test
