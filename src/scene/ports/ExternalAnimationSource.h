#pragma once

// IExternalAnimationSource: a source outside the key tracks that gives a
// node's position (XPosition, YPosition, ZPosition) for each frame, such as a
// motion recording. Kept through a shared pointer; not stored in the
// transformation record.
//
// Implemented by: the motion-recording sources, not built yet

#include <cstdint>

class IExternalAnimationSource
{
public:
    virtual ~IExternalAnimationSource() = default;

    // The three position values at a position in key units: frames, or
    // fields (frame * 2 + sub-field) when `fields` is set. False when the
    // source is switched off or has nothing for that position.
    virtual bool GetPosition(int32_t position, bool fields, double xyz[3]) const = 0;
};
