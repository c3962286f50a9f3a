#include "core/types/VideoFormatCodes.h"

#include <algorithm>
#include <array>

namespace orvia {

namespace {

constexpr std::array<int32_t, 7> kSdFormatCodes = {523, 524, 525, 529, 624, 625, 626};
constexpr std::array<int32_t, 8> kHd1080FormatCodes = {150, 159, 160, 223, 224, 225, 229, 230};
constexpr std::array<int32_t, 8> kHd720FormatCodes = {323, 324, 325, 329, 330, 350, 359, 360};

constexpr int32_t kSdLineWidth = 720;
constexpr int32_t kHd720LineWidth = 1280;
constexpr int32_t kHd1080LineWidth = 1920;

constexpr double kFormatFilmRate = 24000.0 / 1001.0;
constexpr double kFormatNtscRate = 30000.0 / 1001.0;
constexpr double kFormatNtscFieldRate = 60000.0 / 1001.0;

struct FormatCodeRate
{
    int32_t code;
    double rate;
};

constexpr std::array<FormatCodeRate, 23> kFormatCodeRates = {{
    {150, 25}, {225, 25}, {325, 25}, {625, 25}, {626, 25},
    {159, kFormatNtscRate}, {229, kFormatNtscRate}, {329, kFormatNtscRate}, {525, kFormatNtscRate},
    {529, kFormatNtscRate},
    {160, 30}, {230, 30}, {330, 30},
    {223, kFormatFilmRate}, {323, kFormatFilmRate}, {523, kFormatFilmRate},
    {224, 24}, {324, 24}, {524, 24}, {624, 24},
    {350, 50}, {359, kFormatNtscFieldRate}, {360, 60},
}};

template <size_t N>
bool FormatCodeIn(const std::array<int32_t, N>& codes, int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

bool IsSDFormatCode(int32_t code)
{
    return FormatCodeIn(kSdFormatCodes, code);
}

bool Is1080Format(int32_t code)
{
    return FormatCodeIn(kHd1080FormatCodes, code);
}

bool Is720Format(int32_t code)
{
    return FormatCodeIn(kHd720FormatCodes, code);
}

bool IsHDFormatCode(int32_t code)
{
    return Is1080Format(code) || Is720Format(code);
}

double FormatCodeFrameRate(int32_t code)
{
    for (const FormatCodeRate& entry : kFormatCodeRates) {
        if (entry.code == code)
            return entry.rate;
    }
    return 0.0;
}

int32_t FormatCodeLineWidth(int32_t code)
{
    if (IsSDFormatCode(code))
        return kSdLineWidth;
    if (Is720Format(code))
        return kHd720LineWidth;
    if (Is1080Format(code))
        return kHd1080LineWidth;
    return 0;
}

} // namespace orvia
