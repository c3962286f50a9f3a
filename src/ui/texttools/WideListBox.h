#pragma once

// CWideListBox: a list box shown on a read-only wide rich-edit field, so
// that its lines may hold any Unicode text (the spelling suggestions). One
// line per entry; each entry carries a 32-bit value (0 when added). The
// current line shows in the system's highlight colours; a click makes the
// clicked line current. Index errors answer -1 and change nothing.

#include "ui/texttools/WideRichEdit.h"

#include <cstdint>
#include <vector>

namespace orvia::ui {

class CWideListBox : public CWideRichEdit
{
public:
    static constexpr int32_t kListTextHeight = 240; // twips: 12 points
    static constexpr uint16_t kListTextWeight = 400;

    explicit CWideListBox(QWidget* parent = nullptr);
    ~CWideListBox() override;

    // Read-only, the list format ("Arial"), selection changes followed.
    void Initialize();
    void ResetContent();
    // The new line's index.
    int32_t AddString(const QString& text);
    int32_t GetCount() const { return m_count; }
    // -1 when the list is empty.
    int32_t GetCurSel() const;
    // -1 when the list is empty or the line is below -1, else 0. A line
    // beyond the last becomes current and nothing is highlighted.
    int32_t SetCurSel(int32_t line);
    int32_t GetItemData(int32_t line) const;
    int32_t SetItemData(int32_t line, uint32_t value);
    // Face, size and weight of the list's text.
    void SetListCharFormat(const orvia::CharFormat2A& format);
    void HighlightCurSel();
    // The line that holds the caret becomes current.
    void OnSelChange();

private:
    // [start, end) of a line, false for a line that is not there.
    bool LineRange(int32_t line, int32_t* start, int32_t* end) const;
    void ApplyListFormat();

    int32_t m_current = -1;
    int32_t m_count = 0;
    std::vector<uint32_t> m_itemData;
    orvia::CharFormat2A m_listFormat;
    bool m_following = false; // selection changes are followed
};

} // namespace orvia::ui
