#pragma once

// How the pieces of the Detonate, Crumble and Assemble kinds are laid out
// (their random spin rates, velocities and speeds) and where each piece is
// at progress p, as pure functions over CEffectPiece records.

#include "effects/image/EffectPiece.h"
#include "effects/image/EffectRandom.h"

#include <cstdint>
#include <vector>

namespace orvia {
class CAssembleParams;
class CCrumbleParams;
}

namespace orvia::image {

// Detonate: whole turns of 1, 0 or -1, or 1 to 3, about each axis; a drift
// of 0.1 to 2.0 either way along each axis, never 0.
void LayOutDetonate(std::vector<CEffectPiece>& pieces, CEffectRandom& random);
// Every piece at progress p: turned rX x 360 p degrees about its centre
// (then y, then z) and moved by its velocity x p.
void PlaceDetonate(std::vector<CEffectPiece>& pieces, double p);

// Crumble: spin rates -4 to 4 degrees per time unit, a fall of 0.015 to
// 0.06, a drift of -0.005 to 0.005 sideways and -0.0195 to 0.0195 in depth;
// no lag yet.
void LayOutCrumble(std::vector<CEffectPiece>& pieces, CEffectRandom& random);
// The front of a progressive crumble from direction 0 LTop ... 8 RBottom at
// progress p on a picture of width x height.
Point2f CrumbleFront(int32_t direction, double width, double height, double p);
// How far (in picture units) the front has passed a piece; positive once
// the piece falls.
double CrumbleDistance(int32_t direction, const CEffectPiece& piece, Point2f front);
// The time units per unit of distance between the front and a piece.
constexpr double kCrumbleLagPerUnit = 20.0;
// Every piece at progress p, time T = p x (fields - 1): not progressive,
// every piece falls for T; progressive, a piece falls for its lag behind
// the front and stays whole until the front reaches it.
void PlaceCrumble(std::vector<CEffectPiece>& pieces, const CCrumbleParams& params, double width, double height,
                  double p, double time);

// Assemble: turns about the checked axes, a start displacement along the
// checked axes from the chosen sides (0.1 to 2.0), a speed factor (1.0 when
// synchronized, else 1.0 to 7.0) and an alpha rate over an effect of
// `length` frames.
void LayOutAssemble(std::vector<CEffectPiece>& pieces, const CAssembleParams& params, int32_t length,
                    CEffectRandom& random);
// Every piece at progress p: what is left of its displacement (none once
// p f >= 1) and whole turns over p; answers the opacity of each piece at
// time T.
std::vector<float> PlaceAssemble(std::vector<CEffectPiece>& pieces, double p, double time);

} // namespace orvia::image
