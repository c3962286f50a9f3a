#pragma once

// The pure-virtual-call handler: a call of a pure virtual function (through a
// base pointer while the object is being built or torn down, or on a freed
// object) reaches the C++ run-time's __cxa_pure_virtual, which this program
// defines. It runs the installed handler (the crash handler reports the event
// under its own trigger), then says what happened on standard error and
// aborts, as the run-time would.

namespace orvia {

using PureCallHandler = void (*)();

// Installs `handler` (null: none); returns the previous one.
PureCallHandler SetPureCallHandler(PureCallHandler handler);

} // namespace orvia
