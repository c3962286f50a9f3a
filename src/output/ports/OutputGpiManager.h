#pragma once

// IOutputGpiManager: the GPI manager the board search makes at start-up
// (with the count of hardware outputs it serves), once, beside the main
// window; it stays hidden. The GPI subsystem implements it and installs it
// as a service; without it the search reports that GPI could not start and
// goes on. User-interface thread only.
//
// Implemented by: CGpiServices (src/app/GpiServices.h), over the GPI manager

#include <cstdint>
#include <functional>
#include <vector>

namespace orvia {

class CFrameBufferKor;

class IOutputGpiManager
{
public:
    virtual ~IOutputGpiManager() = default;
    // Whether the manager exists already.
    virtual bool Exists() const = 0;
    // Makes it for `deviceCount` hardware outputs; false when it could not start.
    virtual bool Create(int32_t deviceCount) = 0;
    // The older SD boards' outputs, as they are when asked: their GPIs are
    // the manager's first pins (handed over before Create). An empty list:
    // the outputs' manager is gone, nothing is asked any more.
    using SdBoardList = std::function<std::vector<CFrameBufferKor*>()>;
    virtual void SetSdBoardList(SdBoardList boards) { (void)boards; }

    // What the GPO trigger answers for an output that was started on its board.
    static constexpr int32_t kGpoStarted = 2;
    // The GPO modes: pulse (the active level for the pin's pulse duration,
    // then back), the rest level, the active level.
    static constexpr int32_t kGpoPulse = 0;
    static constexpr int32_t kGpoRest = 1;
    static constexpr int32_t kGpoActive = 2;
    // Triggers GPI input `number` (1 to 64) as its board's input would;
    // true when it was triggered (false without a pin of that number).
    virtual bool TriggerGpi(int32_t number) = 0;
    // Drives GPO output `number` in `mode`; kGpoStarted when the output was
    // started on its board (0 for an input or a number without a pin).
    virtual int32_t TriggerGpo(int32_t number, int32_t mode) = 0;
};

} // namespace orvia
