#pragma once

// CUndoGroup: nodes grouped under a group node. Its Finish (its Redo)
// groups them through the document; Undo dissolves the group again. The
// group node and every member are held (counted) for the event's life.
// Named "Grouped A B C".

#include "document/undo/UndoEvent.h"
#include "scene/node/NodeList.h"

class CUndoGroup : public CUndoEvent
{
public:
    CUndoGroup(CNode* group, const CNodeList& members);
    ~CUndoGroup() override;

    bool Undo() override;
    bool Redo() override;
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return (categories & kCategoryOrdinary) != 0; }

private:
    CNodeList m_members;
    bool m_dissolve = true;
};
