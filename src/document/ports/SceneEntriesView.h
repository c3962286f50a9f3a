#pragma once

// IAllScenesView: the view of the canvas document that lists every scene of
// every output with its node tree. The document finds it among its views (the
// first view that is one) and has it show a scene's entry or a node's tree
// item anew. User-interface thread only.
//
// Implemented by: orvia::scenes::CAllScenesView (views/scenes/)

#include "document/ports/DocumentView.h"

class CNode;
class CSceneGraph;

namespace orvia {

class IAllScenesView : public IDocumentView
{
public:
    // The scene's name, priority or persistent flag changed.
    virtual void RefreshSceneEntry(CSceneGraph& scene) = 0;
    // The node's name, lock or visibility changed.
    virtual void UpdateSceneTreeItem(CNode& node) = 0;
};

} // namespace orvia
