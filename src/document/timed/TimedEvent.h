#pragma once

// CTimedEvent: one thing a scene's timeline does at a frame rather than
// draw: a pause, the start of a clip, an SD mix or a squeezeback region.

#include <cstdint>

class CPrimitive;

struct CTimedEvent
{
    CTimedEvent() = default;
    // A pause: its frame, its timeout (timed pauses) or -1, and whether it
    // is enabled.
    CTimedEvent(int32_t atFrame, int32_t typeId, int32_t pauseValue, bool enabled)
        : frame(atFrame), kind(typeId), value(pauseValue), pauseEnabled(enabled)
    {
    }
    // The start of an object that acts on its own (clip, mix, squeezeback).
    CTimedEvent(int32_t atFrame, int32_t typeId, CPrimitive* primitive) : frame(atFrame), kind(typeId), object(primitive)
    {
    }

    // The frame the event was built at (a rescale moves only its key in the map).
    int32_t frame = 0;
    // The source's primitive type id (13 pause, 14 clip, 18 SD mix, 23 squeezeback).
    int32_t kind = 0;
    // Pauses: the timeout of a timed pause, -1 for the other kinds; else 0.
    int32_t value = 0;
    // Clips, mixes, squeezebacks: the source primitive (the scene's, not owned).
    CPrimitive* object = nullptr;
    // Pauses: whether the pause is enabled.
    bool pauseEnabled = false;
    // The time timed pauses before the event add up to, filled by the player.
    int32_t delay = 0;
};
