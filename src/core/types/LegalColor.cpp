#include "core/types/LegalColor.h"

#include <algorithm>
#include <cmath>

namespace orvia {

namespace {

constexpr double kLegalFixedScale = 8192.0;
constexpr double kLegalPerByte = 1.0 / 255.0;
constexpr double kLegalChromaPercent = 50.0;
constexpr double kLegalFullPercent = 100.0;
constexpr int32_t kLegalWhite = 255;

using LegalMatrix = std::array<std::array<float, 3>, 3>;

constexpr LegalMatrix kNtscMatrix = {{
    {0.2989f, 0.5866f, 0.1144f},
    {0.5959f, -0.2741f, -0.3218f},
    {0.2113f, -0.5227f, 0.3113f},
}};
constexpr LegalMatrix kPalMatrix = {{
    {0.2989f, 0.5866f, 0.1144f},
    {-0.1473f, -0.2891f, 0.4364f},
    {0.6149f, -0.5145f, -0.1004f},
}};

// trunc(x + 0.5): a negative x + 0.5 is cut toward zero.
int32_t LegalRound(double x)
{
    return static_cast<int32_t>(x + 0.5);
}

int32_t LegalByte(int32_t value)
{
    return std::clamp(value, 0, kLegalWhite);
}

} // namespace

CLegalColorTables::CLegalColorTables(Standard standard)
{
    const bool pal = standard == kPal;
    m_pedestal = pal ? 0.0f : 7.5f;
    m_gamma = pal ? 2.8f : 2.2f;
    const LegalMatrix& matrix = pal ? kPalMatrix : kNtscMatrix;
    for (int row = 0; row < kRows; ++row) {
        for (int component = 0; component < 3; ++component) {
            const double k = matrix[static_cast<size_t>(row)][static_cast<size_t>(component)];
            for (int v = 0; v < kLevels; ++v) {
                m_tables[static_cast<size_t>(row)][static_cast<size_t>(component)][static_cast<size_t>(v)] =
                    LegalRound(k * (v * kLegalPerByte * kLegalFixedScale));
            }
        }
    }
    const double usable = kLegalFullPercent - m_pedestal;
    const int32_t chroma = LegalRound(kLegalChromaPercent / usable * kLegalFixedScale);
    m_chromaLimitSquared = chroma * chroma;
    m_compositeLimit = LegalRound(kLegalFixedScale * usable / usable);
}

int32_t CLegalColorTables::Entry(int row, int component, int value) const
{
    return m_tables[static_cast<size_t>(row)][static_cast<size_t>(component)][static_cast<size_t>(value)];
}

CLegalColorTables::Signal CLegalColorTables::SignalOf(int32_t red, int32_t green, int32_t blue) const
{
    const int r = LegalByte(red);
    const int g = LegalByte(green);
    const int b = LegalByte(blue);
    const auto sum = [&](int row) { return Entry(row, 0, r) + Entry(row, 1, g) + Entry(row, 2, b); };
    return {sum(0), sum(1), sum(2)};
}

int32_t CLegalColorTables::IsHotColor(int32_t red, int32_t green, int32_t blue) const
{
    if (red == kLegalWhite && green == kLegalWhite && blue == kLegalWhite)
        return 0;
    const Signal signal = SignalOf(red, green, blue);
    const int64_t chromaSquared = static_cast<int64_t>(signal.c1) * signal.c1 + static_cast<int64_t>(signal.c2) * signal.c2;
    const int64_t headroom = static_cast<int64_t>(m_compositeLimit) - signal.y;
    return chromaSquared > m_chromaLimitSquared || chromaSquared > headroom * headroom ? 1 : 0;
}

uint32_t CLegalColorTables::FixHotColor(int32_t red, int32_t green, int32_t blue) const
{
    const Signal signal = SignalOf(red, green, blue);
    const double y = signal.y / kLegalFixedScale;
    const double c1 = signal.c1 / kLegalFixedScale;
    const double c2 = signal.c2 / kLegalFixedScale;
    const double c = std::sqrt(c1 * c1 + c2 * c2);
    // A colour without chroma is only limited by the composite level.
    const double chromaScale = c > 0.0 ? (kLegalChromaPercent / (kLegalFullPercent - m_pedestal)) / c : 1.0;
    const double compositeScale = y + c > 0.0 ? 1.0 / (y + c) : 1.0;
    const double scale = std::pow(std::min(chromaScale, compositeScale), static_cast<double>(m_gamma));
    const auto fixed = [&](int32_t x) {
        return static_cast<uint32_t>(LegalRound(255.0 * (LegalByte(x) * kLegalPerByte) * scale)) & 0xFFu;
    };
    return fixed(red) | (fixed(green) << 8) | (fixed(blue) << 16);
}

} // namespace orvia
