#pragma once

// Editor-side answers the scene asks for while it draws or changes state:
//
// IHotSpotDialog: whether the hot-spot dialog is open (the user interface
// installs it as a service; without one it is closed and no hot spots are
// drawn).
// IOutputHotSpots: an output that shows hot spots on its picture derives it
// beside ISceneOutput; the scene finds it with a dynamic_cast.
// IStyleWindowPoster: a canvas document whose current style window hears of
// scenes with events to show derives it beside ISceneDocument.
//
// Implemented by: the touch subsystem's hot-spot dialogs (src/touch/dialogs/HotSpotDialogs.h)

#include "platform/services/ServiceSlot.h"

#include <cstdint>

class CSceneGraph;

namespace orvia {

class IHotSpotDialog
{
public:
    virtual ~IHotSpotDialog() = default;
    virtual bool IsShown() const = 0;
};

class IOutputHotSpots
{
public:
    virtual ~IOutputHotSpots() = default;
    virtual bool ShowsHotSpots() const = 0;
};

class IStyleWindowPoster
{
public:
    virtual ~IStyleWindowPoster() = default;
    // The message the style window gets for a scene with events to show.
    static constexpr uint32_t kSceneEventMessage = 1618;
    // Posts the message to the current style window with the scene and the
    // output's number; false without a current style.
    virtual bool PostToCurrentStyle(uint32_t message, CSceneGraph& scene, int32_t outputNumber) = 0;
};

} // namespace orvia
