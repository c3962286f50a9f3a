#pragma once

// CUndoMoveKF: a node's keys at one frame moved to another (every attribute
// keyed there, or one). The mover sets the move before adding the event;
// Undo moves the keys back, Redo moves them again; the views hear hint 1
// with the node. Named "Move Keyframe for '<node>' from Frame <from> to
// Frame <to>".

#include "document/undo/UndoEvent.h"

class CUndoMoveKF : public CUndoEvent
{
public:
    static constexpr int32_t kEveryAttribute = -1;

    explicit CUndoMoveKF(CNode* node);

    void SetMove(int32_t from, int32_t to, int32_t attribute);

    bool Undo() override { return Move(m_to, m_from); }
    bool Redo() override { return Move(m_from, m_to); }
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

private:
    bool Move(int32_t from, int32_t to);

    int32_t m_from = 0;
    int32_t m_to = 0;
    int32_t m_attribute = kEveryAttribute;
};
