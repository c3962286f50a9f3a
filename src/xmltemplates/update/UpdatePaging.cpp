#include "xmltemplates/update/UpdatePaging.h"

#include <algorithm>

namespace orvia::xmltemplates {

void CUpdatePaging::Reset(int count)
{
    m_count = std::max(count, 0);
    m_last = m_count < kRows ? m_count - 1 : kRows - 1;
    for (int row = 0; row < kRows; ++row) {
        if (row < m_count)
            Fill(row, row);
        else
            Clear(row);
    }
    m_position = 0;
    m_focusRow = 0;
    FixArrows();
}

int CUpdatePaging::FirstReadOnlyRow() const
{
    for (int row = 0; row < kRows; ++row) {
        if (m_rows[static_cast<size_t>(row)].ReadOnly())
            return row;
    }
    return -1;
}

int CUpdatePaging::RowToIndex(int row1) const
{
    const int readOnly = FirstReadOnlyRow();
    return readOnly < 0 ? m_last + row1 - kRows : m_last - readOnly + row1;
}

int CUpdatePaging::TakeFocusRow()
{
    const int row = m_focusRow;
    m_focusRow = 0;
    return row;
}

void CUpdatePaging::SetScrollPosition(int position)
{
    m_position = std::clamp(position, 0, ScrollLimit());
    FixArrows();
}

// An arrow is enabled while there is somewhere to go; with six entries or
// fewer neither is.
void CUpdatePaging::FixArrows()
{
    const bool pages = m_count > kRows;
    m_upEnabled = pages && m_position > 0;
    m_downEnabled = pages && m_position < ScrollLimit();
}

void CUpdatePaging::FillFirstPage()
{
    for (int row = 0; row < kRows; ++row)
        Fill(row, row);
    m_last = kRows - 1;
}

void CUpdatePaging::LineDown()
{
    if (m_last >= m_count - 1)
        return;
    for (int row = 0; row < kRows; ++row)
        Fill(row, m_last - 4 + row);
    ++m_last;
    m_focusRow = kRows;
    SetScrollPosition(m_position + 1);
}

void CUpdatePaging::LineUp()
{
    if (m_last <= kRows - 1)
        return;
    for (int row = 0; row < kRows; ++row)
        Fill(row, m_last - 6 + row);
    --m_last;
    m_focusRow = 1;
    SetScrollPosition(m_position - 1);
}

// Each row takes the next entry until the list ends; from the last page the
// list wraps to the first.
void CUpdatePaging::PageDown(int position)
{
    if (m_count < kRows)
        return;
    if (m_last >= m_count - 1) {
        ShowFirstPage();
        return;
    }
    for (int row = 0; row < kRows; ++row) {
        if (m_last + 1 < m_count) {
            ++m_last;
            Fill(row, m_last);
        } else {
            Clear(row);
        }
    }
    SetScrollPosition(m_last >= m_count - 1 ? ScrollLimit() : position);
}

// Back one page; from the first page the list wraps to the last.
void CUpdatePaging::PageUp(int position)
{
    if (m_count < kRows)
        return;
    const int readOnly = FirstReadOnlyRow();
    if (readOnly < 0 && m_count > kRows && m_last - kRows < 1) {
        ShowLastPage();
        return;
    }
    const int step = readOnly < 0 ? kRows : readOnly;
    const int top = m_last - step;
    if ((readOnly < 0 && top >= kRows - 1) || (readOnly >= 0 && top > kRows - 1)) {
        for (int row = kRows - 1; row >= 0; --row)
            Fill(row, top - (kRows - 1 - row));
        m_last = top;
    } else {
        FillFirstPage();
    }
    SetScrollPosition(m_last < kRows ? 0 : position);
}

void CUpdatePaging::ShowFirstPage()
{
    if (m_count > kRows)
        FillFirstPage();
    m_focusRow = 1;
    SetScrollPosition(0);
}

// The remainder of the list after its full pages, the rest cleared.
void CUpdatePaging::ShowLastPage()
{
    if (m_count <= kRows)
        return;
    const int shown = m_count % kRows == 0 ? kRows : m_count % kRows;
    for (int row = 0; row < kRows; ++row) {
        if (row < shown)
            Fill(row, m_count - shown + row);
        else
            Clear(row);
    }
    m_last = m_count - 1;
    m_focusRow = shown;
    SetScrollPosition(ScrollLimit());
}

bool CUpdatePaging::TabForward(int row)
{
    if (row == kRows - 1) {
        PageDown(m_position + 1);
        m_focusRow = 1;
        return true;
    }
    if (OnLastPage()) {
        if (row + 1 == FirstReadOnlyRow()) {
            ShowFirstPage();
            return true;
        }
        SetScrollPosition(ScrollLimit());
        return false;
    }
    SetScrollPosition(m_position + 1);
    return false;
}

// Row 1 pages back and focuses row 6, or the last row that shows an entry
// when the page left row 6 empty.
bool CUpdatePaging::TabBack(int row)
{
    if (row == 0) {
        PageUp(m_position - 1);
        const int readOnly = FirstReadOnlyRow();
        m_focusRow = readOnly > 0 ? readOnly : kRows;
        return true;
    }
    if (row == 1 && OnFirstPage()) {
        SetScrollPosition(0);
        return false;
    }
    SetScrollPosition(m_position - 1);
    return false;
}

QString CUpdatePaging::ToBoxText(const QString& value)
{
    QString text = value;
    text.replace(QChar(u'\r'), QChar(kBoxLineBreak));
    return text;
}

QString CUpdatePaging::FromBoxText(const QString& text)
{
    QString value = text;
    value.replace(QChar(kBoxLineBreak), QChar(u'\r'));
    return value;
}

} // namespace orvia::xmltemplates
