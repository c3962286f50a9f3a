#pragma once

// C2DTextBackground: what a text window asks of a solid or ramp background
// (the canvas background object, kinds 2 and 3) that it shows behind its
// client area or behind a template field: draw yourself into a rectangle.
// The background class implements it next to its primitive base; the window
// reaches it from the primitive the engine window holds.
//
// Both calls draw on the calling thread's current GL context, in the
// window's text pixels.

#include <cstdint>

class CAnimationState;

class C2DTextBackground
{
public:
    // The target a text window draws its client-area background for.
    static constexpr int32_t kTargetTextWindow = 2;

    virtual ~C2DTextBackground() = default;

    // Draws at (x, y) with the size width x height for the target, faded by
    // the state's transparency when a state is given.
    virtual void Render(CAnimationState* state, float x, float y, float width, float height, int32_t target) = 0;
    // Draws into the rectangle as a template's background, at the
    // background's own opacity.
    virtual void RenderRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
};
