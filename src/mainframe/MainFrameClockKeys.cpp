// CMainFrame: the key presses of the program's windows handed to the clocks
// and timers (the clock/timer control's key rule).

#include "mainframe/MainFrame.h"

#include "document/ports/ClockTimerDialog.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

bool CMainFrame::OnClockTimerKey(uint16_t scanCode, bool ctrl, bool alt, bool shift)
{
    IClockTimerDialog* clocks = Service<IClockTimerDialog>();
    return clocks && clocks->HandleKey(scanCode, ctrl, alt, shift);
}

} // namespace orvia
