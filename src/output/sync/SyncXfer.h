#pragma once

// CSyncXfer: one frame of several outputs drawn together into the canvas
// view, each at its own offset into the group's frame, in the order of
// their keys. The multi-effect dialog makes one on each move of its frame
// slider and on its Preview, transfers one frame and lets it go.
//
// The order: one member per key (a later member with a key already taken
// is left out), ascending keys when the canvas view's pixels hold alpha,
// descending otherwise. The first member drawn clears the view (flag word
// 14), later ones only its depth (13); a lone member draws as 12. In live
// rendering the canvas view's frame also goes to each member's output.
//
// User-interface thread only.

#include "output/sync/SyncData.h"

#include <cstdint>
#include <vector>

namespace orvia {

class CSyncXfer
{
public:
    // Flag words of the members' drawing (CFrameBuffer::DrawToView).
    static constexpr uint32_t kDrawAlone = 12, kDrawFirst = 14, kDrawLater = 13;

    explicit CSyncXfer(const std::vector<SyncXferData>& records);
    virtual ~CSyncXfer() = default;

    // Builds the drawing order from `records`; false without records.
    virtual bool Build(const std::vector<SyncXferData>& records);
    // Draws the group's frame `frame`; false when the group has no member.
    virtual bool Transfer(int32_t frame);

    // The members in drawing order.
    const std::vector<SyncXferData>& Members() const { return m_members; }
    // The frame member `member` shows at the group's frame `frame`.
    static int32_t MemberFrame(const SyncXferData& member, int32_t frame);
    // The flag word of the `drawn`-th member drawn (from 0) of `count`.
    static uint32_t DrawFlags(size_t count, int32_t drawn);

private:
    std::vector<SyncXferData> m_members;
};

} // namespace orvia
