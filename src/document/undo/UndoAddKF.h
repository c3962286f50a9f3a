#pragma once

// CUndoAddKF: keys added at one frame to one or more nodes, for a range of
// attributes. Redo keys each attribute at the frame with the value of its
// key at or before the frame (an attribute without an earlier key gets no
// key); Undo deletes the keys at the frame. Named "Add Keyframes for 'A'
// 'B' at Frame <frame>"; the node names are taken as text.
//
// The creator runs Finish right after construction (the range becomes 0..0
// and the event's own node joins the list), then adds further nodes and
// sets the range of the attributes it keyed.

#include "document/undo/UndoEvent.h"
#include "scene/node/NodeList.h"

class CUndoAddKF : public CUndoEvent
{
public:
    CUndoAddKF(CNode* node, int32_t frame);
    ~CUndoAddKF() override;

    void AddNode(CNode* node);
    void SetAttributeRange(int32_t first, int32_t last);

    bool Undo() override;
    bool Redo() override;
    bool Finish() override;
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

    const CNodeList& GetNodes() const { return m_nodes; }

private:
    int32_t m_frame;
    CNodeList m_nodes;
    int32_t m_first = 0;
    int32_t m_last = 0;
};
