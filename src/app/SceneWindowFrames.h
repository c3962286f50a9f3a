#pragma once

// CSceneWindowFrames: the frames of the canvas document's docking views as
// the main window stores and places their layouts (ui/ports/SceneWindows.h):
// the timeline's, the scene graph's, the scene tree's and the keyframe
// graph's frames once they are made.
//
// While the scene windows are anchored ("ANCHOR SCENE WINDOWS") they move
// together: when the operator moves or sizes the scene graph, the canvas
// frame moves to its right and the scene tree to its left, both taking its
// top and height and keeping their widths; when the scene tree moves or is
// sized, the scene graph moves to its right. A minimised or maximised frame
// neither leads nor follows, and a move this makes leads nothing further.
// User-interface thread only.

#include "ui/ports/SceneWindows.h"

#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>

#include <functional>

namespace orvia {

class CSceneWindowFrames : public QObject, public ui::ISceneWindows
{
public:
    void SetTimelineFrame(QMdiSubWindow* frame) { m_timeline = frame; }
    void SetSceneGraphFrame(QMdiSubWindow* frame);
    void SetSceneTreeFrame(QMdiSubWindow* frame);
    void SetKeyframeGraphFrame(QMdiSubWindow* frame) { m_keyframeGraph = frame; }
    // The canvas view's frame (null: none), asked at each linked move.
    void SetCanvasFrameSource(std::function<QMdiSubWindow*()> canvas) { m_canvas = std::move(canvas); }
    QMdiSubWindow* Frame(ui::SceneWindowKind kind) override;
    void SetAnchored(bool anchored) override { m_anchored = anchored; }
    bool IsAnchored() const { return m_anchored; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowSceneGraph();
    void FollowSceneTree();

    QPointer<QMdiSubWindow> m_timeline;
    QPointer<QMdiSubWindow> m_sceneGraph;
    QPointer<QMdiSubWindow> m_sceneTree;
    QPointer<QMdiSubWindow> m_keyframeGraph;
    std::function<QMdiSubWindow*()> m_canvas;
    bool m_anchored = true;
    bool m_moving = false;
};

} // namespace orvia
