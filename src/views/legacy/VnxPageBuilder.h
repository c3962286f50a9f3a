#pragma once

// CVnxPageBuilder: lays a canvas's text into the legacy machine's page: 24
// row slots of at most 63 cells each, characters and templates placed by
// their canvas X, the page's X origin the leftmost of them (7 at most), the
// cells of each row sorted by X, rows whose characters reach above them
// moved up, and at most 200 tabs. What does not fit is left out and
// remembered for the export's warnings; laying in never fails.

#include "views/legacy/VnxMessage.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvia::legacy {

struct VnxPageWarnings
{
    bool trueTypeCharacters = false;
    bool rowsExceeded = false;
    bool tabsExceeded = false;
    bool paletteNotConverted = false;
    // The 1-based slot of the first row that had more than 63 characters, 0 when none.
    int32_t overfullRow = 0;
};

class CVnxPageBuilder
{
public:
    static constexpr int32_t kInitialOrigin = 7;

    CVnxPageBuilder();

    // The row header of a slot: its Y (the y offset added), upper and lower extents.
    void SetRow(int32_t slot, int32_t y, int32_t upper, int32_t lower);
    // The number of row slots the page writes (1 to 24; more sets the warning).
    void SetRowCount(int32_t rows);
    // One character at canvas X and row-relative Y; false when its row is
    // full (the warning then names the row).
    bool AddCharacter(int32_t slot, int32_t x, int32_t y, uint16_t code, uint8_t font, uint8_t colour);
    // The page X origin takes a template's start X into account.
    void TakeOrigin(int32_t x) { m_origin = x < m_origin ? x : m_origin; }
    // Starts the tab records of a pass afresh.
    void ClearTabs() { m_tabs.clear(); }
    // A tab record, its X made relative to the origin as it is now; false
    // (and the warning) past 200.
    bool AddTab(VnxTab tab, int32_t startX, int32_t endX);

    VnxPageWarnings& Warnings() { return m_warnings; }
    int32_t Origin() const { return m_origin; }

    // The rows, sorted and made relative, and the tabs, into the message.
    void Finish(VnxMessage* message);

private:
    struct SlotCell
    {
        int32_t x = 0;
        int32_t y = 0;
        VnxCell cell;
    };
    struct Slot
    {
        bool used = false;
        VnxRow header;
        std::vector<SlotCell> cells;
    };

    std::array<Slot, kVnxRowSlots> m_slots;
    std::vector<VnxTab> m_tabs;
    VnxPageWarnings m_warnings;
    int32_t m_rowCount = kVnxRowSlots;
    int32_t m_origin = kInitialOrigin;
};

} // namespace orvia::legacy
