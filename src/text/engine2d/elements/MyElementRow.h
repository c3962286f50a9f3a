#pragma once

// CMyElementRow: one row of a window's free text. Rows are keyed by a 16-bit
// number (from 1) that the row's elements carry as their row number; their
// order from top to bottom is the display data's row order. A row has a
// justification (1 left, 2 centre, 3 right, 4 full; 0 takes the window's),
// start and end indents, tab stops (pixels from the row start), two colour
// words, two priorities (-1 unset), and what the layout gives it: its top,
// height, baseline, start x and text width.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/elements/RowTab.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class CMyDisplayData;
class CMyElementObj;
class CMyElementOL;

class CMyElementRow
{
public:
    static constexpr int32_t kMaxTabs = 64;
    static constexpr int32_t kMaxTabX = 1 << 20;

    explicit CMyElementRow(uint16_t key = 1) : m_wKey(key) {}

    uint16_t Key() const { return m_wKey; }
    void SetKey(uint16_t key) { m_wKey = key; }

    // The row's elements in list order (deleted ones only when asked).
    int32_t ElementsOnRow(std::vector<CMyElementObj*>& out, const CMyElementOL& list, bool includeDeleted = false) const;
    // The row's text: characters in order (Windows-1252 / UTF-16).
    std::string get_text(const CMyElementOL& list) const;
    QString get_wide_text(const CMyElementOL& list) const;
    // Gives every character of the row the font and effect pair `fontId`.
    int32_t ChangeFont(CMyDisplayData& dd, uint16_t fontId) const;

    int32_t Justification() const { return m_nJustify; }
    void SetJustification(int32_t justify) { m_nJustify = justify; }
    int32_t IndentStart() const { return m_nIndentStart; }
    int32_t IndentEnd() const { return m_nIndentEnd; }
    void SetIndents(int32_t start, int32_t end) { m_nIndentStart = start; m_nIndentEnd = end; }
    uint32_t RowColor() const { return m_nRowColor; }
    uint32_t SelectedRowColor() const { return m_nSelColor; }
    void SetColors(uint32_t row, uint32_t selected) { m_nRowColor = row; m_nSelColor = selected; }
    int32_t Priority(int32_t which) const { return which == 0 ? m_nPriority[0] : m_nPriority[1]; }
    void SetPriority(int32_t which, int32_t value) { m_nPriority[which == 0 ? 0 : 1] = value; }

    int32_t GetNumberOfTabs() const { return static_cast<int32_t>(m_tabs.size()); }
    // Tab stop `index` in pixels from the row start; -1 outside.
    int32_t GetTabXPos(int32_t index) const;
    // Adds a tab stop (kept sorted, at most 64); false when full, out of
    // range (0 .. 2^20) or already there.
    bool AddTab(int32_t x);
    bool AddTab(const CRowTab& tab);
    const std::vector<int32_t>& Tabs() const { return m_tabs; }
    // The tab records (in step with Tabs()); a record may be edited in place
    // (the row-tab dialog does) and SortTabs puts the stops in order again.
    CRowTab* GetTab(int32_t index);
    const CRowTab* GetTab(int32_t index) const;
    const std::vector<CRowTab>& TabRecords() const { return m_tabRecords; }
    // Brings edited records into range (x 0 .. 2^20, justification 0-5, auto
    // erase 0 or 1) and into order; of two stops at one x the one at `keep`
    // stays. Returns the new index of the record that was at `keep`, or -1.
    int32_t SortTabs(int32_t keep = -1);

    // Layout results.
    int32_t Top() const { return m_nTop; }
    int32_t Height() const { return m_nHeight; }
    int32_t Ascent() const { return m_nAscent; }
    int32_t GetBaseLineY() const { return m_nTop + m_nAscent; }
    // The top left of the row's text (after indent and justification).
    orvia::engine2d::Point32 GetRowStartPos() const { return {m_nStartX, m_nTop}; }
    float TextWidth() const { return m_fTextWidth; }
    void SetLayout(int32_t top, int32_t height, int32_t ascent, int32_t startX, float textWidth);

    // The plug-in property namespaces the program attached (not owned).
    void* NameSpaceMap() const { return m_pNameSpaceMap; }
    void SetNameSpaceMap(void* map) { m_pNameSpaceMap = map; }

    uint16_t ChangeCount() const { return m_wChangeCount; }
    void RaiseChangeCount() { ++m_wChangeCount; }

private:
    uint16_t m_wKey;
    int32_t m_nJustify = 0;
    int32_t m_nIndentStart = 0;
    int32_t m_nIndentEnd = 0;
    uint32_t m_nRowColor = 0;
    uint32_t m_nSelColor = 0;
    int32_t m_nPriority[2] = {-1, -1};
    std::vector<int32_t> m_tabs;           // x of each stop, ascending
    std::vector<CRowTab> m_tabRecords;     // the stops, in the same order
    int32_t m_nTop = 0;
    int32_t m_nHeight = 0;
    int32_t m_nAscent = 0;
    int32_t m_nStartX = 0;
    float m_fTextWidth = 0.0f;
    uint16_t m_wChangeCount = 0;
    void* m_pNameSpaceMap = nullptr;
};
