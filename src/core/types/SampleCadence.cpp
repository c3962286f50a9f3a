#include "core/types/SampleCadence.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace orvia {

std::vector<uint32_t> BuildSampleCadence(uint32_t numerator, uint32_t denominator, uint32_t rate)
{
    if (numerator == 0 || denominator == 0 || rate == 0)
        return {};
    const uint64_t frames = (static_cast<uint64_t>(numerator) + denominator - 1) / denominator;
    const uint64_t samples = frames * denominator * rate / numerator;
    const uint64_t most = (samples + frames - 1) / frames;
    const uint64_t common = std::gcd(frames, samples);
    const uint64_t entries = frames / common;
    uint64_t left = samples / common;
    std::vector<uint32_t> cadence;
    cadence.reserve(entries);
    for (uint64_t i = 0; i < entries; ++i) {
        const uint64_t entry = std::min(most, left);
        cadence.push_back(static_cast<uint32_t>(entry));
        left -= entry;
    }
    return cadence;
}

uint64_t SumSampleCadence(const std::vector<uint32_t>& cadence, int64_t lastFrame, uint32_t count)
{
    if (count == 0 || cadence.empty())
        return 0;
    const int64_t n = static_cast<int64_t>(cadence.size());
    const uint64_t whole = std::accumulate(cadence.begin(), cadence.end(), uint64_t{0});
    uint64_t sum = whole * (count / static_cast<uint64_t>(n));
    const uint32_t rest = count % static_cast<uint32_t>(n);
    for (uint32_t i = 0; i < rest; ++i) {
        const int64_t f = lastFrame - i;
        sum += cadence[static_cast<size_t>(((f % n) + n) % n)];
    }
    return sum;
}

uint32_t MostSamplesOfCadence(const std::vector<uint32_t>& cadence)
{
    return cadence.empty() ? 0 : *std::max_element(cadence.begin(), cadence.end());
}

uint32_t SamplesOfCadenceFrame(const std::vector<uint32_t>& cadence, int32_t frame)
{
    if (frame < 0 || cadence.empty())
        return 0;
    return cadence[static_cast<size_t>(frame) % cadence.size()];
}

uint32_t CadencePositionOfFrame(const std::vector<uint32_t>& cadence, int32_t frame)
{
    if (frame <= 0)
        return 0;
    return static_cast<uint32_t>(SumSampleCadence(cadence, frame - 1, static_cast<uint32_t>(frame)));
}

} // namespace orvia

namespace orvia {

namespace {

// Rates are told apart at half a thousandth of a frame a second.
constexpr double kRateTolerance = 0.0005;
constexpr uint32_t kDropFrameNumerator = 1000;
constexpr uint32_t kDropFrameDenominator = 1001;
constexpr double kThousandths = 1000.0;
// Above this many frames a second a rate is not a video rate.
constexpr double kHighestFrameRate = 1000.0;

} // namespace

FrameRateRatio FrameRateToRatio(double rate)
{
    if (!(rate > 0.0) || rate > kHighestFrameRate)
        return {};
    const double whole = std::round(rate);
    if (std::fabs(rate - whole) < kRateTolerance)
        return {static_cast<uint32_t>(whole), 1};
    const double family = std::round(rate * kDropFrameDenominator / kDropFrameNumerator);
    if (std::fabs(rate - family * kDropFrameNumerator / kDropFrameDenominator) < kRateTolerance)
        return {static_cast<uint32_t>(family) * kDropFrameNumerator, kDropFrameDenominator};
    return {static_cast<uint32_t>(std::round(rate * kThousandths)), static_cast<uint32_t>(kThousandths)};
}

std::vector<uint32_t> BuildSampleCadenceForRate(double rate, uint32_t sampleRate)
{
    const FrameRateRatio ratio = FrameRateToRatio(rate);
    return BuildSampleCadence(ratio.numerator, ratio.denominator, sampleRate);
}

} // namespace orvia
