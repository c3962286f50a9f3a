// Commands that nothing carries out yet: their tool-bar buttons stay
// disabled with the canvas view open and their tool tips say they are not
// built; keys for them are refused; menu items take the same tool tip.
// Erase, whose handler is the document's, stays enabled.

#include "ui/MainFrameWnd.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "support/WidgetApplication.h"
#include "ui/MainMenuBar.h"
#include "views/MfcglView.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

class NotBuiltCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        for (const char* key : {"Main Frame", "Canvas", "ToolBar", "Playout", "Manipulator", "Preference"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        m_core = std::make_unique<CMainFrame>();
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        // The application's commands as its table answers them.
        m_window->SetApplicationCommands(CMainFrameWnd::ApplicationCommands{
            [](uint32_t) { return false; },
            [](uint32_t command) {
                return command == ID_SHOW_BASIC_WINDOWS || command == ID_FILE_OPEN || command == ID_SHORTCUT_KEYS ||
                       command == ID_FILE_NEW || command == ID_NEW_CANVAS;
            },
            [](uint32_t) { return false; }});
        ASSERT_TRUE(m_window->OnCreate());
        m_window->AddCanvasView(new CMfcglView(&m_document));
        m_window->OnIdleUpdate();
    }

    QAction* Button(uint32_t command) const
    {
        for (QAction* action : m_window->GetToolBar(ID_VIEW_TOOLS_BAR)->actions()) {
            if (action->data().toUInt() == command)
                return action;
        }
        return nullptr;
    }

    std::unique_ptr<CMainFrame> m_core;
    CTimelineDoc m_document;
    std::unique_ptr<CMainFrameWnd> m_window;
};

// Every object button of the tools bar whose command has no handler is
// disabled and says so, and its key is refused.
TEST_F(NotBuiltCommands, TheObjectButtonsWithoutAHandlerAreDisabledAndSaySo)
{
    for (QAction* button : m_window->GetToolBar(ID_VIEW_TOOLS_BAR)->actions()) {
        if (!button->data().isValid() || button->isSeparator())
            continue;
        const uint32_t command = button->data().toUInt();
        if (m_window->HasCommandHandler(command))
            continue;
        const QString text = button->text();
        EXPECT_FALSE(button->isEnabled()) << text.toStdString();
        EXPECT_EQ(button->toolTip(), CMainFrameWnd::NotBuiltToolTip(text));
        EXPECT_FALSE(m_window->IsCommandRunnable(command)) << text.toStdString() << ": its key is refused too";
    }
}

TEST_F(NotBuiltCommands, ButtonsWithAHandlerKeepTheirStateAndTip)
{
    const std::pair<uint32_t, const char*> built[] = {
        {ID_ERASE, "Erase"}, {ID_TOGGLE_WINDOW_FRAMES, "Frames"}, {ID_SHOW_BASIC_WINDOWS, "Basic Windows"},
        {ID_INSERT_CLOCK, "Clock"}, {ID_INSERT_TIMER, "Timer"}, {ID_INSERT_SPLINE_WINDOW, "Spline"},
        {ID_TOGGLE_CANVAS_BACKGROUND, "Canvas Color"}, {ID_CHANGE_BACKGROUND, "Background"},
        {ID_INSERT_3D_PRIMITIVE, "3D Primitive"}};
    for (const auto& [command, text] : built) {
        QAction* button = Button(command);
        ASSERT_NE(button, nullptr) << text;
        EXPECT_TRUE(m_window->HasCommandHandler(command)) << text;
        EXPECT_TRUE(button->isEnabled()) << text;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(text));
        EXPECT_TRUE(m_window->IsCommandRunnable(command)) << text;
    }
    // Commands other windows carry out: the canvas view's, the document's,
    // the main frame's and the canvas frame's.
    for (uint32_t command : {ID_TRANSFER_SCENE_TO_OUTPUT, ID_SEND_SCENE_TO_OUTPUT, ID_SWAP_OUTPUT_CHANNELS,
                             ID_EDIT_UNDO, ID_READ_NEXT, ID_NEXT_FRAME, ID_INSERT_MEDIA, ID_SHOW_MEDIA_PROPERTIES,
                             ID_INSERT_VIDEO_OBJECT, ID_INSERT_TEMPLATE_FIELD})
        EXPECT_TRUE(m_window->HasCommandHandler(command)) << FindCommand(command)->name;
}

// The edited text window's commands that come by the main window (tool-bar
// buttons, menus, keys) are built: none is greyed and their keys run.
TEST_F(NotBuiltCommands, TheTextWindowCommandsOfTheMainWindowAreBuilt)
{
    for (uint32_t command :
         {ID_ALIGN_LEFT, ID_ALIGN_RIGHT, ID_ALIGN_TOP, ID_ALIGN_BOTTOM, ID_MAKE_SAME_WIDTH, ID_SELECT_NEXT_WINDOW,
          ID_SELECT_PREV_WINDOW, ID_PICKUP_COLOR_FONT, ID_ROW_SHIFT_LOCK, ID_TOGGLE_WORD_WRAP, ID_LEFT_JUSTIFY,
          ID_CENTER_JUSTIFY, ID_RIGHT_JUSTIFY, ID_VERTICAL_CENTER, ID_CENTER_JUSTIFY_KEY, ID_CENTER_PAGE}) {
        SCOPED_TRACE(FindCommand(command)->name);
        EXPECT_TRUE(CMfcglView::HandlesTextWindowCommand(command));
        EXPECT_TRUE(m_window->HasCommandHandler(command));
        for (QToolBar* bar : m_window->findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                if (action->data().isValid() && action->data().toUInt() == command) {
                    EXPECT_NE(action->toolTip(), CMainFrameWnd::NotBuiltToolTip(action->text()));
                }
            }
        }
    }
    // A key of one (Alt+F1 centres the row) is not refused.
    EXPECT_TRUE(m_window->IsCommandRunnable(ID_CENTER_JUSTIFY_KEY));
    // The view's own transport and insert rows are not text window commands.
    EXPECT_FALSE(CMfcglView::HandlesTextWindowCommand(ID_PLAY_ANIMATION));
    EXPECT_FALSE(CMfcglView::HandlesTextWindowCommand(ID_INSERT_CRAWL));
}

// A menu item of a command that is not built takes the same tool tip; built
// ones keep none of their own.
TEST_F(NotBuiltCommands, MenuItemsSayWhenTheirCommandIsNotBuilt)
{
    CMainMenuBar::Hooks hooks;
    hooks.enabled = [](uint32_t command) { return command != ID_EDIT_PASTE; };
    hooks.notBuiltTip = [](uint32_t command, const QString& text) {
        return command == ID_EDIT_PASTE ? CMainFrameWnd::NotBuiltToolTip(text) : QString();
    };
    CMainMenuBar bar(std::move(hooks), nullptr, nullptr);
    EXPECT_FALSE(bar.Choose(bar.EditMenu(), ID_EDIT_PASTE));
    for (QAction* action : bar.EditMenu()->actions()) {
        if (action->data().toUInt() == ID_EDIT_PASTE) {
            EXPECT_EQ(action->toolTip(), QStringLiteral("Paste: not built yet"));
        } else if (action->data().toUInt() == ID_EDIT_COPY) {
            EXPECT_EQ(action->toolTip(), action->text().remove(QLatin1Char('&')));
        }
    }
    EXPECT_TRUE(bar.EditMenu()->toolTipsVisible());
    // Through the main window every item of its menus has a handler.
    for (QMenu* menu :
         {m_window->findChild<CMainMenuBar*>()->FileMenu(), m_window->findChild<CMainMenuBar*>()->EditMenu()}) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->data().isValid()) {
                EXPECT_TRUE(m_window->HasCommandHandler(action->data().toUInt())) << action->text().toStdString();
            }
        }
    }
}

} // namespace
} // namespace orvia::test
