#pragma once

// ISceneView: the scene view of a canvas document (its tree of the scene's
// nodes), made by the scene-view subsystem.
//
// A service of that subsystem; without it the document has
// no scene view and there is nothing to refresh.
//
// Implemented by: orvia::scenes::CSceneGraphRefresher (views/scenes/)

class CTimelineDoc;

namespace orvia::views {

class ISceneView
{
public:
    virtual ~ISceneView() = default;
    // The document's scene view exists and is visible.
    virtual bool IsShown(const CTimelineDoc& document) const = 0;
    // The scene view reads the document's scene again.
    virtual void Refresh(CTimelineDoc& document) = 0;
    // The play-out mode switched: the scene view lists the scene anew (in
    // play-out mode only the nodes with the playout flag).
    virtual void Rebuild(CTimelineDoc& document) { Refresh(document); }
};

} // namespace orvia::views
