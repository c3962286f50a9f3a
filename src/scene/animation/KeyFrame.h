#pragma once

// KeyFrame: one key of a key track, copied whole as a value.
//
// Frames are counted from the start of the key's transformation ("relative
// frames") in key units: frames, or fields (twice the frames) while the
// transformation's field-doubled mode is on. `frame` always equals the key's
// place in its track (the track keeps them in step).
//
// Handles belong to spline keys (interpolation 1): the out-handle shapes the
// segment leaving the key, the in-handle the segment arriving at it. Each is
// a point (frame, value) in the same frame units as the key, not an offset;
// a handle frame of -1000 or less means "no handle", and the segment then
// takes the track's smooth default tangent. The arrowhead points are where
// the keyframe graph draws the handle's arrow; they are display data only.

#include <cstdint>

struct KeyPoint
{
    double frame = 0.0;
    double value = 0.0;

    bool operator==(const KeyPoint&) const = default;
};

struct KeyFrame
{
    // Handle frames at or below this mean "no handle".
    static constexpr double kNoHandle = -1000.0;

    int32_t attributeId = -1;
    int32_t frame = -1;
    double value = 0.0;
    KeyPoint outHandle{kNoHandle, 0.0};
    KeyPoint outArrow[2];
    KeyPoint inHandle{kNoHandle, 0.0};
    KeyPoint inArrow[2];
    // Interpolation kind of the segment after this key (see Interpolation.h);
    // -1 takes the process-wide default when the key is evaluated.
    int32_t interpolation = -1;
    // The kind the key had before its last change of kind (-1 none).
    int32_t previousInterpolation = -1;
    // Length of the ease of ease kinds (3..6) in key units; 0 eases over the
    // whole segment.
    int32_t easeTime = 0;
    // Set: the two handles stay mirror images when one is dragged.
    uint8_t tangentLock = 0;

    bool HasOutHandle() const { return IsHandle(outHandle); }
    bool HasInHandle() const { return IsHandle(inHandle); }
    // A usable handle: its frame is above the no-handle mark and both
    // coordinates are finite.
    static bool IsHandle(const KeyPoint& handle);

    // Multiplies every frame measure of the key (frame, handle frames, ease
    // time, arrowheads) by `factor`; frame and ease time are rounded to the
    // nearest whole unit. Handles without a frame stay without one, and a
    // handle never lands on the no-handle mark through the scaling.
    void ScaleTime(double factor);
    // Moves the key's frame measures by `delta` units (frame, handles, arrowheads).
    void ShiftTime(double delta);

    bool operator==(const KeyFrame&) const = default;
};
