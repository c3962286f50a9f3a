#pragma once

// CUndoUngroup: a group dissolved (a node with children), or a node taken
// out of its group (a node without children). Its Finish (its Redo)
// ungroups through the document; Undo groups the members again, or puts
// the node back into the same group object. The members, and the group of
// a node taken out, are held (counted). Named "Ungrouped A B" or "Removed
// <node> from group".

#include "document/undo/UndoEvent.h"
#include "scene/node/NodeList.h"

class CUndoUngroup : public CUndoEvent
{
public:
    explicit CUndoUngroup(CNode* node);
    ~CUndoUngroup() override;

    // True: a group with children is dissolved; false: the node leaves its
    // group for the group's parent.
    void SetDissolve(bool dissolve) { m_dissolve = dissolve; }

    bool Undo() override;
    bool Redo() override;
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return (categories & kCategoryOrdinary) != 0; }

private:
    CNode* m_group;
    CNode* m_removed = nullptr;
    CNodeList m_members;
    bool m_dissolve = true;
};
