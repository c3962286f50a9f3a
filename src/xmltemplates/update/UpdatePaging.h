#pragma once

// CUpdatePaging: which entries the six rows of a template update page show
// and how the page steps through a longer list (widget-free, so the rules
// can be checked on their own). `Last` is the list index of the entry in
// the sixth row of a full page; on a short last page the rows after the
// last entry are cleared and read-only, and rows map to entries through
// RowToIndex. The scroll position and the arrows' states follow the pages.
//
// The page widget (CUpdateAdjustingDiag) fills its rows from Rows() after
// every step and moves the focus to FocusRow() when a step asks.

#include <QString>

#include <array>
#include <cstdint>

namespace orvia::xmltemplates {

class CUpdatePaging
{
public:
    static constexpr int kRows = 6;
    // What a row shows: the entry index, or -1 when it is cleared (read-only).
    struct Row
    {
        int index = -1;
        bool ReadOnly() const { return index < 0; }
    };

    // A fresh collection of `count` entries: the first page.
    void Reset(int count);

    int Count() const { return m_count; }
    int Last() const { return m_last; }
    const std::array<Row, kRows>& Rows() const { return m_rows; }
    // The first read-only row (0..5), or -1 when every row shows an entry.
    int FirstReadOnlyRow() const;
    // The entry of row `row1` (1..6); may lie outside the list.
    int RowToIndex(int row1) const;

    // The row (1..6) the last step put the focus in, 0 when it asked none;
    // taking it clears it.
    int TakeFocusRow();
    int ScrollPosition() const { return m_position; }
    int ScrollLimit() const { return m_count > 0 ? m_count - 1 : 0; }
    bool UpArrowEnabled() const { return m_upEnabled; }
    bool DownArrowEnabled() const { return m_downEnabled; }
    void SetScrollPosition(int position);
    bool OnLastPage() const { return m_count > 0 && m_last >= m_count - 1; }
    bool OnFirstPage() const { return m_last <= kRows - 1; }

    void LineDown();
    void LineUp();
    void PageDown(int position);
    void PageUp(int position);
    void ShowFirstPage();
    void ShowLastPage();

    // The key and scroll bar steps: Tab in `row` (0..5) forwards or back;
    // true when the step took the key (the page moved and set the focus).
    bool TabForward(int row);
    bool TabBack(int row);

    // A value as a box shows it: carriage returns become code 4, the box's
    // own line break, and back.
    static QString ToBoxText(const QString& value);
    static QString FromBoxText(const QString& text);
    static constexpr char16_t kBoxLineBreak = 4;

private:
    void Fill(int row, int index) { m_rows[static_cast<size_t>(row)].index = index; }
    void Clear(int row) { m_rows[static_cast<size_t>(row)].index = -1; }
    void FillFirstPage();
    void FixArrows();

    std::array<Row, kRows> m_rows{};
    int m_count = 0;
    int m_last = kRows - 1;
    int m_position = 0;
    int m_focusRow = 0;
    bool m_upEnabled = false;
    bool m_downEnabled = false;
};

} // namespace orvia::xmltemplates
