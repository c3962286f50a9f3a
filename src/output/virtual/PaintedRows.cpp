#include "output/virtual/PaintedRows.h"

#include <algorithm>
#include <cstring>

namespace orvia {

namespace {

// Whether a row holds anything but zero bytes, eight bytes at a time.
bool PaintedRowHasInk(const uint8_t* row, size_t bytes)
{
    uint64_t ink = 0;
    size_t at = 0;
    for (; at + sizeof(uint64_t) <= bytes; at += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, row + at, sizeof word);
        ink |= word;
    }
    for (; at < bytes; ++at)
        ink |= row[at];
    return ink != 0;
}

} // namespace

void CPaintedRows::Reset(size_t slots)
{
    m_slots.assign(slots, std::nullopt);
    ForgetFrame();
}

void CPaintedRows::Forget(size_t slot)
{
    if (slot < m_slots.size())
        m_slots[slot].reset();
}

void CPaintedRows::Set(size_t slot, const std::optional<RowSpan>& rows)
{
    if (slot < m_slots.size())
        m_slots[slot] = rows;
}

void CPaintedRows::SetAllEmpty()
{
    std::fill(m_slots.begin(), m_slots.end(), std::optional<RowSpan>{RowSpan{}});
}

COutputDamage::RowSpan CPaintedRows::Of(size_t slot, const uint8_t* pixels, size_t stride, int32_t height)
{
    if (slot < m_slots.size() && m_slots[slot])
        return *m_slots[slot];
    const RowSpan rows = Scan(pixels, stride, height);
    Set(slot, rows);
    return rows;
}

void CPaintedRows::SetFrame(int32_t frame, const std::optional<RowSpan>& rows)
{
    m_frame = frame;
    m_frameRows = rows;
}

std::optional<COutputDamage::RowSpan> CPaintedRows::FrameRows(int32_t frame) const
{
    return frame == m_frame ? m_frameRows : std::nullopt;
}

void CPaintedRows::ForgetFrame()
{
    m_frame = -1;
    m_frameRows.reset();
}

COutputDamage::RowSpan CPaintedRows::Scan(const uint8_t* pixels, size_t stride, int32_t height)
{
    if (!pixels || height <= 0)
        return {};
    // From each end towards the middle: a band of a few rows is found after
    // reading little more than the rows outside it.
    int32_t bottom = 0;
    while (bottom < height && !PaintedRowHasInk(pixels + static_cast<size_t>(bottom) * stride, stride))
        ++bottom;
    if (bottom == height)
        return {};
    int32_t top = height;
    while (top > bottom + 1 && !PaintedRowHasInk(pixels + static_cast<size_t>(top - 1) * stride, stride))
        --top;
    return {bottom, top - bottom};
}

COutputDamage::RowSpan CPaintedRows::Unite(const RowSpan& a, const RowSpan& b)
{
    if (a.rows <= 0)
        return b.rows > 0 ? b : RowSpan{};
    if (b.rows <= 0)
        return a;
    const int32_t bottom = std::min(a.y, b.y);
    const int32_t top = std::max(a.y + a.rows, b.y + b.rows);
    return {bottom, top - bottom};
}

} // namespace orvia
