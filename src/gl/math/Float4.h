#pragma once

// Float4: four floats (x, y, z, w) of the free-function math library. Default
// construction leaves the values undefined (use Float4{} for zeros).

struct Float4
{
    float x;
    float y;
    float z;
    float w;

    Float4() = default;
    Float4(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}
};
