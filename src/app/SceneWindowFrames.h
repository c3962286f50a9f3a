#pragma once

// CSceneWindowFrames: the frames of the canvas document's docking views as
// the main window stores and places their layouts (ui/ports/SceneWindows.h):
// the timeline's frame once it is made; the scene tree, scene graph and
// keyframe graph are not built yet and have none.

#include "ui/ports/SceneWindows.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace orvia {

class CSceneWindowFrames : public ui::ISceneWindows
{
public:
    void SetTimelineFrame(QMdiSubWindow* frame) { m_timeline = frame; }
    QMdiSubWindow* Frame(ui::SceneWindowKind kind) override
    {
        return kind == ui::SceneWindowKind::TimeLine ? m_timeline.data() : nullptr;
    }
    // The timeline keeps no copy of its own: the main window's preference
    // is read when the timeline moves.
    void SetAnchored(bool anchored) override { (void)anchored; }

private:
    QPointer<QMdiSubWindow> m_timeline;
};

} // namespace orvia
