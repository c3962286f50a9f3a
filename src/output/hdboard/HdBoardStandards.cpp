#include "output/hdboard/HdBoardStandards.h"

#include <iterator>

namespace orvia {

namespace {

constexpr HdBoardStandard kHdStandards[] = {
    {0x210, 3, 720, 486, 30000, 1001, false},   {0x311, 4, 720, 576, 25, 1, false},
    {0x212, 26, 1920, 1080, 30000, 1001, true}, {0x112, 25, 1920, 1080, 30, 1, true},
    {0x123, 11, 1280, 720, 60, 1, true},        {0x223, 12, 1280, 720, 60000, 1001, true},
};

constexpr uint32_t kHdDefaultWords[] = {0x210, 0x311, 0x212, 0x123};

struct HdDelayRow
{
    uint32_t words[2];
    int32_t horizontalMin, horizontalDefault, horizontalMax;
    int32_t verticalLocked; // the vertical default with genlock bits 2 or 3
};

constexpr HdDelayRow kHdDelayRows[] = {
    {{0x212, 0x112}, 100, 950, 2000, 3},
    {{0x123, 0x223}, 100, 700, 1500, 8},
    {{0x210, 0x210}, 100, 750, 1600, 4},
    {{0x311, 0x311}, 60, 110, 280, 4},
};
// A word without a row gets the 1080-line range.
constexpr HdDelayRow kHdDelayFallback = kHdDelayRows[0];
constexpr int32_t kHdVerticalMax = 20;
constexpr int32_t kHdVerticalUnlockedDefault = 1;
constexpr uint32_t kHdGenlockShift = 9;

} // namespace

const HdBoardStandard* FindHdStandardByWord(uint32_t word)
{
    for (const HdBoardStandard& standard : kHdStandards)
        if (standard.word == word)
            return &standard;
    return nullptr;
}

const HdBoardStandard* FindHdStandardByCode(int32_t code)
{
    for (const HdBoardStandard& standard : kHdStandards)
        if (standard.driverCode == code)
            return &standard;
    return nullptr;
}

uint32_t DefaultHdStandardWord(int32_t number)
{
    if (number < 0 || number >= static_cast<int32_t>(std::size(kHdDefaultWords)))
        return 0;
    return kHdDefaultWords[number];
}

HdDelayLimits GetHdDelayLimits(uint32_t word, uint32_t controlRegister)
{
    const HdDelayRow* row = &kHdDelayFallback;
    for (const HdDelayRow& candidate : kHdDelayRows)
        if (candidate.words[0] == word || candidate.words[1] == word)
            row = &candidate;
    const uint32_t genlock = (controlRegister >> kHdGenlockShift) & 3u;
    HdDelayLimits limits{};
    limits.horizontalMin = row->horizontalMin;
    limits.horizontalDefault = row->horizontalDefault;
    limits.horizontalMax = row->horizontalMax;
    limits.verticalMin = 0;
    limits.verticalDefault = genlock >= 2 ? row->verticalLocked : kHdVerticalUnlockedDefault;
    limits.verticalMax = kHdVerticalMax;
    return limits;
}

} // namespace orvia
