#pragma once

// IOutputPreferences: the main frame's preferences that the play of an
// output reads ("Preference" section). The main frame implements it and
// installs it as a service. Without one there is no main frame: nothing is
// sent back to the canvas, the preload default is 2 frames, status updates
// stay on during a play, message numbers lose their leading zeros and the
// inverting option is off.

#include "platform/services/ServiceSlot.h"

#include <cstdint>

namespace orvia {

class IOutputPreferences
{
public:
    virtual ~IOutputPreferences() = default;
    // "OSG SEND CANVAS": a message that leaves the output goes back to the canvas.
    virtual bool SendLeavingToCanvas() const = 0;
    // "KOR PRELOAD FRAMES": the default preload of a message (at least 2).
    virtual int32_t GetDefaultPreloadFrames() const = 0;
    // "STATUS UPDATES DURING PLAY".
    virtual bool StatusUpdatesDuringPlay() const = 0;
    // The name-keeping preference: "0042" stays "0042".
    virtual bool KeepMessageNumbers() const = 0;
    // The inverting option: the scenes read their playable flag the other
    // way round.
    virtual bool IsInvertingOption() const { return false; }
};

// The answers without a main frame.
struct OutputPreferenceDefaults
{
    static bool SendLeavingToCanvas()
    {
        const IOutputPreferences* p = Service<IOutputPreferences>();
        return p && p->SendLeavingToCanvas();
    }
    static int32_t DefaultPreloadFrames()
    {
        const IOutputPreferences* p = Service<IOutputPreferences>();
        const int32_t frames = p ? p->GetDefaultPreloadFrames() : 2;
        return frames < 2 ? 2 : frames;
    }
    static bool StatusUpdatesDuringPlay()
    {
        const IOutputPreferences* p = Service<IOutputPreferences>();
        return !p || p->StatusUpdatesDuringPlay();
    }
    static bool KeepMessageNumbers()
    {
        const IOutputPreferences* p = Service<IOutputPreferences>();
        return p && p->KeepMessageNumbers();
    }
    static bool InvertingOption()
    {
        const IOutputPreferences* p = Service<IOutputPreferences>();
        return p && p->IsInvertingOption();
    }
};

} // namespace orvia
