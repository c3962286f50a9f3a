// The main window's part in a play-out change: the mode button, the menu
// bar, and the tools and alignment bars.

#include "ui/MainFrameWnd.h"

#include "document/commands/CommandIds.h"
#include "ui/MainMenuBar.h"
#include "ui/ToolBarImages.h"

#include <QAction>
#include <QToolBar>

namespace {

// The image index the mode button shows (0 editing, 1 play-out).
const char* const kPlayoutButtonImageProperty = "buttonImage";

} // namespace

void CMainFrameWnd::ApplyPlayoutButton()
{
    QToolBar* playout = GetToolBar(orvia::cmd::ID_VIEW_PLAYOUT_MODE_BAR);
    if (!playout)
        return;
    for (QAction* action : playout->actions()) {
        if (action->data().toUInt() != orvia::cmd::ID_TOGGLE_PLAYOUT_MODE)
            continue;
        action->setChecked(m_playoutMode);
        action->setIcon(m_playoutMode ? orvia::ui::ToolBarImageOn(orvia::cmd::ID_TOGGLE_PLAYOUT_MODE, action->text(),
                                                                  playout->iconSize())
                                      : orvia::ui::ToolBarImage(orvia::cmd::ID_TOGGLE_PLAYOUT_MODE, action->text(),
                                                                playout->iconSize()));
        action->setProperty(kPlayoutButtonImageProperty, m_playoutMode ? 1 : 0);
    }
}

void CMainFrameWnd::ApplyPlayoutMode()
{
    if (!GetToolBar(orvia::cmd::ID_VIEW_PLAYOUT_MODE_BAR))
        return;
    ApplyPlayoutButton();
    if (m_applyPlayoutMenus)
        m_applyPlayoutMenus();
    else
        ApplyPlayoutMenuBar();
    QToolBar* tools = GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR);
    QToolBar* alignment = GetToolBar(orvia::cmd::ID_VIEW_ALIGNMENT_BAR);
    if (m_playoutMode) {
        m_toolsBarWasShown = tools && !tools->isHidden();
        m_alignmentBarWasShown = alignment && !alignment->isHidden();
        for (QToolBar* bar : {tools, alignment}) {
            if (bar)
                bar->hide();
        }
    } else {
        const bool both = m_toolsBarWasShown && m_alignmentBarWasShown;
        for (QToolBar* bar : {tools, alignment}) {
            if (bar)
                bar->setVisible(both);
        }
    }
    ApplyPlayoutModeToPropertySheet();
    RebuildSceneGraphForPlayoutMode();
}

void CMainFrameWnd::ApplyPlayoutMenuBar()
{
    CMainMenuBar* bar = GetMenuBar();
    if (!bar || !bar->ConfigurationMenu())
        return;
    if (m_playoutMode)
        m_playoutMenus.Enter(*bar, bar->EditMenu(), nullptr, *bar->ConfigurationMenu(), nullptr);
    else
        m_playoutMenus.Leave(*bar, *bar->ConfigurationMenu());
}
