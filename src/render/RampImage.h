#pragma once

// Ramp pictures: the gradient of twelve colour anchors (AnchorInformation)
// drawn over a rectangle in one of the nine drawing cases, as the colour
// picker's ramp preview lays it out.
//
// The rectangle is cut into (H + 1) x (V + 1) cells by H horizontal lines
// (side anchors 1 and 2, at their positions from the top) and V vertical
// lines (far-edge anchors 4 and 5, at their positions from the left); the
// drawing case gives H and V. Every cell is shaded between the colours of its
// four corners:
//   - a corner of the rectangle: anchor 0 top-left, 3 bottom-left,
//     6 bottom-right, 9 top-right;
//   - a horizontal line h: anchor h on the left edge, its buddy on the right;
//   - a vertical line v: anchor v on the bottom edge, its buddy on the top;
//   - where line h crosses line v, per component (red, green, blue, alpha):
//     (a + b) / 2 in integers with a = h + trunc((buddy(h) - h) x position(v))
//     and b = v + trunc((buddy(v) - v) x position(h)), exactly as the preview
//     computes it (so pictures and preview agree).
// Two lines of one direction are taken in the order of their positions.
// Within a cell the colour is interpolated bilinearly at the pixel centre.
// Colours are straight (not multiplied by alpha); alpha goes into the
// picture's alpha channel.

#include "core/types/AnchorInformation.h"

#include <QString>

#include <cstdint>

namespace orvia {

// The buddy of an anchor index (1 <-> 8, 2 <-> 7, 4 <-> 11, 5 <-> 10,
// corners 0 <-> 9, 3 <-> 6); -1 outside 0 to 11.
int32_t RampBuddy(int32_t index);

// Horizontal and vertical line counts of a drawing case; false outside 0 to 8.
bool RampLineCounts(int32_t drawingCase, int32_t* horizontal, int32_t* vertical);

// Fills a width x height picture of 32-bit B, G, R, A pixels. `rowBytes` is
// the distance between rows; `bottomUp`: the first row in memory is the
// picture's bottom row. False (nothing written) for a null argument, a side
// below 1 or a drawing case outside 0 to 8.
bool DrawRamp(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes, bool bottomUp,
              const AnchorInformation* anchors, int32_t drawingCase);

// The name the texture pool keeps a ramp picture under: "<RAMP> <case>
// #<hash>", the hash (64-bit FNV-1a, 16 hex digits) taken over the case and
// every drawn field of the anchors in use (colour, alpha, position), so equal
// ramps share one name and one texture. Empty for null anchors.
QString RampName(const AnchorInformation* anchors, int32_t drawingCase);

// Whether a texture name is a ramp name made by RampName.
bool IsRampName(const QString& name);

} // namespace orvia
