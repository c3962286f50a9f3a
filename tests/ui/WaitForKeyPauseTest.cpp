// The key pause as the main frame's service runs it: "Animation Is Paused"
// with its one default button; Enter (or the button) resumes with 1, Escape
// (or closing) aborts with 2.

#include "ui/eventdialogs/DialogWaitForKeyPause.h"
#include "ui/eventdialogs/KeyPauseDialogRunner.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the open pause dialog once the wait's loop runs.
void OnOpenKeyPause(std::function<void(CDialogWaitForKeyPause&)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = dynamic_cast<CDialogWaitForKeyPause*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

void PressKeyOn(QWidget& widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

TEST(WaitForKeyPause, TheDialogHasItsTitleAndOneDefaultButton)
{
    orvia::test::WidgetApplication();
    CDialogWaitForKeyPause dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Animation Is Paused"));
    ASSERT_NE(dialog.ResumeButton(), nullptr);
    EXPECT_EQ(dialog.ResumeButton()->text(), QStringLiteral("Press Enter Key to Resume"));
    EXPECT_TRUE(dialog.ResumeButton()->isDefault());
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 1);
}

TEST(WaitForKeyPause, EnterAndTheButtonResumeEscapeAndCloseAbort)
{
    orvia::test::WidgetApplication();
    CKeyPauseDialogRunner service(nullptr);
    struct Case
    {
        const char* what;
        std::function<void(CDialogWaitForKeyPause&)> act;
        int32_t answer;
    };
    const Case cases[] = {
        {"Enter", [](CDialogWaitForKeyPause& d) { PressKeyOn(*d.ResumeButton(), Qt::Key_Return); }, 1},
        {"button", [](CDialogWaitForKeyPause& d) { d.ResumeButton()->click(); }, 1},
        {"Escape", [](CDialogWaitForKeyPause& d) { PressKeyOn(d, Qt::Key_Escape); }, 2},
        {"close", [](CDialogWaitForKeyPause& d) { d.close(); }, 2},
    };
    for (const Case& c : cases) {
        OnOpenKeyPause(c.act);
        EXPECT_EQ(service.WaitForKey(), c.answer) << c.what;
    }
}

} // namespace
