#pragma once

// CPaintedRows: for each shared frame, the band of rows outside which it is
// known to hold only transparent black (its painted rows), and the same for
// the frame the output has drawn last. A shared frame whose frame the damage
// record does not know (one of an earlier play, or of none) is brought to the
// new frame by reading back only the rows painted in either picture: outside
// them both are transparent black already. Nothing is copied between shared
// frames, and no whole frame is read but a whole redraw.
//
// A shared frame's painted rows are known once it was read into with known
// painted rows, once looked through (Scan), or when it was made anew (all
// zero bytes: none painted). They stay known across plays
// while nothing else writes the frame; a new set of shared frames, or a write
// by another path (Forget), makes them unknown again.
//
// One thread at a time: the thread that writes the shared frames.

#include "output/virtual/OutputDamage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace orvia {

class CPaintedRows
{
public:
    using RowSpan = COutputDamage::RowSpan;

    // `slots` shared frames, none of them known.
    void Reset(size_t slots);
    // A shared frame written otherwise: its painted rows are unknown.
    void Forget(size_t slot);
    void Set(size_t slot, const std::optional<RowSpan>& rows);
    // Every shared frame known to hold only transparent black (made so).
    void SetAllEmpty();
    // A shared frame's painted rows: kept, else looked through in `pixels`
    // (`height` rows of `stride` bytes) and kept.
    RowSpan Of(size_t slot, const uint8_t* pixels, size_t stride, int32_t height);
    size_t Slots() const { return m_slots.size(); }
    bool IsKnown(size_t slot) const { return slot < m_slots.size() && m_slots[slot].has_value(); }

    // The drawn frame's painted rows, as far as known: `frame`'s, kept until
    // the next play (ForgetFrame).
    void SetFrame(int32_t frame, const std::optional<RowSpan>& rows);
    std::optional<RowSpan> FrameRows(int32_t frame) const;
    int32_t KnownFrame() const { return m_frameRows ? m_frame : -1; }
    void ForgetFrame();

    // The rows from the lowest to the highest that holds a byte other than
    // zero (rows 0: none) in `height` rows of `stride` bytes.
    static RowSpan Scan(const uint8_t* pixels, size_t stride, int32_t height);
    // The band holding both (either may be empty).
    static RowSpan Unite(const RowSpan& a, const RowSpan& b);

private:
    std::vector<std::optional<RowSpan>> m_slots;
    int32_t m_frame = -1;
    std::optional<RowSpan> m_frameRows;
};

} // namespace orvia
