// The keyboard and mouse state from the window system: arrow keys followed
// through the application's key events (each held key once, however many
// receivers see it), nothing held after the application loses the keyboard.

#include "ui/QtInputState.h"

#include "support/WidgetApplication.h"

#include <QApplication>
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

} // namespace
