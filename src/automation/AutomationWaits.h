#pragma once

// The operations every blocking automation call shares (Wait, the reads,
// a waiting play): PumpAutomationMessages keeps the calling thread's
// messages flowing inside the wait, so the user-interface thread can serve
// the very request the call is waiting for, and ends the wait with a script
// error once the application has begun to quit or the remote interface's
// socket has closed; CheckScriptAbort ends it
// once the running macro was stopped. Without them a wait with no time
// limit would hold the application open, or a stopped script running.
//
// The errors are raised as dispatch exceptions (ThrowMacroError): the
// member's method frame hands them on to a running script and otherwise
// swallows them, so the member returns its empty result.

#include <cstdint>
#include <functional>

namespace orvia::automation {

// The 16-bit script error codes these raise (scripts see 0xA001xxxx).
inline constexpr uint16_t kErrAbort = 0xF104;
inline constexpr uint16_t kErrInvalidItem = 0xF200;

// Handles the calling thread's queued messages (and its Qt events); throws
// 0xF200 "Orvia shutting down" once the application quits, and 0xF200
// "Socket shutting down" while the remote interface's socket-closed message
// (UWM_SOCKET_CLOSED) waits in the calling thread's queue, which it leaves
// there.
void PumpAutomationMessages();
// Throws 0xF104 "Escape key hit" when the calling thread's macro was stopped.
void CheckScriptAbort();
// A nested wait without time limit: pumps the calling thread's messages
// until done() holds, checking it at least every stepMs; throws as
// PumpAutomationMessages does once the application quits.
void WaitForAutomation(const std::function<bool()>& done, uint32_t stepMs);

// The application begins to quit (or, for a test, runs again): every
// nested automation wait ends at its next pump.
void SetAutomationShutdown(bool quitting);
bool IsAutomationShutdown();
// The macro engine marks the script running on the calling thread stopped
// (true) or running.
void SetScriptAbort(bool stopped);

} // namespace orvia::automation
