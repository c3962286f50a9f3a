#pragma once

// CUndoModKF: the animated state of one node modified at a frame. Built
// before the edit (the state at the frame is kept as the state before);
// Finish, after the edit, keeps the state after and answers whether
// anything changed. Undo keys every attribute back to its value before and
// deletes the keys the edit added; Redo keys the values after. The views
// hear of each attribute keyed ((id << 16) | 11). Named after what changed:
// "Modified Box Position Color at frame 12".

#include "document/undo/UndoEvent.h"
#include "scene/animation/AnimationState.h"

#include <vector>

class CUndoModKF : public CUndoEvent
{
public:
    CUndoModKF(CNode* node, int32_t frame);

    bool Undo() override;
    bool Redo() override;
    bool Finish() override;
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

    int32_t GetFrame() const { return m_frame; }
    void SetFrame(int32_t frame) { m_frame = frame; }
    const std::vector<int32_t>& GetNewlyKeyed() const { return m_newlyKeyed; }

    // Keys the node's attributes to the state's values where they differ at
    // the frame, and drops the keys of primitive attributes the state does
    // not hold; false without a node, a state, a state at the frame or a
    // current canvas document.
    static bool ApplyState(CNode* node, const CAnimationState* state, int32_t frame);

protected:
    CUndoModKF(CNode* node, int32_t frame, int32_t kind);

private:
    // The attributes keyed at the event's frame now.
    std::vector<int32_t> KeyedAttributes() const;
    // Deletes the keys the edit added; whether there were any.
    bool RemoveAddedKeys();

    int32_t m_frame;
    CAnimationState m_before;
    CAnimationState m_after;
    std::vector<int32_t> m_keyedBefore;
    std::vector<int32_t> m_keyedAfter;
    std::vector<int32_t> m_newlyKeyed;
};
