#pragma once

// CUndoReverseKF: the keys of one or more nodes played backwards within
// their transformations. Undo and Redo both reverse them again (two
// reversals give the keys back), each node announced with hint 1. Named
// "Reverse Keyframes for 'A' 'B'."; the node names are taken as text.
// The nodes are held (counted) while the event lives. Reaches the document
// through the IUndoHost service: without one, Undo and Redo change nothing.

#include "document/undo/UndoEvent.h"
#include "scene/node/NodeList.h"

class CUndoReverseKF : public CUndoEvent
{
public:
    explicit CUndoReverseKF(CNode* node);
    ~CUndoReverseKF() override;

    void AddNode(CNode* node);

    bool Undo() override { return Reverse(); }
    bool Redo() override { return Reverse(); }
    // The creator reverses the keys itself before adding the event.
    bool Finish() override { return true; }
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

    const CNodeList& GetNodes() const { return m_nodes; }

private:
    bool Reverse();

    CNodeList m_nodes;
};
