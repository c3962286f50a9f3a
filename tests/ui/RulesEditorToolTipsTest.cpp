// The rules editor's tooltip timings: a tip shows after the initial delay,
// the next one at once while a tip still shows, and leaving takes it down.

#include "support/WidgetApplication.h"
#include "ui/transitiondialogs/ConditionalTransitionDlg.h"
#include "ui/transitiondialogs/ToolTipTimings.h"

#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPushButton>
#include <QCoreApplication>
#include <QThread>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace rules_editor_tooltips_test {

using orvia::ui::CToolTipTimings;

// Handles events until `done` answers true or `ms` have passed.
template <typename Done>
bool WaitForTip(Done done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

void HoverFor(QWidget* control)
{
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(control, &help);
}

TEST(RulesEditorToolTips, TheFirstTipWaitsTheNextFollowsAtOnceLeavingHidesIt)
{
    orvia::test::WidgetApplication();
    QToolTip::hideText();
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* add = new QPushButton(QStringLiteral("Add"), &panel);
    auto* remove = new QPushButton(QStringLiteral("Delete"), &panel);
    add->setToolTip(QStringLiteral("Add a rule"));
    remove->setToolTip(QStringLiteral("Delete the rule"));
    layout->addWidget(add);
    layout->addWidget(remove);
    CToolTipTimings timings(&panel);
    timings.Watch(add);
    timings.Watch(remove);
    panel.show();

    QElapsedTimer clock;
    clock.start();
    HoverFor(add);
    EXPECT_FALSE(QToolTip::isVisible()) << "not at once";
    ASSERT_TRUE(WaitForTip([] { return QToolTip::isVisible(); }, 5000));
    EXPECT_GE(clock.elapsed(), CToolTipTimings::kInitialMs - 50);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Add a rule"));

    HoverFor(remove);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Delete the rule")) << "reshown without a delay";

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(remove, &leave);
    EXPECT_TRUE(WaitForTip([] { return !QToolTip::isVisible(); }, 2000));
}

TEST(RulesEditorToolTips, TheEditorsControlsKeepTheirTipsForTheDelay)
{
    orvia::test::WidgetApplication();
    QToolTip::hideText();
    orvia::ui::CConditionalTransitionDlg editor(nullptr);
    editor.show();
    QWidget* control = nullptr;
    for (QWidget* child : editor.findChildren<QWidget*>()) {
        if (!child->toolTip().isEmpty() && child->isVisible()) {
            control = child;
            break;
        }
    }
    ASSERT_NE(control, nullptr);
    HoverFor(control);
    EXPECT_FALSE(QToolTip::isVisible());
    ASSERT_TRUE(WaitForTip([] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), control->toolTip());
    QToolTip::hideText();
}

} // namespace rules_editor_tooltips_test
