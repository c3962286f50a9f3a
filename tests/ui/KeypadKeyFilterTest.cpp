// The numeric keypad as the main frame sees it through the application's
// key presses: the keypad's Enter reads the document's current message
// number (once, however many widgets the press passes), the main Enter does
// not; the keypad's digits, minus and decimal point bring the canvas frame
// forward unless numeric keypad entry is on; the press goes on to its
// widget either way.

#include "ui/KeypadKeyFilter.h"

#include "ui/MessageNumberField.h"

#include "EditorTestSupport.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/CanvasView.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A canvas view without the focus that counts its frame's activations.
class ActivationCountingView : public orvia::ICanvasView
{
public:
    bool IsLive() const override { return false; }
    void SetLive(bool) override {}
    void DrawNow() override {}
    void ClearPendingText() override {}
    bool StartPlay() override { return false; }
    void TransferSceneToOutput() override {}
    void SetCurrentFrame(int32_t) override {}
    bool HasFocus() const override { return false; }
    void TakeFocus() override {}
    void ActivateFrame() override { ++activations; }
    bool IsFrameBufferPlaying() const override { return false; }
    void PostStopCommand() override {}
    void SendEscape() override {}
    bool GetMaximumViewport(int32_t*, int32_t*) const override { return false; }
    int activations = 0;
};

// A widget that takes the keys that reach it, inside a parent it would
// otherwise hand them to.
class KeyTaker : public QWidget
{
public:
    using QWidget::QWidget;
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        event->ignore(); // on to the parent as well
    }
};

// A press as the window system gives it: each with a time of its own.
void Press(QWidget& to, int key, Qt::KeyboardModifiers modifiers)
{
    static uint64_t time = 1000;
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    event.setTimestamp(time += 40);
    QApplication::sendEvent(&to, &event);
}

TEST(KeypadKeyFilterTest, TheKeypadsEnterReadsTheCurrentNumberAndItsDigitsBringTheCanvasForward)
{
    orvia::test::WidgetApplication();
    orvia::test::TempDir settings;
    CRegistryStore store(settings.file("settings.reg"));
    const CS canvas(720, 486, 9, 10, 0, 0, 29.97f);
    orvia::test::EditorCanvas editor(canvas);
    orvia::ScopedService<CTimelineDoc> documentService(&editor.Document());
    orvia::CMainFrame frame(&store);
    ActivationCountingView view;
    orvia::ScopedService<orvia::ICanvasView> viewService(&view);
    const QString folder = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder());
    QDir().mkpath(folder);
    const int32_t number = 4711;
    // The number after it too: a press handed over twice would read both.
    for (int32_t saved : {number, number + 1}) {
        ASSERT_TRUE(orvia::test::WriteTextMessage(
            (folder + QStringLiteral("/%1.orv").arg(saved, 8, 10, QLatin1Char('0'))).toStdString(), canvas,
            QStringLiteral("keypad")));
    }
    editor.Document().SetMessageNumber(number);

    orvia::CKeypadKeyFilter filter(frame);
    QApplication::instance()->installEventFilter(&filter);
    QWidget parent;
    KeyTaker child(&parent);
    Press(child, Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(filter.GetReadCount(), 0) << "the main Enter reads nothing";
    EXPECT_EQ(editor.Document().GetMessageNumber(), number);
    Press(child, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(filter.GetReadCount(), 1);
    EXPECT_EQ(editor.Document().GetMessageNumber(), number + 1) << "the next read's number";
    EXPECT_EQ(child.keys, 2) << "the presses go on to their widget";

    view.activations = 0;
    Press(child, Qt::Key_5, Qt::KeypadModifier);
    Press(child, Qt::Key_Minus, Qt::KeypadModifier);
    Press(child, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(view.activations, 3);
    Press(child, Qt::Key_5, Qt::NoModifier);
    EXPECT_EQ(view.activations, 3) << "the digit row is not the keypad";
    frame.Preferences().Set(orvia::PrefInt::NumberPadEntry, 1);
    Press(child, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(view.activations, 3) << "numeric keypad entry keeps the digits in the focused control";
    QApplication::instance()->removeEventFilter(&filter);
}

// The operator types a number into the message-number bar and presses the
// keypad's Enter there: the main frame sees the press before the bar does,
// and the message read is the number typed, not the one the bar showed.
// Afterwards the bar shows the number the next read takes; the bar's own
// Enter then changes nothing.
TEST(KeypadKeyFilterTest, TheKeypadsEnterInTheNumberBarReadsTheNumberTyped)
{
    orvia::test::WidgetApplication();
    orvia::test::TempDir settings;
    CRegistryStore store(settings.file("settings.reg"));
    const CS canvas(720, 486, 9, 10, 0, 0, 29.97f);
    orvia::test::EditorCanvas editor(canvas);
    orvia::ScopedService<CTimelineDoc> documentService(&editor.Document());
    orvia::CMainFrame frame(&store);
    ActivationCountingView view;
    orvia::ScopedService<orvia::ICanvasView> viewService(&view);
    const QString folder = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder());
    QDir().mkpath(folder);
    for (int32_t saved : {1, 3}) {
        ASSERT_TRUE(orvia::test::WriteTextMessage(
            (folder + QStringLiteral("/%1.orv").arg(saved, 8, 10, QLatin1Char('0'))).toStdString(), canvas,
            QStringLiteral("message %1").arg(saved)));
    }
    QLineEdit field;
    orvia::CMessageNumberField bar(&field, editor.Document());
    orvia::ScopedService<orvia::IMessageNumberBar> barService(&bar);
    editor.Document().SetMessageNumber(3);
    ASSERT_EQ(field.text(), QStringLiteral("3"));

    orvia::CKeypadKeyFilter filter(frame);
    QApplication::instance()->installEventFilter(&filter);
    field.selectAll();
    QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, QStringLiteral("1"));
    QApplication::sendEvent(&field, &one);
    ASSERT_EQ(field.text(), QStringLiteral("1"));
    Press(field, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::instance()->removeEventFilter(&filter);

    EXPECT_EQ(filter.GetReadCount(), 1);
    EXPECT_TRUE(editor.Document().GetMessageFile().endsWith(QStringLiteral("00000001.orv")))
        << editor.Document().GetMessageFile().toStdString();
    EXPECT_EQ(editor.Document().GetMessageNumber(), 2) << "the number after the one read";
    EXPECT_EQ(field.text(), QStringLiteral("2"));
}

} // namespace
