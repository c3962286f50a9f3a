// Play-out mode through the main window's "Playout Mode Button" (40048,
// offscreen): entering presses the button with its second image, takes
// Edit off the menu bar, reduces Configuration to Preferences and the two
// profile items, hides the timeline and both editing bars; leaving gives
// every menu back with the same items in the same order and shows both
// bars again. With only one of the two bars shown before, both stay hidden.

#include "app/OrviaApp.h"

#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace playout_mode_menus_test {

struct MenuLine
{
    QString title;
    QString text;
    uint32_t command;
    bool separator;
    bool operator==(const MenuLine&) const = default;
};

std::vector<MenuLine> MenuLines(const CMainMenuBar& bar)
{
    std::vector<MenuLine> lines;
    for (QAction* top : bar.actions()) {
        lines.push_back({top->text(), {}, 0, false});
        if (QMenu* menu = top->menu()) {
            for (QAction* item : menu->actions())
                lines.push_back({top->text(), item->text(), item->data().toUInt(), item->isSeparator()});
        }
    }
    return lines;
}

QAction* PlayoutButton(CMainFrameWnd& window)
{
    QToolBar* bar = window.GetToolBar(orvia::cmd::ID_VIEW_PLAYOUT_MODE_BAR);
    if (!bar)
        return nullptr;
    for (QAction* action : bar->actions()) {
        if (action->data().toUInt() == orvia::cmd::ID_TOGGLE_PLAYOUT_MODE)
            return action;
    }
    return nullptr;
}

void Toggle(QAction& button)
{
    button.trigger();
    QApplication::processEvents();
}

TEST(PlayoutModeMenus, OnAndOffLeavesEveryMenuItemInOrder)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    ASSERT_FALSE(window->IsPlayoutMode());
    QAction* button = PlayoutButton(*window);
    ASSERT_NE(button, nullptr);
    CMainMenuBar* bar = window->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    QToolBar* tools = window->GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR);
    QToolBar* alignment = window->GetToolBar(orvia::cmd::ID_VIEW_ALIGNMENT_BAR);
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(alignment, nullptr);
    tools->show();
    alignment->show();
    // The menu's update runs first, as when the operator opens the menu.
    app.OnUpdateCommand(orvia::cmd::ID_WINDOW_TIMELINE);
    ASSERT_TRUE(app.OnCommand(orvia::cmd::ID_WINDOW_TIMELINE));
    ASSERT_NE(app.GetTimelineFrame(), nullptr);
    ASSERT_TRUE(app.GetTimelineFrame()->isVisible());
    const std::vector<MenuLine> before = MenuLines(*bar);

    Toggle(*button);
    ASSERT_TRUE(window->IsPlayoutMode());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(button->property("buttonImage").toInt(), 1);
    EXPECT_FALSE(bar->actions().contains(bar->EditMenu()->menuAction()));
    std::vector<uint32_t> configuration;
    for (QAction* item : bar->ConfigurationMenu()->actions())
        configuration.push_back(item->data().toUInt());
    EXPECT_EQ(configuration, (std::vector<uint32_t>{32897, 33495, 33496}));
    EXPECT_TRUE(tools->isHidden());
    EXPECT_TRUE(alignment->isHidden());
    EXPECT_FALSE(app.GetTimelineFrame()->isVisible());

    Toggle(*button);
    ASSERT_FALSE(window->IsPlayoutMode());
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->property("buttonImage").toInt(), 0);
    EXPECT_EQ(MenuLines(*bar), before);
    EXPECT_FALSE(tools->isHidden());
    EXPECT_FALSE(alignment->isHidden());
    EXPECT_TRUE(app.GetTimelineFrame()->isVisible());

    // One of the two bars shown before: both hidden after.
    alignment->hide();
    Toggle(*button);
    Toggle(*button);
    EXPECT_TRUE(tools->isHidden());
    EXPECT_TRUE(alignment->isHidden());
    EXPECT_EQ(MenuLines(*bar), before);
}

} // namespace playout_mode_menus_test
