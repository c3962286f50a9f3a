#pragma once

// CClockTimerPageLink: the canvas view's clock/timer dialog (the view's
// SetClockTimerDlg and its refreshes) is the "Clock/Timer" page of the
// program's properties window. Asked to make the dialog, it brings that
// page to the front of the window; a refresh lists the page's clocks and
// timers again while the page shows. Without the properties window there is
// no dialog.
//
// User-interface thread only.

#include "views/ports/ClockTimerDialog.h"

#include <functional>

class QMdiSubWindow;

namespace orvia {

class CClockTimerPageLink : public views::IClockTimerDialog
{
public:
    // `frame` answers the properties window's frame (null when there is none).
    explicit CClockTimerPageLink(std::function<QMdiSubWindow*()> frame) : m_frame(std::move(frame)) {}

    QWidget* ClockTimerDialog(bool create) override;
    void Refresh() override;

private:
    std::function<QMdiSubWindow*()> m_frame;
};

} // namespace orvia
