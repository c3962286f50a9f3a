#pragma once

// CPlayListPopupNumeric: the in-place editor of a number cell (digits
// only). On a GPI line it edits the two-digit GPI number before " - Input":
// only the first two places are typed, Backspace blanks the place before
// the caret.

#include "playlist/grid/PlayListPopupEdit.h"

namespace orvia::playlist {

class CPlayListPopupNumeric : public CPlayListPopupEdit
{
public:
    static constexpr int kGpiDigits = 2;

    CPlayListPopupNumeric(CPlayListCtrl* grid, int32_t row, int32_t field, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsGpiLine() const;
    void TypeGpi(int caret, QChar typed, bool backspace);
};

} // namespace orvia::playlist
