#pragma once

// The option word of a frame buffer: the numbered options and the bits of
// the word they stand for (CFrameBuffer::GetOption, SetOption). The base
// keeps the bit options below; the back-ends add the options they own
// (4, 5, 10 to 18, 21, 22, 25, 26 and 42 to 49) and answer them themselves.
//
// Options that come in pairs turn one bit on and off and ignore the value;
// options 27 to 41 set their bit to the value (not zero: set).

#include <cstdint>

namespace orvia::OutputOption {

// Options the base keeps.
inline constexpr int32_t kCount = 42;
inline constexpr int32_t kTimingOn = 0;      // sets kTimingBit
inline constexpr int32_t kTimingOff = 1;     // clears kTimingBit
inline constexpr int32_t kKeyingOff = 2;     // clears kKeyingBit
inline constexpr int32_t kKeyingOn = 3;      // sets kKeyingBit
inline constexpr int32_t kBlankingOn = 6;    // sets kBlankingBit
inline constexpr int32_t kBlankingOff = 7;   // clears kBlankingBit
inline constexpr int32_t kColourBarsOff = 8; // clears kColourBarsBit
inline constexpr int32_t kColourBarsOn = 9;  // sets kColourBarsBit
inline constexpr int32_t kLoopOn = 19;       // sets kLoopBit
inline constexpr int32_t kLoopOff = 20;      // clears kLoopBit
inline constexpr int32_t kLevelOn = 23;      // sets kLevelBit
inline constexpr int32_t kLevelOff = 24;     // clears kLevelBit
// The first and last option that sets a bit of its own to its value.
inline constexpr int32_t kFirstValueOption = 27;
inline constexpr int32_t kLastValueOption = 41;
// The render loop swaps the field order it is asked for.
inline constexpr int32_t kFieldOneFirst = 27;
// The output takes its frames as luma, chroma and key (YUVA).
inline constexpr int32_t kYuvaOutput = 37;

// Options of a back-end with a board.
inline constexpr int32_t kVerticalOffset = 17;
inline constexpr int32_t kHorizontalOffset = 18;
inline constexpr int32_t kDelay = 25;
// A board's render options: option kFirstRenderOption + n for bit n of its mask.
inline constexpr int32_t kFirstRenderOption = 26;
inline constexpr int32_t kRenderOptionCount = 16;
inline constexpr int32_t kFieldDominanceOff = 42;
inline constexpr int32_t kFieldDominanceOn = 43;
inline constexpr int32_t kDownstreamOff = 44;
inline constexpr int32_t kDownstreamOn = 45;
inline constexpr int32_t kAudioOff = 48;
inline constexpr int32_t kAudioOn = 49;

// Bits of the option word.
inline constexpr uint32_t kTimingBit = 0x1;
inline constexpr uint32_t kLoopBit = 0x2;
inline constexpr uint32_t kKeyingBit = 0x4;
inline constexpr uint32_t kColourBarsBit = 0x8;
inline constexpr uint32_t kBlankingBit = 0x10;
inline constexpr uint32_t kLevelBit = 0x20;
// The bit of option kFirstValueOption; each later one takes the next bit.
inline constexpr uint32_t kFirstValueBit = 0x200;

// The bit that value option `number` (kFirstValueOption to kLastValueOption) stands for.
constexpr uint32_t ValueBit(int32_t number)
{
    return kFirstValueBit << (number - kFirstValueOption);
}

} // namespace orvia::OutputOption
