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

class CPlayItem;

class IAllScenesView : public IDocumentView
{
public:
    // The scene's name, priority or persistent flag changed.
    virtual void RefreshSceneEntry(CSceneGraph& scene) = 0;
    // The node's name, lock or visibility changed.
    virtual void UpdateSceneTreeItem(CNode& node) = 0;
    // The scene entry the caret is on; null on a group item or no caret.
    virtual CPlayItem* GetSelectedScene() const = 0;
    // The entry's item becomes the caret and the view acts on it as on the
    // operator's choice (the document shows the scene); false when the
    // tree has no item for the entry.
    virtual bool ChooseScene(CPlayItem& entry) = 0;
};

} // namespace orvia
