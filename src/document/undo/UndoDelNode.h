#pragma once

// CUndoDelNode: a node deleted from the canvas's scene. The document's delete
// builds it and runs Finish, which takes the node out (Redo); Undo puts the
// same node object back with its old id and its children. Named
// "Deleted <name>" after the node's current name.
//
// The event holds a counted reference on each child the node had when the
// event was made, so the children live while the node is out of the scene
// and come back with it.

#include "document/undo/UndoEvent.h"
#include "scene/node/NodeList.h"

class CUndoDelNode : public CUndoEvent
{
public:
    explicit CUndoDelNode(CNode* node);
    ~CUndoDelNode() override;

    bool Undo() override;
    bool Redo() override;
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

    const CNodeList& GetChildren() const { return m_children; }

private:
    CNodeList m_children;
};
