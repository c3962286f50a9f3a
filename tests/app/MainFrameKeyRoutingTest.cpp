// The program's keys and the main frame's start-up settings, with its windows
// on Qt's offscreen platform: keypad digits typed into a property page's box
// go to the canvas view (or stay with "NUMBERPAD ENTRY"), Escape and the edit
// keys stay with the box, a playing output takes every key but Escape, the
// US layout's characters under "FORCE ENGLISH IN UI", the keyboard reset from
// the menu, the board setup written back in its newer form at start-up, the
// font map, and the "Skip Warnings" box on the main window.

#include "app/OrviaApp.h"

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/SdBoardSettings.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "support/ProgramArguments.h"
#include "ui/KeyRouter.h"
#include "ui/MainFrameWarningBoxes.h"
#include "ui/MsgWarningDlg.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "ui/OrviaStatusBar.h"
#include "ui/WarningAllDialog.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Counts the key presses a widget is given.
class KeyRoutingSpy : public QObject
{
public:
    int presses = 0;
    int releases = 0;
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            ++presses;
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        } else if (event->type() == QEvent::KeyRelease) {
            ++releases;
        }
        return false;
    }
};

void KeyRoutingPress(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text, quint32 scanCode = 0)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    QCoreApplication::sendEvent(widget, &press);
}

void KeyRoutingPressAndRelease(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text,
                     quint32 scanCode = 0)
{
    KeyRoutingPress(widget, key, modifiers, text, scanCode);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
    QCoreApplication::sendEvent(widget, &release);
}

TEST(MainFrameKeyRouting, KeysGoWhereTheOperatorMeansThemAndStartUpSettingsAreKept)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("DISPLAY", ":offscreen", 1);
    // A set-up of an older version: only the older "Board Setup", kind 5 for FB0.
    orvia::BoardSetup older;
    older.words.fill(-1);
    for (int i = 0; i < 4; ++i) {
        older.words[static_cast<std::size_t>(i)] = i == 0 ? 5 : 0;
        older.words[static_cast<std::size_t>(16 + i)] = 0;
    }
    orvia::ServiceOrDefault<CRegistryStore>().SetBinary(QStringLiteral("ZarnLE Config"), QStringLiteral("Board Setup"), older.ToBytes());
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    orvia::CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(window, nullptr);

    // Start-up wrote the set-up back in the newer form, the kind normalised.
    const auto extended = orvia::ServiceOrDefault<CRegistryStore>().GetBinary(QStringLiteral("ZarnLE Config"),
                                                               QStringLiteral("Board Setup Extended"));
    ASSERT_TRUE(extended);
    orvia::BoardSetupExtended setup;
    ASSERT_TRUE(setup.FromBytes(*extended));
    EXPECT_EQ(setup.slots[0].usage, 1);
    EXPECT_EQ(setup.slots[0].options, 0);
    EXPECT_TRUE(orvia::ServiceOrDefault<CRegistryStore>().KeyExists(QStringLiteral("ZarnLE Config\\Settings")));
    EXPECT_TRUE(orvia::ServiceOrDefault<CRegistryStore>().KeyExists(QStringLiteral("SafeTitle")));
    EXPECT_FALSE(frame->GetFontFileName(QStringLiteral("DejaVu Sans")).isEmpty()) << "the font map of the start";

    // The keyboard reset from the Help menu, with nothing held.
    ASSERT_NE(app.GetKeyRouter(), nullptr);
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_RESET_KEYBOARD));
    EXPECT_EQ(window->GetStatusBar()->GetPaneText(0), QStringLiteral("Keyboard reset successful, 0 keys released"));

    CMfcglView* view = app.GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: no canvas view";
    QMdiSubWindow* properties = app.GetPropertiesFrame();
    ASSERT_NE(properties, nullptr);
    auto* box = new QLineEdit(properties->widget());
    box->setObjectName(QStringLiteral("PageBox"));
    KeyRoutingSpy viewKeys;
    view->installEventFilter(&viewKeys);
    KeyRoutingSpy boxKeys;
    box->installEventFilter(&boxKeys);
    orvia::CKeyRouter& router = *app.GetKeyRouter();

    // Keypad 4 and 2 with NumLock on go to the canvas view, whose keypad
    // commands type them into the message number.
    frame->Preferences().Set(orvia::PrefInt::NumberPadEntry, 0);
    app.GetTimelineDoc()->SetMessageNumber(0);
    KeyRoutingPressAndRelease(box, Qt::Key_4, Qt::KeypadModifier, QStringLiteral("4"));
    KeyRoutingPressAndRelease(box, Qt::Key_2, Qt::KeypadModifier, QStringLiteral("2"));
    QCoreApplication::processEvents();
    EXPECT_EQ(router.GetRoutedCount(), 2);
    EXPECT_EQ(app.GetTimelineDoc()->GetMessageNumber(), 42);
    EXPECT_TRUE(box->text().isEmpty());
    // With "NUMBERPAD ENTRY" they stay in the box, which takes characters.
    frame->Preferences().Set(orvia::PrefInt::NumberPadEntry, 1);
    KeyRoutingPressAndRelease(box, Qt::Key_4, Qt::KeypadModifier, QStringLiteral("4"));
    KeyRoutingPressAndRelease(box, Qt::Key_2, Qt::KeypadModifier, QStringLiteral("2"));
    EXPECT_EQ(router.GetRoutedCount(), 2);
    EXPECT_EQ(box->text(), QStringLiteral("42"));
    // NumLock off: the keypad is the cursor block and stays in the box.
    KeyRoutingPressAndRelease(box, Qt::Key_Left, Qt::KeypadModifier, QString());
    // Escape and the edit keys stay in the box; a shortcut goes to the canvas.
    const int boxPresses = boxKeys.presses;
    KeyRoutingPressAndRelease(box, Qt::Key_Escape, Qt::NoModifier, QString());
    KeyRoutingPressAndRelease(box, Qt::Key_Z, Qt::ControlModifier, QString());
    EXPECT_EQ(boxKeys.presses, boxPresses + 2);
    EXPECT_EQ(router.GetRoutedCount(), 2);
    KeyRoutingPressAndRelease(box, Qt::Key_F6, Qt::NoModifier, QString());
    EXPECT_EQ(router.GetRoutedCount(), 3) << "an accelerator pressed in a page's box";

    // While the current output plays a message (not the canvas's playback)
    // every key but Escape is consumed.
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(app.GetTimelineDoc()->GetFrameBuffer());
    ASSERT_NE(buffer, nullptr);
    buffer->SetPlaying(true);
    const int beforePlaying = boxKeys.presses;
    KeyRoutingPressAndRelease(box, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    KeyRoutingPressAndRelease(box, Qt::Key_4, Qt::KeypadModifier, QStringLiteral("4"));
    EXPECT_EQ(router.GetConsumedCount(), 2);
    KeyRoutingPressAndRelease(box, Qt::Key_Escape, Qt::NoModifier, QString());
    EXPECT_EQ(boxKeys.presses, beforePlaying + 1) << "only Escape reached the box";
    buffer->SetPlaying(false);

    // "FORCE ENGLISH IN UI" under a German keymap: the key that types z
    // (the US layout's Y key, X key code 29) types y.
    box->clear();
    frame->Preferences().Set(orvia::PrefInt::ForceEnglishInUi, 1);
    frame->SetActiveKeyboardLayout(QStringLiteral("de"));
    KeyRoutingPressAndRelease(box, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"), 29);
    EXPECT_EQ(box->text(), QStringLiteral("y"));
    frame->Preferences().Set(orvia::PrefInt::ForceEnglishInUi, 0);
    KeyRoutingPressAndRelease(box, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"), 29);
    EXPECT_EQ(box->text(), QStringLiteral("yz"));
    frame->SetActiveKeyboardLayout(QStringLiteral("us"));

    // A key pressed and never released is released by the reset.
    const int releases = boxKeys.releases;
    box->setFocus();
    KeyRoutingPress(box, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), 56);
    EXPECT_TRUE(app.OnCommand(orvia::cmd::ID_RESET_KEYBOARD));
    EXPECT_EQ(window->GetStatusBar()->GetPaneText(0), QStringLiteral("Keyboard reset successful, 1 keys released"));
    EXPECT_EQ(router.HeldKeyCount(), 0);
    if (QApplication::focusWidget() == box) {
        EXPECT_EQ(boxKeys.releases, releases + 1);
    }

    // The "Skip Warnings" box on the main window, through the frame's message.
    orvia::ui::CMainFrameWarningBoxes* boxes = app.GetWarningBoxes();
    ASSERT_NE(boxes, nullptr);
    int runs = 0;
    boxes->SetRunner([&runs](orvia::ui::CWarningAllDialog& dialog) {
        ++runs;
        EXPECT_EQ(dialog.Button(1)->text(), QStringLiteral("&OK"));
        dialog.SkipBox()->click();
        return 1;
    });
    intptr_t answer = 0;
    ASSERT_TRUE(orvia::SendMessage(frame->Receiver(), orvia::msg::UWM_SHOW_WARNING, 1, 0,
                                   orvia::MakePayload<QString>(QStringLiteral("Check the key")), 1000, &answer));
    EXPECT_EQ(answer, 1);
    ASSERT_TRUE(orvia::SendMessage(frame->Receiver(), orvia::msg::UWM_SHOW_WARNING, 1, 0,
                                   orvia::MakePayload<QString>(QStringLiteral("Check the key")), 1000, &answer));
    EXPECT_EQ(runs, 1) << "skipped once ticked";
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("VNXFNTSaveOptions"),
                                                       QStringLiteral("SkipWarnings"), 0),
              0)
        << "the frame's own flag changed, not the shared one";
    frame->ShowMessageWarning(QStringLiteral("Bad record"));
    ASSERT_NE(boxes->MessageReadingError(), nullptr);
    EXPECT_EQ(boxes->MessageReadingError()->windowTitle(), QStringLiteral("Message Reading Error"));
    // It holds the mouse and keys: a key pressed anywhere closes it as OK.
    QKeyEvent anyKey(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(window, &anyKey);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(boxes->MessageReadingError(), nullptr) << "a key anywhere closes it";
    view->removeEventFilter(&viewKeys);
    app.ExitInstance();
}

} // namespace
