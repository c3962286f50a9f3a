#pragma once

// EdgeBlurKernel: the separable blur of a soft edge as its shader takes it.
// Taps n and a Softness s give raw weights e^(-i / s) / (s sqrt(2 pi)) for
// i = 0..n-1, normalised so that the centre plus twice the others sum to 1;
// neighbouring taps pair up (one linear sample between them), so the shader
// reads ceil(n / 2) samples: the centre weight, then w[2k-1] + w[2k]. The
// sample offsets are (k + 0.5) texels, the same in both directions.

#include <array>
#include <cstdint>

namespace orvia::edge {

class EdgeBlurKernel
{
public:
    static constexpr int32_t kMaxTaps = 9;
    static constexpr int32_t kMaxSamples = (kMaxTaps + 1) / 2;

    // Recomputes for taps and Softness; false (nothing changed) when both
    // are those of the last computation. Taps are kept within 1..9 and
    // Softness at least the smallest the blur divides by.
    bool Compute(int32_t taps, float softness, bool normalise);
    // The offsets for a texture of `width` texels.
    void ComputeOffsets(int32_t width);

    int32_t Taps() const { return m_taps; }
    float Softness() const { return m_softness; }
    int32_t Samples() const { return m_samples; }
    float RawSum() const { return m_rawSum; }
    const std::array<float, kMaxTaps>& Raw() const { return m_raw; }
    const std::array<float, kMaxTaps>& Normalised() const { return m_normalised; }
    const std::array<float, kMaxSamples>& Weights() const { return m_weights; }
    const std::array<float, kMaxSamples>& Offsets() const { return m_offsets; }

    static int32_t SamplesOf(int32_t taps) { return (taps + 1) / 2; }

private:
    int32_t m_taps = -1;
    float m_softness = -1.0f;
    int32_t m_samples = 0;
    float m_rawSum = 0.0f;
    std::array<float, kMaxTaps> m_raw{};
    std::array<float, kMaxTaps> m_normalised{};
    std::array<float, kMaxSamples> m_weights{};
    std::array<float, kMaxSamples> m_offsets{};
};

} // namespace orvia::edge
