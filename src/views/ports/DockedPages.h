#pragma once

// IDockedPages: the docked pages the canvas view keeps in step with its
// document: the playout page's scene buttons and its highlighted scene.
// The playout page used is the document's: the one held by the document's
// style view when there is one, else the one of the active property bar;
// the implementation makes that choice.
//
// A service of the properties window; without it the view has no docked
// pages to update and these calls do nothing.
//
// Implemented by: the playout page of the properties window

class CSceneGraph;
class CTimelineDoc;

namespace orvia::views {

class IDockedPages
{
public:
    virtual ~IDockedPages() = default;
    // The document's scenes changed: the page builds its scene buttons again.
    virtual void UpdateSceneButtons(CTimelineDoc* document) = 0;
    // The document's current scene changed (null: none): the page selects
    // its button and rebuilds the transitions group for it.
    virtual void HighlightScene(CTimelineDoc* document, CSceneGraph* scene) = 0;
};

} // namespace orvia::views
