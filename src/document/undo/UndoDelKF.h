#pragma once

// CUndoDelKF: keys of one node deleted at a frame. The deleter appends one
// record per key (attribute and the value it had) before adding the event;
// Undo keys each attribute again with its value, Redo deletes them again.
// Named "Delete Keyframes for '<node>' at Frame <frame>".

#include "document/undo/UndoEvent.h"

#include <vector>

class CUndoDelKF : public CUndoEvent
{
public:
    struct DeletedKey
    {
        int32_t attribute;
        double value;
    };

    CUndoDelKF(CNode* node, int32_t frame);

    void AddDeletedKey(int32_t attribute, double value) { m_keys.push_back({attribute, value}); }
    const std::vector<DeletedKey>& GetDeletedKeys() const { return m_keys; }

    bool Undo() override;
    bool Redo() override;
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

private:
    bool Apply(bool restore);

    int32_t m_frame;
    std::vector<DeletedKey> m_keys;
};
