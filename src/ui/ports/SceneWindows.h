#pragma once

// ISceneWindows: the canvas document's docking views as the main window
// keeps their layouts: the scene tree (all scenes), the scene graph, the
// time line and the key-frame graph. Each view lives in a child window of
// the main window's child-window area; the main window stores and places
// that frame, and anchors the scene tree and the time line to the scene
// graph while "ANCHOR SCENE WINDOWS" is on.
//
// A service of the subsystem that makes these views; without it (not built
// yet) the canvas document has none of them: nothing of them is stored or
// placed, and the anchoring flag is only kept in the preferences.
//
// Implemented by: src/app/SceneWindowFrames.h, installed at start-up

class QMdiSubWindow;

namespace orvia::ui {

enum class SceneWindowKind
{
    SceneTree,
    SceneGraph,
    TimeLine,
    KeyFrame,
};

class ISceneWindows
{
public:
    virtual ~ISceneWindows() = default;
    // The frame of the canvas document's first view of that kind; null
    // when the document has none.
    virtual QMdiSubWindow* Frame(SceneWindowKind kind) = 0;
    // The anchoring flag, copied into each of the views' own copy (scene
    // tree, scene graph, time line; those present).
    virtual void SetAnchored(bool anchored) = 0;
};

} // namespace orvia::ui
