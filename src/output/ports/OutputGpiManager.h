#pragma once

// IOutputGpiManager: the GPI manager the board search makes at start-up
// (with the count of hardware outputs it serves), once, beside the main
// window; it stays hidden. The GPI subsystem implements it and installs it
// as a service; without it the search reports that GPI could not start and
// goes on. User-interface thread only.
//
// Implemented by: the GPI subsystem, not built yet

#include <cstdint>

namespace orvia {

class IOutputGpiManager
{
public:
    virtual ~IOutputGpiManager() = default;
    // Whether the manager exists already.
    virtual bool Exists() const = 0;
    // Makes it for `deviceCount` hardware outputs; false when it could not start.
    virtual bool Create(int32_t deviceCount) = 0;

    // What the GPO trigger answers for an output that was started on its board.
    static constexpr int32_t kGpoStarted = 2;
    // The GPO modes: pulse (the active level for the pin's pulse duration,
    // then back), the rest level, the active level.
    static constexpr int32_t kGpoPulse = 0;
    static constexpr int32_t kGpoRest = 1;
    static constexpr int32_t kGpoActive = 2;
    // Triggers GPI input `number` (1 to 64) as its board's input would;
    // true when it was triggered. A manager without inputs triggers none.
    virtual bool TriggerGpi(int32_t number)
    {
        (void)number;
        return false;
    }
    // Drives GPO output `number` in `mode`; kGpoStarted when the output was
    // started on its board. A manager without outputs drives none.
    virtual int32_t TriggerGpo(int32_t number, int32_t mode)
    {
        (void)number;
        (void)mode;
        return 0;
    }
};

} // namespace orvia
