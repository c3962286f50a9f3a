#pragma once

// The Flipboard's tiles as pure functions: their layout (turning axis and
// rates), the flip front that sweeps from a corner, an edge or the centre
// (or reaches every tile at once), the step each tile starts turning and
// its angle at a step.

#include "effects/image/EffectPiece.h"
#include "effects/image/EffectRandom.h"

#include <cstdint>
#include <vector>

namespace orvia {
class CFlipboardParams;
}

namespace orvia::image {

// The largest turn of a tile, in degrees.
constexpr double kFlipMaxAngle = 180.0;

// Turning axes and rates of the front tiles (spin x or y 180 marks the
// axis, velocity x and y the rates: 1, or 1 to 4 when not synchronized);
// no start step yet.
void LayOutFlipboard(std::vector<CEffectPiece>& tiles, const CFlipboardParams& params, CEffectRandom& random);
// The back tiles of `front`: the same corners, centre and axis, no rates,
// texture coordinates over the back picture's extent.
std::vector<CEffectPiece> FlipboardBackTiles(const std::vector<CEffectPiece>& front, int32_t rows, int32_t columns,
                                             double backS, double backT);
// The flip front from `from` (0 ... 8) at progress q.
Point2f FlipFront(int32_t from, double width, double height, double q);
// Whether the front has reached a tile (from 9, and any code outside 0 ... 8,
// reaches every tile at once).
bool FlipReached(int32_t from, const CEffectPiece& tile, Point2f front);
// Gives every tile the front reaches at step k of 0 ... steps (q = k /
// steps) that step as its start, unless it has one.
void PrepareFlipStarts(std::vector<CEffectPiece>& tiles, int32_t from, double width, double height, int32_t steps);
// A tile's angle in degrees at progress p (time T = p x steps), at most
// 180, and the axis it turns about; a tile the front has not reached stays
// flat. A tile reached at the last step turns no further.
double FlipAngle(int32_t from, CEffectPiece& tile, Point2f front, double p, double time, int32_t steps,
                 int32_t* axis);
// Whether the tile turns about y (its spin x is 0) or x.
int32_t FlipAxis(const CEffectPiece& tile);

} // namespace orvia::image
