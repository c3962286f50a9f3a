#include "views/legacy/VnxPageBuilder.h"

#include <algorithm>

namespace {

constexpr int32_t kVnxPageTenBits = 0x3FF;

uint16_t VnxPageTen(int32_t value)
{
    return static_cast<uint16_t>(value & kVnxPageTenBits);
}

} // namespace

namespace orvia::legacy {

CVnxPageBuilder::CVnxPageBuilder() = default;

void CVnxPageBuilder::SetRowCount(int32_t rows)
{
    if (rows > kVnxRowSlots) {
        m_warnings.rowsExceeded = true;
        rows = kVnxRowSlots;
    }
    m_rowCount = std::max(rows, 1);
}

void CVnxPageBuilder::SetRow(int32_t slot, int32_t y, int32_t upper, int32_t lower)
{
    if (slot < 0 || slot >= kVnxRowSlots)
        return;
    Slot& row = m_slots[static_cast<size_t>(slot)];
    row.used = true;
    row.header.y = VnxPageTen(y);
    row.header.upper = VnxPageTen(upper);
    row.header.lower = VnxPageTen(lower);
}

bool CVnxPageBuilder::AddCharacter(int32_t slot, int32_t x, int32_t y, uint16_t code, uint8_t font, uint8_t colour)
{
    if (slot < 0 || slot >= kVnxRowSlots)
        return false;
    Slot& row = m_slots[static_cast<size_t>(slot)];
    row.header.empty = false;
    if (static_cast<int32_t>(row.cells.size()) + 1 > kVnxCellsPerRow) {
        if (m_warnings.overfullRow == 0)
            m_warnings.overfullRow = slot + 1;
        return false;
    }
    SlotCell laid;
    laid.x = x;
    laid.y = y;
    laid.cell.code = VnxPageTen(code);
    laid.cell.font = static_cast<uint8_t>(font & 0x3F);
    laid.cell.colour = static_cast<uint8_t>(colour & 0x7);
    row.cells.push_back(laid);
    TakeOrigin(x);
    return true;
}

bool CVnxPageBuilder::AddTab(VnxTab tab, int32_t startX, int32_t endX)
{
    if (static_cast<int32_t>(m_tabs.size()) >= kVnxMaxTabs) {
        m_warnings.tabsExceeded = true;
        return false;
    }
    tab.startX = static_cast<int16_t>(startX - m_origin);
    tab.endX = static_cast<int16_t>(endX - m_origin);
    m_tabs.push_back(std::move(tab));
    return true;
}

void CVnxPageBuilder::Finish(VnxMessage* message)
{
    message->rows.clear();
    for (int32_t s = 0; s < m_rowCount; ++s) {
        Slot& slot = m_slots[static_cast<size_t>(s)];
        // Equal X keep the order they were laid in.
        std::stable_sort(slot.cells.begin(), slot.cells.end(),
                         [](const SlotCell& a, const SlotCell& b) { return a.x < b.x; });
        // A row whose characters reach above its top moves up by the most.
        int32_t reach = 0;
        for (const SlotCell& laid : slot.cells)
            reach = std::min(reach, laid.y);
        VnxRow row = slot.header;
        if (reach < 0) {
            row.y = VnxPageTen(row.y + reach);
            row.upper = VnxPageTen(row.upper - reach);
            row.lower = VnxPageTen(row.lower - reach);
        }
        for (const SlotCell& laid : slot.cells) {
            VnxCell cell = laid.cell;
            cell.x = VnxPageTen(laid.x - m_origin);
            cell.y = VnxPageTen(laid.y - reach);
            row.cells.push_back(cell);
        }
        message->rows.push_back(std::move(row));
    }
    message->tabs = m_tabs;
}

} // namespace orvia::legacy
