#pragma once

// IControlPanel: the control panel of the older standard-definition boards
// attached to the main frame, as the read road and the play use it: its
// reading mark (kept around remote reads, set around a remote read-next),
// its squeezeback player (effects 11 to 30), its copy of the main frame's
// output flag, the notice that a play was
// started on the canvas, and its request that the canvas view be redrawn
// after a read. The board family's subsystem implements it and installs it
// as a service while the panel is attached; without one no panel is
// attached: no squeezeback effect runs and nothing is marked or told.
//
// Implemented by: src/ui/sdboard/BlixPanel.h (installed by src/app/SdBoardTools.h)

#include <cstdint>

namespace orvia {

class IControlPanel
{
public:
    static constexpr int32_t kFirstSqueezeback = 11;
    static constexpr int32_t kLastSqueezeback = 30;

    virtual ~IControlPanel() = default;
    virtual bool GetReadingMark() const = 0;
    virtual void SetReadingMark(bool on) = 0;
    // Runs squeezeback effect `number`; false when the panel holds no
    // squeezeback player or the effect did not run.
    virtual bool RunSqueezebackEffect(int32_t number) = 0;
    virtual void CanvasPlayStarted() = 0;
    // The panel keeps its mode flag equal to the main frame's output flag.
    virtual void SetModeFlag(bool on) = 0;
};

} // namespace orvia
