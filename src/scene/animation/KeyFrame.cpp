#include "scene/animation/KeyFrame.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// Keeps a real handle's frame above the no-handle mark.
double KeepHandleFrame(double frame)
{
    const double lowest = std::nextafter(KeyFrame::kNoHandle, 0.0);
    return frame > KeyFrame::kNoHandle ? frame : lowest;
}

int32_t RoundToInt32(double value)
{
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    const double rounded = std::round(value);
    if (!(rounded >= lo)) {
        return std::numeric_limits<int32_t>::min();
    }
    return rounded > hi ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(rounded);
}

} // namespace

bool KeyFrame::IsHandle(const KeyPoint& handle)
{
    return handle.frame > kNoHandle && std::isfinite(handle.frame) && std::isfinite(handle.value);
}

void KeyFrame::ScaleTime(double factor)
{
    frame = RoundToInt32(frame * factor);
    easeTime = RoundToInt32(easeTime * factor);
    for (KeyPoint* handle : {&outHandle, &inHandle}) {
        if (IsHandle(*handle)) {
            handle->frame = KeepHandleFrame(handle->frame * factor);
        }
    }
    for (KeyPoint& arrow : outArrow) {
        arrow.frame *= factor;
    }
    for (KeyPoint& arrow : inArrow) {
        arrow.frame *= factor;
    }
}

void KeyFrame::ShiftTime(double delta)
{
    frame = RoundToInt32(frame + delta);
    for (KeyPoint* handle : {&outHandle, &inHandle}) {
        if (IsHandle(*handle)) {
            handle->frame = KeepHandleFrame(handle->frame + delta);
        }
    }
    for (KeyPoint& arrow : outArrow) {
        arrow.frame += delta;
    }
    for (KeyPoint& arrow : inArrow) {
        arrow.frame += delta;
    }
}
