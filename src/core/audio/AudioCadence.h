#pragma once

// The audio cadence of a video frame rate: how many samples each frame of
// the repeating pattern carries, so that whole patterns hold exactly the
// samples of their time. For 30000/1001 frames per second at 48000 Hz the
// pattern is 1602, 1602, 1602, 1602, 1600 (five frames, 8008 samples).

#include <cstdint>
#include <vector>

namespace orvia {

// F = ceil(numerator / denominator) frames, S = F x denominator x rate /
// numerator samples, M = ceil(S / F), g = gcd(F, S): F / g entries, each M
// or what is left of S / g, in order. Empty for a numerator, denominator or
// rate of 0.
std::vector<uint32_t> BuildAudioCadence(uint32_t numerator, uint32_t denominator, uint32_t rate);

// The samples of the `count` frames that end with `lastFrame`, frame f
// carrying entry f mod n; 0 for a count of 0 or an empty cadence. Frames
// before 0 wrap into the pattern as well.
uint64_t SumAudioCadence(const std::vector<uint32_t>& cadence, int64_t lastFrame, uint32_t count);

} // namespace orvia
