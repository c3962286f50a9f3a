#include "templates3d/edge/EdgeBlurKernel.h"

#include "templates3d/edge/EdgeBorderTypes.h"

#include <algorithm>
#include <cmath>

namespace orvia::edge {

namespace {

constexpr double kE = 2.718281828459045;
constexpr double kTwoPi = 6.283185308;

} // namespace

bool EdgeBlurKernel::Compute(int32_t taps, float softness, bool normalise)
{
    taps = std::clamp(taps, 1, kMaxTaps);
    // A Softness of 0 or below would divide by zero (and a NaN never
    // compares equal, so it would recompute every frame).
    if (!(softness >= kMinSoftness))
        softness = kMinSoftness;
    if (taps == m_taps && softness == m_softness)
        return false;
    m_raw.fill(0.0f);
    m_normalised.fill(0.0f);
    m_weights.fill(0.0f);
    m_taps = taps;
    m_softness = softness;
    const double s = softness;
    for (int32_t i = 0; i < taps; ++i)
        m_raw[i] = static_cast<float>(std::pow(kE, -i / s) / (s * std::sqrt(kTwoPi)));
    auto sumOf = [taps](const std::array<float, kMaxTaps>& w) {
        float sum = w[0];
        for (int32_t i = 1; i < taps; ++i)
            sum += 2.0f * w[i];
        return sum;
    };
    m_rawSum = sumOf(m_raw);
    const std::array<float, kMaxTaps>& source = normalise ? m_normalised : m_raw;
    if (normalise) {
        for (int32_t i = 0; i < taps; ++i)
            m_normalised[i] = m_raw[i] / m_rawSum;
    }
    m_samples = SamplesOf(taps);
    m_weights[0] = source[0];
    for (int32_t k = 1; k < m_samples; ++k) {
        const int32_t second = 2 * k;
        m_weights[k] = source[2 * k - 1] + (second < taps ? source[second] : 0.0f);
    }
    return true;
}

void EdgeBlurKernel::ComputeOffsets(int32_t width)
{
    m_offsets.fill(0.0f);
    const float texels = static_cast<float>(std::max(width, 1));
    for (int32_t k = 1; k < m_samples; ++k)
        m_offsets[k] = (static_cast<float>(k) + 0.5f) / texels;
}

} // namespace orvia::edge
