#pragma once

// CUndoAddToGroup: a node added to a group. Its Finish (its Redo) adds it
// through the document; Undo takes it out again. The group is held
// (counted). Named "Added <node> to group".

#include "document/undo/UndoEvent.h"

class CUndoAddToGroup : public CUndoEvent
{
public:
    CUndoAddToGroup(CNode* group, CNode* node);
    ~CUndoAddToGroup() override;

    bool Undo() override;
    bool Redo() override;
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return (categories & kCategoryOrdinary) != 0; }

private:
    CNode* m_group;
    bool m_dissolve = true;
};
