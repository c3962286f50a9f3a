#pragma once

// SmpteBits: a copy of a packed SMPTE time-code word with named reads of its
// fields. Bit 0 is the least significant.
//
//   bits  0-3  frames, units      bits  4-5  frames, tens     bits 6-7  flags
//   bits  8-11 seconds, units     bits 12-14 seconds, tens    bit  15   flag
//   bits 16-19 minutes, units     bits 20-22 minutes, tens    bit  23   flag
//   bits 24-27 hours, units       bits 28-29 hours, tens
//   bit  30    drop-frame flag    bit  31    flag

#include <cstdint>

struct SmpteBits
{
    uint32_t word = 0;

    constexpr uint32_t FrameUnits() const { return word & 0xFu; }
    constexpr uint32_t FrameTens() const { return (word >> 4) & 0x3u; }
    constexpr uint32_t SecondUnits() const { return (word >> 8) & 0xFu; }
    constexpr uint32_t SecondTens() const { return (word >> 12) & 0x7u; }
    constexpr uint32_t MinuteUnits() const { return (word >> 16) & 0xFu; }
    constexpr uint32_t MinuteTens() const { return (word >> 20) & 0x7u; }
    constexpr uint32_t HourUnits() const { return (word >> 24) & 0xFu; }
    constexpr uint32_t HourTens() const { return (word >> 28) & 0x3u; }
    constexpr bool DropFrame() const { return (word >> 30) & 0x1u; }
    // Every bit that is not a digit (6, 7, 15, 23, 30, 31).
    constexpr uint32_t Flags() const { return word & ~0x3F7F7F3Fu; }
};
