#pragma once

// CTimeCodeEdit: the in-place editor of a time code, "00:00:00:00" (hours,
// minutes, seconds, frames; colons at 2, 5 and 8, which the caret passes
// over). Digits overwrite: tens of minutes and of seconds take 0 to 5,
// frames stay below the frame limit (30 by default); a refused digit
// beeps. Backspace and Delete write "0". An In Time cell takes each change
// at once. Leaving the editor in a playlist panel warns of a drop-frame
// time code.

#include "playlist/grid/PlayListPopupEdit.h"

#include <functional>

namespace orvia::playlist {

class CTimeCodeEdit : public CPlayListPopupEdit
{
public:
    static constexpr int kLength = 11;
    static constexpr int32_t kDefaultFrameLimit = 30;

    // `grid` may be null: a dialog's own time-code field.
    CTimeCodeEdit(CPlayListCtrl* grid, int32_t row, int32_t field, QWidget* parent);

    void SetFrameLimit(int32_t limit) { m_frameLimit = limit; }
    int32_t FrameLimit() const { return m_frameLimit; }
    // Run on the text when the editor loses the focus.
    void SetLeaveCheck(std::function<void(const QString&)> check) { m_leaveCheck = std::move(check); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A refused digit.
    virtual void Beep();

private:
    bool Accepts(int position, int digit) const;
    void FormChanged() override;

    int32_t m_frameLimit = kDefaultFrameLimit;
    std::function<void(const QString&)> m_leaveCheck;
};

} // namespace orvia::playlist
