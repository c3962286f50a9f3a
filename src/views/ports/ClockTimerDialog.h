#pragma once

// IClockTimerDialog: the one clock/timer dialog of the process, made by the
// clocks and timers subsystem on first request. The canvas view keeps the
// answer for the object factory, the main frame and the document.
//
// Installed by the application (the properties window's clock/timer
// page); without it there is no dialog and the view's pointer stays null.
//
// Implemented by: orvia::CClockTimerPageLink (src/app/ClockTimerPageLink.h)

class QWidget;

namespace orvia::views {

class IClockTimerDialog
{
public:
    virtual ~IClockTimerDialog() = default;
    // The dialog, made first when `create` is true and it does not exist;
    // null when there is none.
    virtual QWidget* ClockTimerDialog(bool create) = 0;
    // The dialog reads its clock again (after a change of the canvas that
    // may have changed the clock's object). A dialog that is not made
    // reads nothing.
    virtual void Refresh() {}
};

} // namespace orvia::views
