#pragma once

// IPauseGpi: the GPI inputs and outputs of the output hardware as the
// scene's pauses and pause checks use them, installed as a service
// (Service<IPauseGpi>()); without one every line reports mode -1 and a GPI
// pause does nothing.
//
// GPI numbers run from 1 to 32: port (n - 1) / 8, line (n - 1) mod 8
// (SplitGpiNumber).
//
// Implemented by: CGpiServices (src/app/GpiServices.h), over the GPI manager
// (a line is the manager's pin of that GPI number)

#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <functional>

namespace orvia {

class IPauseGpi
{
public:
    // Line modes.
    static constexpr int32_t kModeNone = -1;
    static constexpr int32_t kModeInput = 0;
    static constexpr int32_t kModeOutput = 1;

    virtual ~IPauseGpi() = default;

    // The output hardware is present and enabled.
    virtual bool IsEnabled() const = 0;
    // The mode of a line (kModeInput, kModeOutput, other hardware modes, or
    // kModeNone for a line that does not exist).
    virtual int32_t GetGpiMode(int32_t port, int32_t line) const = 0;
    // Arms an input line: `onInput` runs once (on any thread) when the input
    // arrives. False when the line cannot be armed.
    virtual bool ArmGpiInput(int32_t port, int32_t line, std::function<void()> onInput) = 0;
    // Withdraws an armed input (the pause ended another way); after it
    // returns `onInput` is not called any more.
    virtual void DisarmGpiInput(int32_t port, int32_t line) = 0;
    // Drives an output line; true when the hardware took it.
    virtual bool SendGpiOutput(int32_t port, int32_t line, int32_t value, int32_t on, int32_t off) = 0;
    // The GPI number is assigned to a global action (a pause on it may
    // then trigger that action as well).
    virtual bool IsAssignedToGlobalAction(int32_t gpiNumber) const = 0;
};

// Splits a GPI number 1..32 into port and line; false (both -1) outside.
inline bool SplitGpiNumber(int32_t number, int32_t* port, int32_t* line)
{
    const bool valid = number >= 1 && number <= 32;
    *port = valid ? (number - 1) / 8 : -1;
    *line = valid ? (number - 1) % 8 : -1;
    return valid;
}

} // namespace orvia
