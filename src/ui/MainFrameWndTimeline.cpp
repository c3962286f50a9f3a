// The main window's part in the timeline window's place: its stored layout
// "Time Line" over the default place under the canvas, and the scene tree
// kept directly left of it.

#include "ui/MainFrameWnd.h"

#include "core/preferences/Preferences.h"
#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"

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
