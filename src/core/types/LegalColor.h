#pragma once

// CLegalColorTables: whether a colour would pass the chroma and composite
// limits of an NTSC (YIQ, pedestal 7.5, gamma 2.2) or PAL (YUV, pedestal 0,
// gamma 2.8) signal, and the colour pulled back inside them. Built for one
// standard: nine tables of 256 fixed-point values (scale 8192), one per pair
// of signal row (Y, then I or U, then Q or V) and input component; the
// chroma limit squared and the composite limit.
//
// White is never hot. A hot colour is fixed with the tables of the
// standard that failed. Colours here are red, green and blue 0..255; a
// fixed colour comes back packed 0x00BBGGRR.

#include <array>
#include <cstdint>

namespace orvia {

class CLegalColorTables
{
public:
    enum Standard : int32_t {
        kNtsc = 0,
        kPal = 1,
    };

    explicit CLegalColorTables(Standard standard);

    // 1 when the colour exceeds a limit, 0 otherwise.
    int32_t IsHotColor(int32_t red, int32_t green, int32_t blue) const;
    // The colour scaled inside the limits, packed 0x00BBGGRR.
    uint32_t FixHotColor(int32_t red, int32_t green, int32_t blue) const;

    int32_t ChromaLimitSquared() const { return m_chromaLimitSquared; }
    int32_t CompositeLimit() const { return m_compositeLimit; }
    // The fixed-point table of signal row `row` (0 Y, 1 I/U, 2 Q/V) for input
    // component `component` (0 red, 1 green, 2 blue).
    int32_t Entry(int row, int component, int value) const;

private:
    struct Signal
    {
        int32_t y = 0;
        int32_t c1 = 0;
        int32_t c2 = 0;
    };
    Signal SignalOf(int32_t red, int32_t green, int32_t blue) const;

    static constexpr int kRows = 3;
    static constexpr int kLevels = 256;
    std::array<std::array<std::array<int32_t, kLevels>, 3>, kRows> m_tables{};
    int32_t m_chromaLimitSquared = 0;
    int32_t m_compositeLimit = 0;
    float m_pedestal = 0.0f;
    float m_gamma = 1.0f;
};

} // namespace orvia
