// The main window's part in the timeline window's place: its stored layout
// "Time Line" over the default place under the canvas, and the scene tree
// kept directly left of it.

#include "ui/MainFrameWnd.h"

#include "core/preferences/Preferences.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "ui/MDIClientWnd.h"
#include "views/keyframes/GraphFrame.h"
#include "views/keyframes/GraphView.h"
#include "views/timeline/TimelineFrame.h"
#include "views/timeline/TimelineView.h"

#include <QMdiSubWindow>

using orvia::ui::LayoutRect;
using orvia::ui::SceneWindowKind;

bool CMainFrameWnd::PlaceTimelineFrame(QWidget& content)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(content.parentWidget());
    if (!frame)
        return false;
    RestoreWindowRect(frame, QStringLiteral("Time Line"), DefaultSceneWindowPlace(SceneWindowKind::TimeLine));
    return true;
}

bool CMainFrameWnd::IsSceneTreeBesideTimeline() const
{
    return m_frame.Preferences().IsOn(orvia::PrefInt::AnchorSceneWindows);
}

void CMainFrameWnd::KeepSceneTreeBeside(QWidget& content)
{
    const auto* timeline = qobject_cast<QMdiSubWindow*>(content.parentWidget());
    orvia::ui::ISceneWindows* views = orvia::Service<orvia::ui::ISceneWindows>();
    QMdiSubWindow* tree = views ? views->Frame(SceneWindowKind::SceneTree) : nullptr;
    if (!timeline || !tree || tree == timeline || tree->isMinimized())
        return;
    const QRect at = timeline->geometry();
    tree->setGeometry(at.left() - tree->width(), at.top(), tree->width(), at.height());
}

namespace {

// The main menu's commands that the active timeline view takes.
bool TimelineTakesMenuCommand(uint32_t command)
{
    using namespace orvia::cmd;
    switch (command) {
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_EDIT_DELETE:
    case ID_COPY_SELECTED_KEYFRAMES:
    case ID_ADD_KEYFRAME:
    case ID_DELETE_KEYFRAMES:
    case ID_MODIFY_KEYFRAME_ATTRIBUTES:
    case ID_COPY_MULTIPLE_KEYFRAMES:
    case ID_PASTE_MULTIPLE_KEYFRAMES:
    case ID_MOVE_MULTIPLE_KEYFRAMES:
    case ID_DELETE_MULTIPLE_KEYFRAMES:
    case ID_COPY_ANIMATION_STATE:
    case ID_PASTE_ANIMATION_STATE:
        return true;
    default:
        return false;
    }
}

orvia::timeline::CTimelineView* ActiveTimelineView(const QMdiArea* area)
{
    QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    auto* frame = active ? dynamic_cast<orvia::timeline::CTimelineFrame*>(active->widget()) : nullptr;
    return frame ? &frame->View() : nullptr;
}

// The copy commands (menu, shortcut keys) the active keyframe graph takes:
// the selected key's value and the selected curve's key track.
bool GraphTakesMenuCommand(uint32_t command)
{
    return command == orvia::cmd::ID_COPY_SELECTED_KEYFRAMES || command == orvia::cmd::ID_COPY_TIMELINE;
}

orvia::keyframes::CGraphView* ActiveGraphView(const QMdiArea* area)
{
    QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    auto* frame = active ? dynamic_cast<orvia::keyframes::CGraphFrame*>(active->widget()) : nullptr;
    return frame ? &frame->View() : nullptr;
}

} // namespace

bool CMainFrameWnd::OfferTimelineCommand(uint32_t command)
{
    if (orvia::keyframes::CGraphView* graph = GraphTakesMenuCommand(command) ? ActiveGraphView(m_mdiClient) : nullptr)
        return graph->OnCommand(command);
    orvia::timeline::CTimelineView* view = TimelineTakesMenuCommand(command) ? ActiveTimelineView(m_mdiClient) : nullptr;
    return view && view->OnKeyCommand(command);
}

bool CMainFrameWnd::TimelineCommandState(uint32_t command, bool& enabled) const
{
    orvia::timeline::CTimelineView* view = TimelineTakesMenuCommand(command) ? ActiveTimelineView(m_mdiClient) : nullptr;
    if (!view)
        return false;
    if (!view->KeyCommandUpdate(command, enabled, nullptr))
        enabled = true;
    return true;
}
