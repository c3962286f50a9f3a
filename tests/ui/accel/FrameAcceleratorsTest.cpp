// The main window's shortcut routing: a key press on any of its widgets
// whose combination the table holds runs the command through the window;
// text fields keep their keys but function keys; other windows are left
// alone; a new table from the shortcut manager takes effect at once.

#include "ui/accel/FrameAccelerators.h"

#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"
#include "document/commands/CommandIds.h"
#include "ui/accel/AcceleratorManager.h"
#include "ui/accel/DefaultAccelerators.h"
#include "ui/accel/KeyNames.h"

#include "support/WidgetApplication.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

using orvia::ui::kAccelAlt;
using orvia::ui::kAccelControl;
using orvia::ui::kAccelShift;
using orvia::ui::kAccelVirtKey;

class FrameAccelerators : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_wasHeadless = orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        m_window = std::make_unique<CMainFrameWnd>(m_core);
        ASSERT_TRUE(m_window->OnCreate());
        m_window->SetApplicationCommands([this](uint32_t command) {
            m_commands.push_back(command);
            return true;
        });
    }

    // The prompt service is the process's: the suites that share this
    // process after this one find it as they left it.
    void TearDown() override
    {
        m_window.reset();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(m_wasHeadless);
    }

    // Sends a press to `target` as the application delivers it (through
    // the application's filters).
    static bool Press(QWidget& target, Qt::Key key, Qt::KeyboardModifiers held)
    {
        QKeyEvent event(QEvent::KeyPress, key, held);
        return QCoreApplication::sendEvent(&target, &event) && event.isAccepted();
    }

    orvia::CMainFrame m_core;
    std::unique_ptr<CMainFrameWnd> m_window;
    std::vector<uint32_t> m_commands;
    bool m_wasHeadless = false;
};

TEST_F(FrameAccelerators, TheBuiltInTableMapsItsCombinations)
{
    orvia::ui::CFrameAccelerators* keys = m_window->GetAccelerators();
    ASSERT_NE(keys, nullptr);
    const struct
    {
        uint8_t modifiers;
        uint16_t key;
        uint16_t command;
    } cases[] = {
        {kAccelControl, 'Z', 57643}, {0, 0x7A, 57643},           {0, 0x75, 33269},
        {kAccelAlt, 0x21, 33121},    {kAccelControl, '1', 33088}, {kAccelControl, '0', 33097},
        {kAccelControl | kAccelShift, '7', 33104}, {kAccelControl | kAccelAlt, 'U', 41109},
        {kAccelControl, 'Q', 33110}, {kAccelAlt, 0x7A, 33110},    {kAccelControl, 'E', 32773},
        {0, 0x76, 32896},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys->Lookup(c.modifiers, c.key), c.command) << c.command;
    EXPECT_EQ(keys->Lookup(kAccelAlt, 'Z'), std::nullopt);
}

// The application's shortcut manager builds the window's table anew from the
// built-in one, command by command under each command's name: two commands
// of one name would lose the second one's keys.
TEST_F(FrameAccelerators, TheShortcutManagerKeepsEveryBuiltInKey)
{
    orvia::ui::CFrameAccelerators* keys = m_window->GetAccelerators();
    ASSERT_NE(keys, nullptr);
    CAcceleratorManager manager;
    manager.SetWindow(keys, false);
    manager.CreateDefaultTable(false);
    manager.SetDefault();
    ASSERT_TRUE(manager.UpdateWndTable());
    const auto sorted = [](std::vector<orvia::ui::AccelTableEntry> table) {
        std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) {
            return std::tie(a.command, a.virt, a.key) < std::tie(b.command, b.virt, b.key);
        });
        return table;
    };
    EXPECT_EQ(sorted(keys->GetAcceleratorTable()), sorted(orvia::ui::DefaultAcceleratorTable()));
    EXPECT_EQ(keys->Lookup(kAccelControl, 'E'), orvia::cmd::ID_ERASE);
}

TEST_F(FrameAccelerators, AKeyPressOnTheWindowRunsItsCommandButTextFieldsKeepTheirKeys)
{
    m_window->GetAccelerators()->ReplaceAcceleratorTable(
        {{kAccelVirtKey | kAccelControl, 'K', 41026}, {kAccelVirtKey, 0x78, 41027}});
    Press(*m_window, Qt::Key_K, Qt::ControlModifier);
    Press(*m_window, Qt::Key_K, Qt::NoModifier);
    QDialog other;
    Press(other, Qt::Key_F9, Qt::NoModifier);
    EXPECT_EQ(m_commands, (std::vector<uint32_t>{41026})) << "plain K is no shortcut; a dialog keeps its keys";

    // With the focus in a text field, only function keys go on.
    QLineEdit field(m_window.get());
    orvia::ui::CFrameAccelerators& keys = *m_window->GetAccelerators();
    const QKeyEvent ctrlK(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
    const QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    EXPECT_FALSE(keys.HandleKeyPress(ctrlK, &field));
    EXPECT_TRUE(keys.HandleKeyPress(f9, &field));
    field.setReadOnly(true);
    EXPECT_FALSE(keys.HandleKeyPress(ctrlK, &field)) << "a read-only line edit still edits its selection";
    EXPECT_EQ(m_commands, (std::vector<uint32_t>{41026, 41027}));
    EXPECT_EQ(keys.GetRunCount(), 2);
}

// A key runs its command only while its button would: without a canvas view
// the view's commands (1238, which reaches the application otherwise; 1390,
// the global keyframe button) are greyed, and their keys are taken but run
// nothing; a command the window always allows still runs.
TEST_F(FrameAccelerators, AKeyOfADisabledCommandRunsNothing)
{
    ASSERT_FALSE(m_window->IsCommandEnabled(1238));
    ASSERT_FALSE(m_window->IsCommandEnabled(orvia::cmd::ID_GLOBAL_KEYFRAMES));
    m_window->GetAccelerators()->ReplaceAcceleratorTable({{kAccelVirtKey | kAccelControl, 'K', 1238},
                                                          {kAccelVirtKey | kAccelControl, 'G', 1390},
                                                          {kAccelVirtKey, 0x78, 41027}});
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers held;
    } presses[] = {{Qt::Key_K, Qt::ControlModifier}, {Qt::Key_G, Qt::ControlModifier}, {Qt::Key_F9, Qt::NoModifier}};
    for (const auto& press : presses)
        Press(*m_window, press.key, press.held);
    EXPECT_EQ(m_commands, (std::vector<uint32_t>{41027}));
    EXPECT_EQ(m_window->GetAccelerators()->GetRunCount(), 1);
    EXPECT_EQ(m_window->GetAccelerators()->GetRefusedCount(), 2);
    // From the window's own handler the command still reaches the
    // application (the check is the key's, as the greyed button's is).
    EXPECT_TRUE(m_window->OnCommand(1238));
    EXPECT_EQ(m_commands.back(), 1238u);
}

TEST_F(FrameAccelerators, ShiftedDigitsAndKeypadKeysAreTheirVirtualKeys)
{
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        uint16_t virtualKey;
    } cases[] = {
        {Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, '1'},
        {Qt::Key_ParenRight, Qt::ShiftModifier, '0'},
        {Qt::Key_5, Qt::KeypadModifier, 0x65},
        {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
        {Qt::Key_Plus, Qt::NoModifier, 0},
        {Qt::Key_F12, Qt::NoModifier, 0x7B},
        {Qt::Key_Control, Qt::ControlModifier, 0x11},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.held);
        EXPECT_EQ(orvia::ui::VirtualKeyOfPress(event), c.virtualKey) << c.key;
    }
}

} // namespace
