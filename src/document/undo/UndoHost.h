#pragma once

// IUndoHost: what an undo history asks of the canvas document that owns it
// (CTimelineDoc implements it; the history is kept free of the document's
// other parts so that it can be used and tested alone).
// The history marks the document modified for the scene an added event
// concerns, and makes the canvas view's render context current before it
// deletes a background event (which frees GL objects). Events tell the
// document's views of the nodes they change.
//
// A history is handed its host when it is made (the document's own history);
// a compound list built by a command has none and asks the IUndoHost service,
// which the application installs as the current canvas document. With no
// host at all the history only keeps its events.

#include <cstdint>

class CNode;
class CSceneGraph;

namespace orvia {

class IUndoHost
{
public:
    virtual ~IUndoHost() = default;

    // The edit of `scene` (null: the current scene) marks the document modified.
    virtual void MarkModifiedByUndo(CSceneGraph* scene) = 0;
    // Makes the canvas view's render context current; false when there is no
    // canvas view or context.
    virtual bool MakeCanvasContextCurrent() = 0;
    // Every view of the document hears the change hint (low word the code,
    // high word its argument) with the node.
    virtual void UpdateAllViews(uint32_t hint, CNode* node) = 0;
};

} // namespace orvia
