#pragma once

// CClockTimerKeyFilter: the clocks' and timers' key bindings on the
// program's windows. Every fresh key press of the user-interface thread
// (not an auto-repeat) goes to the main frame's clock/timer keys
// (CMainFrame::OnClockTimerKey) as its set-1 scan code with the modifiers
// held; a press that ran an action goes no further. Shift, Ctrl and Alt
// going down are only remembered and passed on; each counts as held for the
// next key when the event reports it or it was remembered, and the
// remembered ones are forgotten after that key. Installed on the
// application, so that a press reaches it whichever window has the focus.
//
// User-interface thread only.

#include "app/KeyModifierLatch.h"

#include <QObject>

#include <cstdint>

class QKeyEvent;

namespace orvia {

class CMainFrame;

class CClockTimerKeyFilter : public QObject
{
public:
    explicit CClockTimerKeyFilter(CMainFrame& frame) : m_frame(frame) {}

    // True when the press ran a clock/timer action.
    bool HandleKeyPress(const QKeyEvent& event);
    int32_t GetTakenCount() const { return m_taken; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CMainFrame& m_frame;
    CKeyModifierLatch m_modifiers;
    int32_t m_taken = 0;
};

} // namespace orvia
