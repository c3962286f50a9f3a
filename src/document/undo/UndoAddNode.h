#pragma once

// CUndoAddNode: a node added to the canvas's scene. Undo takes the node out
// of the current scene (hint 5 first), Redo puts the same node object back
// with its old id and its children (hint 4). Named "Created <name>" after the
// name the node had when the event was made.
//
// The insert commands, the importers and the scene's own additions record
// one after the node joined the scene (CTimelineDoc::RecordNodeAdded: added
// to the history, not run); a maker that has not added the node yet runs
// Finish, which performs the addition.

#include "document/undo/UndoEvent.h"

class CUndoAddNode : public CUndoEvent
{
public:
    explicit CUndoAddNode(CNode* node);

    bool Undo() override;
    bool Redo() override;
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

private:
    QString m_nodeName;
};
