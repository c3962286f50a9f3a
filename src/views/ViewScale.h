#pragma once

// ViewScale: how a frame-buffer view fits a canvas standard on this screen.
// The canvas width is first taken to square pixels (width x pixel aspect,
// rounded); the largest view is five eighths of the work area's width and
// three quarters of its height (at least 800 x 600 when the program renders
// for an automation client); a canvas wider than the limit is reduced by
// width / limit, else one taller than the limit by height / limit. The view
// size is the square-pixel size divided by that scale, each rounded up.

#include "gl/CS.h"

namespace orvia {

struct ViewScale
{
    int squareWidth = 0; // the canvas width in square pixels
    int height = 0;      // the canvas height
    double scale = 1.0;  // canvas size / view size
    int viewWidth = 0;
    int viewHeight = 0;
    int widthLimit = 0;
    int heightLimit = 0;
};

// The square-pixel width of a standard: width x numerator / denominator,
// rounded to the nearest integer (the width itself for a zero denominator).
int SquarePixelWidth(const CS& standard);

// `workWidth` x `workHeight`: the desktop work area; `fitToWorkArea` false
// keeps the scale at 1 (the frame is not resized).
ViewScale ComputeViewScale(const CS& standard, int workWidth, int workHeight, bool automationServer,
                           bool fitToWorkArea = true);

} // namespace orvia
