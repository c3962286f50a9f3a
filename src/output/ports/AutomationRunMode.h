#pragma once

// IAutomationRunMode: how the program runs for an automation client. The
// application object keeps the flags and installs this as a service; with
// none installed the program runs for its operator.
//
// A play's start gate asks it first: under an automation client whose
// second automation flag is clear the output starts without asking anyone.
// Called on a frame buffer's play thread.

namespace orvia {

class IAutomationRunMode
{
public:
    virtual ~IAutomationRunMode() = default;
    // The program runs under an automation client (cleared when the
    // controlling client goes away).
    virtual bool IsUnderAutomationClient() const = 0;
    // The application's second automation flag.
    virtual bool IsSecondAutomationFlagSet() const = 0;
};

} // namespace orvia
