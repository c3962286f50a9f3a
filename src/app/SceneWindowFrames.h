#pragma once

// CSceneWindowFrames: the frames of the canvas document's docking views as
// the main window stores and places their layouts (ui/ports/SceneWindows.h):
// the timeline's, the scene graph's and the scene tree's frames once they
// are made; the keyframe graph is not built yet and has none.

#include "ui/ports/SceneWindows.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace orvia {

class CSceneWindowFrames : public ui::ISceneWindows
{
public:
    void SetTimelineFrame(QMdiSubWindow* frame) { m_timeline = frame; }
    void SetSceneGraphFrame(QMdiSubWindow* frame) { m_sceneGraph = frame; }
    void SetSceneTreeFrame(QMdiSubWindow* frame) { m_sceneTree = frame; }
    QMdiSubWindow* Frame(ui::SceneWindowKind kind) override
    {
        switch (kind) {
        case ui::SceneWindowKind::TimeLine:
            return m_timeline.data();
        case ui::SceneWindowKind::SceneGraph:
            return m_sceneGraph.data();
        case ui::SceneWindowKind::SceneTree:
            return m_sceneTree.data();
        default:
            return nullptr;
        }
    }
    // The scene windows keep no copy of their own: the main window's
    // preference is read when they are placed.
    void SetAnchored(bool anchored) override { (void)anchored; }

private:
    QPointer<QMdiSubWindow> m_timeline;
    QPointer<QMdiSubWindow> m_sceneGraph;
    QPointer<QMdiSubWindow> m_sceneTree;
};

} // namespace orvia
