#pragma once

// IClockTimerGpi: what clocks and timers ask of the GPI subsystem and of the
// renderer board's GPI hardware: inputs that run a clock's action, and the
// output pin a down timer's end alarm operates. Published as a service by
// the subsystem that keeps the GPI devices; without it a binding only keeps
// its GPI number, no input is registered and no pin is operated.
//
// GPI numbers count from 1; the board hardware has 4 boards of 8 inputs.
//
// Implemented by: CGpiServices (src/app/GpiServices.h), over the GPI manager

#include <cstdint>

class CNode;

namespace orvia {

class IClockTimerGpi
{
public:
    virtual ~IClockTimerGpi() = default;

    // ---- The renderer board's GPI hardware
    // The configured mode of a board's pin (2: clock/timer input).
    virtual int32_t GetBoardPinMode(int32_t board, int32_t pin) const = 0;
    // The board marks the pin busy.
    virtual bool IsBoardPinBusy(int32_t board, int32_t pin) const = 0;
    // A wait registration for the input (0: none).
    virtual uintptr_t WaitForInput(int32_t board, int32_t pin) = 0;
    // The GPI number also has a global assignment on the board hardware.
    virtual bool HasGlobalAssignment(int32_t gpi) const = 0;

    // ---- The GPI manager's pins
    // The manager has a pin of this number.
    virtual bool HasPin(int32_t gpi) const = 0;
    // The pin's type (1 input, 2 output, ...; 0 without the pin).
    virtual int32_t GetPinType(int32_t gpi) const = 0;
    // Gives the pin an owner record (action number, node) and the
    // operation "clock/timer action" (2).
    virtual void AssignClockAction(int32_t gpi, int32_t action, CNode* node) = 0;
    // Deletes the pin's owner record and sets its operation to unassigned (7).
    virtual void ReleasePin(int32_t gpi) = 0;
    // Operates the pin (an output pin starts its output); whether it did.
    virtual bool OperatePin(int32_t gpi) = 0;
};

} // namespace orvia
