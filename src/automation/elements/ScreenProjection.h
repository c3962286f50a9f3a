#pragma once

// The projection between scene points and output pixels that the element
// moves use: a model-view and a projection matrix (column-major, as GL
// keeps them) and a viewport (x, y, width, height), with y up from the
// bottom as GL counts it.

#include <array>
#include <cstdint>

namespace orvia::automation {

struct ScreenProjection
{
    std::array<double, 16> modelView{};
    std::array<double, 16> projection{};
    std::array<int32_t, 4> viewport{};

    // The window point (x, y, depth 0..1) of a scene point; false when the
    // point lies in the eye plane.
    bool Project(const double scene[3], double window[3]) const;
    // The scene point of a window point; false when the matrices do not invert.
    bool Unproject(const double window[3], double scene[3]) const;
};

} // namespace orvia::automation
