#include "automation/appproxies/image/WindowRectOnOutput.h"

#include "text/window/Window2D.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvia::automation {

namespace {

// A rectangle of window units (from the window's top left, `raster` the
// window's size in them) placed in the box the window was drawn in.
bool PlaceInWindowBox(const CWindow2D& window, int32_t height, const double units[4], double rasterWidth,
                      double rasterHeight, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    const std::array<int32_t, 4>& scissor = window.GetScissor(); // x, y from the bottom, width, height
    if (scissor[2] <= 0 || scissor[3] <= 0 || rasterWidth <= 0.0 || rasterHeight <= 0.0 || height <= 0)
        return false;
    const double scaleX = scissor[2] / rasterWidth;
    const double scaleY = scissor[3] / rasterHeight;
    const int32_t boxTop = height - scissor[1] - scissor[3];
    // Nothing of the window is drawn outside its box.
    const auto across = [&](double x) { return std::clamp(x, 0.0, rasterWidth) * scaleX; };
    const auto down = [&](double y) { return std::clamp(y, 0.0, rasterHeight) * scaleY; };
    *left = scissor[0] + static_cast<int32_t>(std::floor(across(units[0])));
    *top = boxTop + static_cast<int32_t>(std::floor(down(units[1])));
    *right = scissor[0] + static_cast<int32_t>(std::ceil(across(units[2])));
    *bottom = boxTop + static_cast<int32_t>(std::ceil(down(units[3])));
    return *right > *left && *bottom > *top;
}

} // namespace

bool WindowRectOnOutput(const CWindow2D& window, int32_t height, int32_t* left, int32_t* top, int32_t* right,
                        int32_t* bottom)
{
    const auto& place = window.GetWindowRect();
    const double units[4] = {static_cast<double>(*left - place.left), static_cast<double>(*top - place.top),
                             static_cast<double>(*right - place.left), static_cast<double>(*bottom - place.top)};
    return PlaceInWindowBox(window, height, units, place.right - place.left, place.bottom - place.top, left, top,
                            right, bottom);
}

bool FieldRectOnOutput(const CWindow2D& window, int32_t height, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom)
{
    // Canvas pixels are window units times the view scales from the
    // window's canvas origin.
    const auto& origin = window.GetCanvasRect();
    const auto scales = window.GetViewScales();
    if (!(scales[0] > 0.0f) || !(scales[1] > 0.0f))
        return false;
    const double units[4] = {(*left - origin.left) / scales[0], (*top - origin.top) / scales[1],
                             (*right - origin.left) / scales[0], (*bottom - origin.top) / scales[1]};
    return PlaceInWindowBox(window, height, units, window.GetWidth(), window.GetHeight(), left, top, right, bottom);
}

} // namespace orvia::automation
