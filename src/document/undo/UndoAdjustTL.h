#pragma once

// CUndoAdjustTL: node timelines moved or stretched by a drag of their bars.
// The creator stores the start and end shifts (frames) and the nodes it
// changed; Undo moves each node's start back and its end back (keys scaled,
// children with it), Redo moves them again. The key state at a node's end
// is kept by a key event made on the first undo, so that stretching back
// and forth does not wear the keys at the end. The views hear hint 3 with
// the event's node. Named "Adjust timelines for: A B".

#include "document/undo/UndoEvent.h"
#include "scene/node/NodeList.h"

#include <memory>

class CUndoModKF;

class CUndoAdjustTL : public CUndoEvent
{
public:
    explicit CUndoAdjustTL(CNode* node);
    ~CUndoAdjustTL() override;

    void AddNode(CNode* node);
    void SetShifts(int32_t startShift, int32_t endShift)
    {
        m_startShift = startShift;
        m_endShift = endShift;
    }

    bool Undo() override { return Shift(-1); }
    bool Redo() override { return Shift(1); }
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return (categories & kCategoryOrdinary) != 0; }

private:
    // direction -1 takes the shifts back, 1 applies them.
    bool Shift(int32_t direction);

    CNodeList m_nodes;
    int32_t m_startShift = 0;
    int32_t m_endShift = 0;
    std::unique_ptr<CUndoModKF> m_endKeys;
};
