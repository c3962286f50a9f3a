#pragma once

// Where a crawl or roll window stands on an older SD board's raster (720
// pixels wide, 486 or 576 lines high), how its placements scale, and the
// rate the board scrolls it at. Qt-free.

#include "output/sdboard/transfer/TransferFileWriter.h"

#include <cstdint>

namespace orvia {

// What the window's place is computed from.
struct TransferGeometryInput
{
    bool roll = true; // else a crawl
    int32_t lines = 486; // the board's raster height
    // The canvas view's client size, and the canvas (width, height, pixel aspect).
    int32_t viewWidth = 720;
    int32_t viewHeight = 486;
    int32_t canvasWidth = 720;
    int32_t canvasHeight = 486;
    int32_t aspectNumerator = 1;
    int32_t aspectDenominator = 1;
    // The window's horizontal and vertical scale.
    double scaleX = 1.0;
    double scaleY = 1.0;
    // The window's rendered origin x and rendered rectangle's left and top.
    double originX = 0.0;
    double renderedLeft = 0.0;
    double renderedTop = 0.0;
    // The window rectangle.
    double windowLeft = 0.0;
    double windowTop = 0.0;
    double windowRight = 0.0;
    double windowBottom = 0.0;
};

struct TransferGeometry
{
    TransferWindowPlace place;
    // A placement's x on the board: round(x x placementScale) + placementOrigin.
    double placementScale = 1.0;
    int32_t placementOrigin = 0;
    // The canvas width in square pixels.
    int32_t aspectWidth = 720;
};

class CTransferGeometry
{
public:
    static constexpr int32_t kRasterWidth = 720;
    static constexpr double kMaxRate = 10.0;

    static TransferGeometry Compute(const TransferGeometryInput& input);
    // The scroll rate of `extent` over a node of `frames` frames (last minus
    // first): extent / frames x 0.5, at most 10.0 (also without frames).
    static double Rate(double extent, int32_t frames);
    // The width of the canvas in square pixels: width x aspect, rounded.
    static int32_t AspectWidth(int32_t width, int32_t numerator, int32_t denominator);
};

} // namespace orvia
