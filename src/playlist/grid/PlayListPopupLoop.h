#pragma once

// CPlayListPopupLoop: the in-place editor of a Loop line's Parameter,
// "000,000" (two three-digit numbers, the comma at position 3, which the
// caret passes over). Digits overwrite, Backspace and Delete write "0";
// Left at the start and Right at the end move to the neighbouring cell.

#include "playlist/grid/PlayListPopupEdit.h"

namespace orvia::playlist {

class CPlayListPopupLoop : public CPlayListPopupEdit
{
public:
    static constexpr int kComma = 3;
    static constexpr int kLength = 7;

    CPlayListPopupLoop(CPlayListCtrl* grid, int32_t row, int32_t field, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace orvia::playlist
