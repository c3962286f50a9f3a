#pragma once

// The HD board's video standards: the frame buffer's standard words it
// takes, with each one's driver code, picture, rate and mode, the default
// word of a standard number, and the delay limits of a standard.

#include <cstdint>

namespace orvia {

struct HdBoardStandard
{
    uint32_t word;       // the frame buffer's standard word
    int32_t driverCode;  // the driver's standard code
    int32_t width;
    int32_t height;
    int64_t rateNumerator; // frames per second, exactly
    int64_t rateDenominator;
    bool hd; // needs the board's HD mode
};

// The standard of a word, or of a driver code; null for any other.
const HdBoardStandard* FindHdStandardByWord(uint32_t word);
const HdBoardStandard* FindHdStandardByCode(int32_t code);
// The default word of a standard number (0 to 3), 0 for the others.
uint32_t DefaultHdStandardWord(int32_t number);

// A standard's delay limits: the horizontal range and default, and the
// vertical range (0 to 20) with its default, which depends on the genlock
// bits 9 and 10 of the control register.
struct HdDelayLimits
{
    int32_t horizontalMin, horizontalDefault, horizontalMax;
    int32_t verticalMin, verticalDefault, verticalMax;
};
HdDelayLimits GetHdDelayLimits(uint32_t word, uint32_t controlRegister);

} // namespace orvia
