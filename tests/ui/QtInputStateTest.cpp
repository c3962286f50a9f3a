// The keyboard and mouse state from the window system: arrow keys followed
// through the application's key events (each held key once, however many
// receivers see it), nothing held after the application loses the keyboard;
// Escape pressed during a long operation, whose other keys are held back.

#include "ui/QtInputState.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(QtInputStateTest, ArrowKeysCountWhileHeld)
{
    orvia::test::WidgetApplication();
    CQtInputState input(QApplication::instance());
    QWidget parent;
    QWidget child(&parent);
    EXPECT_FALSE(input.ArrowKeyDown());
    const auto send = [](QWidget& to, QEvent::Type type, int key) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(&to, &event);
    };
    send(child, QEvent::KeyPress, Qt::Key_Left);
    send(parent, QEvent::KeyPress, Qt::Key_Left); // the same key on its way up
    send(child, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_TRUE(input.ArrowKeyDown());
    send(child, QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_TRUE(input.ArrowKeyDown()) << "Up is still held";
    send(child, QEvent::KeyRelease, Qt::Key_Up);
    EXPECT_FALSE(input.ArrowKeyDown());
    send(child, QEvent::KeyPress, Qt::Key_A);
    EXPECT_FALSE(input.ArrowKeyDown());

    send(child, QEvent::KeyPress, Qt::Key_Down);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(QApplication::instance(), &deactivate);
    EXPECT_FALSE(input.ArrowKeyDown());
    // Nothing is held on the offscreen display.
    EXPECT_FALSE(input.ShiftDown());
    EXPECT_FALSE(input.ControlDown());
    EXPECT_FALSE(input.PrimaryButtonDown());
}

// A widget that counts the keys that reach it.
class KeyCounter : public QWidget
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

TEST(QtInputStateTest, EscapeWaitingForTheLoopIsSeenAndOtherKeysAreHeldBack)
{
    orvia::test::WidgetApplication();
    CQtInputState input(QApplication::instance());
    KeyCounter widget;
    // Nothing pressed: the poll answers no.
    input.ResetEscape();
    EXPECT_FALSE(input.EscapePressed());
    // Keys still waiting in the loop while a long operation runs.
    QApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    QApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(input.EscapePressed());
    EXPECT_EQ(widget.keys, 0) << "a key pressed during the operation starts nothing";
    EXPECT_TRUE(input.EscapePressed()) << "pressed since the reset";
    input.ResetEscape();
    EXPECT_FALSE(input.EscapePressed());
    // Outside a poll the keys reach the windows as ever.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    QApplication::sendEvent(&widget, &key);
    EXPECT_EQ(widget.keys, 1);
}

TEST(QtInputStateTest, AWaitThatDeliversItsOwnEventsTakesEachEscapeOnceAndLosesNoKey)
{
    orvia::test::WidgetApplication();
    CQtInputState input(QApplication::instance());
    KeyCounter widget;
    input.ResetEscape();
    QApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    QApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_TRUE(input.TakeEscapePress());
    EXPECT_FALSE(input.TakeEscapePress()) << "taken once";
    EXPECT_EQ(widget.keys, 2) << "the wait's own delivery reached the windows";
}

} // namespace
