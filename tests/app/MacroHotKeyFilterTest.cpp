// The program's macro hot keys: a key another macro or a shortcut key holds
// is in use, a press of a registered key runs its macro through the shot
// box and goes no further, and a press while a dialog is up is left alone.

#include "app/MacroHotKeyFilter.h"
#include "macros/grammar/MacroHotKeys.h"
#include "macros/shotbox/MacroShotBox.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "platform/services/ServiceSlot.h"
#include "support/WidgetApplication.h"
#include "ui/accel/KeyNames.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using orvia::CMacroHotKeyFilter;
using Registration = orvia::macros::IMacroHotKeyKeys::Registration;

constexpr uint32_t kFilterCtrlF5 = orvia::macros::kHotKeyControl | 0x74;

std::vector<orvia::ui::AccelTableEntry> FilterShortcuts()
{
    // Ctrl+S is a shortcut of the main window.
    return {{static_cast<uint8_t>(orvia::ui::kAccelVirtKey | orvia::ui::kAccelControl), 'S', 57603}};
}

TEST(MacroHotKeyFilter, KeysHeldByAnotherMacroOrAShortcutAreInUse)
{
    CMacroHotKeyFilter filter(&FilterShortcuts);
    EXPECT_EQ(filter.RegisterMacroHotKey(1, kFilterCtrlF5), Registration::Registered);
    EXPECT_EQ(filter.RegisterMacroHotKey(1, kFilterCtrlF5), Registration::Registered) << "its own key again";
    EXPECT_EQ(filter.RegisterMacroHotKey(2, kFilterCtrlF5), Registration::InUse);
    EXPECT_EQ(filter.RegisterMacroHotKey(2, orvia::macros::kHotKeyControl | 'S'), Registration::InUse);
    EXPECT_EQ(filter.RegisterMacroHotKey(2, orvia::macros::kHotKeyAlt | 'S'), Registration::Registered);
    filter.UnregisterMacroHotKey(1);
    EXPECT_EQ(filter.RegisterMacroHotKey(3, kFilterCtrlF5), Registration::Registered);
}

TEST(MacroHotKeyFilter, APressRunsItsMacroUnlessADialogIsUp)
{
    orvia::test::WidgetApplication();
    CMacroHotKeyFilter filter;
    orvia::ScopedService<orvia::macros::IMacroHotKeyKeys> installed(&filter);
    orvia::macros::CMacroShotBox shotBox;
    shotBox.AddEntry(nullptr, QStringLiteral("Pressed"), QString(), QString(), 0, 0,
                     QStringLiteral("Orvia.Status = \"pressed\""));
    shotBox.ApplyShortCut(kFilterCtrlF5, -1);
    ASSERT_TRUE(shotBox.FindEntry(QStringLiteral("Pressed"))->registered);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::ControlModifier);
    // Taken (the shot box answers without an engine here).
    EXPECT_TRUE(filter.HandleKeyPress(press));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_FALSE(filter.HandleKeyPress(other));
    QDialog dialog;
    bool taken = true;
    QTimer::singleShot(0, [&] {
        taken = filter.HandleKeyPress(press);
        dialog.reject();
    });
    dialog.exec();
    EXPECT_FALSE(taken) << "the dialog's keys are its own";
    EXPECT_EQ(filter.GetRunCount(), 1);
}

} // namespace
