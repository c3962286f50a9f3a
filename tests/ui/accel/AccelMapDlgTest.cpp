// The shortcut editor: the key field's capture (modifiers held, presses
// after a capture starting afresh), the commands and keys lists, assigning
// (refused for a combination another command has), removing (never a
// built-in key), Reset All, and the states of an empty manager.

#include "ui/accel/AccelMapDlg.h"

#include "platform/prompt/PromptService.h"
#include "ui/accel/AccelDlgHelper.h"
#include "ui/accel/AccelListBox.h"
#include "ui/accel/AcceleratorManager.h"
#include "ui/accel/KeyNames.h"
#include "ui/accel/KeyboardEdit.h"

#include "support/WidgetApplication.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using orvia::ui::kAccelControl;
using orvia::ui::kAccelVirtKey;

constexpr uint8_t kDialogCtrl = kAccelVirtKey | kAccelControl;

class AccelMapDlg : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        // "Open" (id 20) with Ctrl+O, "Save" (id 10) with a locked Ctrl+S.
        m_manager.SetAccel(kDialogCtrl, 20, 'O', QStringLiteral("Open"), false);
        m_manager.SetAccel(kDialogCtrl, 10, 'S', QStringLiteral("Save"), true);
        m_manager.SetDefault();
    }

    static void Send(QWidget& widget, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers held)
    {
        QKeyEvent event(type, key, held);
        QCoreApplication::sendEvent(&widget, &event);
    }

    void SelectCommand(CAccelMapDlg& dialog, const QString& name)
    {
        const auto found = dialog.CommandsList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog.CommandsList()->setCurrentItem(found.front());
    }

    CAcceleratorManager m_manager;
};

TEST_F(AccelMapDlg, TheKeyFieldCapturesOneCombinationAndStartsAfreshOnTheNextPress)
{
    CKeyboardEdit edit;
    Send(edit, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("Ctrl"));
    Send(edit, QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("Ctrl+K"));
    Send(edit, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("Ctrl+K")) << "releases after a capture change nothing";
    Send(edit, QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("J")) << "Ctrl is still held, but the modifiers were cleared";
    Send(edit, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    Send(edit, QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("Ctrl+J"));
    uint16_t key = 0;
    bool ctrl = false;
    bool alt = true;
    bool shift = true;
    ASSERT_TRUE(edit.GetAccelerator(key, ctrl, alt, shift));
    EXPECT_EQ(key, 'J');
    EXPECT_TRUE(ctrl);
    EXPECT_FALSE(alt);
    EXPECT_FALSE(shift);

    edit.Reset();
    EXPECT_FALSE(edit.GetAccelerator(key, ctrl, alt, shift));
    Send(edit, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    Send(edit, QEvent::KeyPress, Qt::Key_Semicolon, Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("Shift")) << "a key without a name shows only its modifiers";
    ASSERT_TRUE(edit.GetAccelerator(key, ctrl, alt, shift));
    EXPECT_EQ(key, 0xBA);
}

TEST_F(AccelMapDlg, AssignRefusesACombinationAnotherCommandHasAndAddsANewOne)
{
    CAccelMapDlg dialog(&m_manager);
    ASSERT_EQ(dialog.CommandsList()->count(), 2);
    SelectCommand(dialog, QStringLiteral("Open"));
    ASSERT_EQ(dialog.KeysList()->count(), 1);
    EXPECT_EQ(dialog.KeysList()->item(0)->text(), QStringLiteral("Ctrl+O"));

    EXPECT_FALSE(dialog.Helper()->Assign()) << "nothing captured";
    Send(*dialog.KeyEdit(), QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    Send(*dialog.KeyEdit(), QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(dialog.Helper()->Assign());
    EXPECT_EQ(dialog.AffectedLabel()->text(), QStringLiteral("Save"));
    EXPECT_EQ(m_manager.Find(20)->GetAccels().size(), 1u);

    Send(*dialog.KeyEdit(), QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    dialog.AssignButton()->click();
    ASSERT_EQ(m_manager.Find(20)->GetAccels().size(), 2u);
    EXPECT_EQ(m_manager.Find(20)->GetAccels()[1], CAccelsOb(kAccelVirtKey, 0x76, false));
    ASSERT_EQ(dialog.KeysList()->count(), 2);
    EXPECT_EQ(dialog.KeysList()->item(1)->text(), QStringLiteral("F7"));
    EXPECT_TRUE(dialog.KeyEdit()->text().isEmpty());
}

TEST_F(AccelMapDlg, RemoveNeverTakesABuiltInKeyAndResetAllRestoresTheDefaults)
{
    CAccelMapDlg dialog(&m_manager);
    SelectCommand(dialog, QStringLiteral("Save"));
    ASSERT_EQ(dialog.KeysList()->count(), 1);
    EXPECT_TRUE(dialog.KeysList()->IsLockedRow(0));
    dialog.KeysList()->setCurrentRow(0);
    EXPECT_FALSE(dialog.Helper()->Remove());
    EXPECT_EQ(m_manager.Find(10)->GetAccels().size(), 1u);

    SelectCommand(dialog, QStringLiteral("Open"));
    dialog.KeysList()->setCurrentRow(0);
    dialog.RemoveButton()->click();
    EXPECT_TRUE(m_manager.Find(20)->GetAccels().empty());
    EXPECT_EQ(dialog.KeysList()->count(), 0);
    EXPECT_FALSE(dialog.Helper()->Remove()) << "no key selected";

    ASSERT_TRUE(dialog.ResetAllButton()->isEnabled());
    dialog.ResetAllButton()->click();
    EXPECT_EQ(m_manager.Find(20)->GetAccels(), (std::vector<CAccelsOb>{CAccelsOb(kDialogCtrl, 'O', false)}));
}

TEST_F(AccelMapDlg, AnEmptyManagerDisablesTheEditsAndNoManagerCancels)
{
    CAcceleratorManager empty;
    CAccelMapDlg dialog(&empty);
    for (QWidget* control : std::initializer_list<QWidget*>{dialog.AssignButton(), dialog.RemoveButton(),
                                                            dialog.ResetAllButton(), dialog.KeyEdit()})
        EXPECT_FALSE(control->isEnabled());
    CAcceleratorManager noDefaults;
    noDefaults.SetAccel(kDialogCtrl, 20, 'O', QStringLiteral("Open"), false);
    CAccelMapDlg second(&noDefaults);
    EXPECT_TRUE(second.AssignButton()->isEnabled());
    EXPECT_FALSE(second.ResetAllButton()->isEnabled());
    CAccelMapDlg none(nullptr);
    EXPECT_EQ(none.exec(), QDialog::Rejected);
}

} // namespace
