#pragma once

// Float2: two floats (x, y) of the free-function math library. Default
// construction leaves the values undefined (use Float2{} for zeros).

struct Float2
{
    float x;
    float y;

    Float2() = default;
    Float2(float xv, float yv) : x(xv), y(yv) {}
};
