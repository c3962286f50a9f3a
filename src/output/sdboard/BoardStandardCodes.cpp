#include "output/sdboard/BoardStandardCodes.h"

#include <algorithm>
#include <array>

namespace orvia {

namespace {

constexpr std::array<int32_t, 7> kSdBoardCodes = {523, 524, 525, 529, 624, 625, 626};
constexpr std::array<int32_t, 8> kHd1080BoardCodes = {150, 159, 160, 223, 224, 225, 229, 230};
constexpr std::array<int32_t, 8> kHd720BoardCodes = {323, 324, 325, 329, 330, 350, 359, 360};

constexpr double kNtscFilm = 24000.0 / 1001.0;
constexpr double kNtscFrame = 30000.0 / 1001.0;
constexpr double kNtscField = 60000.0 / 1001.0;

struct BoardCodeRate
{
    int32_t code;
    double rate;
};

constexpr std::array<BoardCodeRate, 23> kBoardCodeRates = {{
    {150, 25}, {225, 25}, {325, 25}, {625, 25}, {626, 25},
    {159, kNtscFrame}, {229, kNtscFrame}, {329, kNtscFrame}, {525, kNtscFrame}, {529, kNtscFrame},
    {160, 30}, {230, 30}, {330, 30},
    {223, kNtscFilm}, {323, kNtscFilm}, {523, kNtscFilm},
    {224, 24}, {324, 24}, {524, 24}, {624, 24},
    {350, 50}, {359, kNtscField}, {360, 60},
}};

template <size_t N>
bool BoardCodeIn(const std::array<int32_t, N>& codes, int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

bool IsSdBoardStandard(int32_t code)
{
    return BoardCodeIn(kSdBoardCodes, code);
}

double GetBoardStandardFrameRate(int32_t code)
{
    for (const BoardCodeRate& entry : kBoardCodeRates)
        if (entry.code == code)
            return entry.rate;
    return 0.0;
}

int32_t GetBoardStandardWidth(int32_t code)
{
    if (BoardCodeIn(kSdBoardCodes, code))
        return 720;
    if (BoardCodeIn(kHd720BoardCodes, code))
        return 1280;
    if (BoardCodeIn(kHd1080BoardCodes, code))
        return 1920;
    return 0;
}

} // namespace orvia
