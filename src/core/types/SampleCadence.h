#pragma once

// The audio sample cadence of a video frame rate: how many samples each
// frame of the repeating pattern carries, so that whole patterns hold
// exactly the samples of their time. For 30000/1001 frames per second at
// 48000 Hz the pattern is 1602, 1602, 1602, 1602, 1600 (five frames, 8008
// samples); for 25/1 it is one entry of 1920.

#include <cstdint>
#include <vector>

namespace orvia {

// F = ceil(numerator / denominator) frames, S = F x denominator x rate /
// numerator samples, M = ceil(S / F), g = gcd(F, S): F / g entries, each M
// or what is left of S / g, in order. Empty for a numerator, denominator or
// rate of 0.
std::vector<uint32_t> BuildSampleCadence(uint32_t numerator, uint32_t denominator, uint32_t rate);

// The samples of the `count` frames that end with `lastFrame`, frame f
// carrying entry f mod n; 0 for a count of 0 or an empty cadence. Frames
// before 0 wrap into the pattern as well.
uint64_t SumSampleCadence(const std::vector<uint32_t>& cadence, int64_t lastFrame, uint32_t count);

// What an output's sound asks of its cadence: the most samples any frame of
// the pattern carries, the samples frame `frame` carries (0 before frame 0),
// and the position of frame `frame`'s first sample (the samples of the
// frames before it, 0 at frame 0 and before); 0 for an empty cadence.
uint32_t MostSamplesOfCadence(const std::vector<uint32_t>& cadence);
uint32_t SamplesOfCadenceFrame(const std::vector<uint32_t>& cadence, int32_t frame);
uint32_t CadencePositionOfFrame(const std::vector<uint32_t>& cadence, int32_t frame);

// A frame rate as the outputs and movies keep it (29.97, 59.94, 25) as the
// ratio it stands for: the rates of the 1000/1001 family (within half a
// thousandth) as n x 1000 / 1001, whole rates as n / 1, any other rate in
// thousandths. {0, 1} for a rate that is not above 0.
struct FrameRateRatio
{
    uint32_t numerator = 0;
    uint32_t denominator = 1;
};
FrameRateRatio FrameRateToRatio(double rate);

// The cadence of a frame rate given as a number.
std::vector<uint32_t> BuildSampleCadenceForRate(double rate, uint32_t sampleRate);

} // namespace orvia
