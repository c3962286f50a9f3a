#pragma once

// IGpiManagerHost: where the GPI manager's assignments lead outside it: the
// main frame (a global GPI's message, UWM_READ_MESSAGE), the playlist view
// (take, line up and down), the squeezeback tool, the clock/timer dialog,
// the scenes of the outputs (transitions), the plug-ins (input announcements
// through IPluginEvents, not here) and an open GPI wait dialog. The
// application installs an adapter over the parts that are built; without a
// host those assignments do nothing.
//
// Implemented by: the application's adapter (src/app/; the squeezeback tool through
// src/app/SdBoardTools.h).

#include <QString>

#include <cstdint>

class CGPIPin;

namespace orvia::events {

struct GpiClockActionRequest;

class IGpiManagerHost
{
public:
    virtual ~IGpiManagerHost() = default;
    // UWM_READ_MESSAGE to the main frame: by number, or (number 0) by the text.
    virtual void ReadGlobalMessage(int32_t number, const QString& text) = 0;
    // The active playlist view takes its line, or moves one line (-1 up, 1 down).
    virtual void PlaylistTake() = 0;
    virtual void PlaylistLine(int32_t direction) = 0;
    // The squeezeback tool runs the moves bound to the GPI.
    virtual void Squeezeback(int32_t number, uintptr_t wParam, intptr_t lParam) = 0;
    // The clock/timer dialog runs the action (on every clock/timer when
    // `allClocks`); exceptions are the host's to catch.
    virtual void RunClockTimerAction(int32_t action, void* node, bool allClocks) = 0;
    // Activates the transition of the scene of that id on the output: false
    // when the scene is gone. A transition named "Effect Out" only while
    // its scene plays.
    virtual bool ActivateTransition(int32_t frameBuffer, int32_t sceneId, const QString& name) = 0;
    // An open wait dialog takes the input; true when it was the awaited one.
    virtual bool OfferToWaitDialog(int32_t number) = 0;
    // Waits modally for one input of the pin (the wait dialog, which is the
    // open one meanwhile): 1 when it came or the operator pressed OK, 2
    // when the operator cancelled; 0 when there is no wait dialog.
    virtual int32_t WaitForGpi(const CGPIPin& /*pin*/) { return 0; }
};

} // namespace orvia::events
