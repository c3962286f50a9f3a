// Fuzz target: time-code words read from boards' memory and registers:
// - a Zarn board's deck and system time code (UnpackTimeCode and the frame
//   counts made of it, src/devices/zarn/ZarnTimeCode.cpp), at the rates
//   and drop-frame rules a channel runs;
// - the PCI time-code board's time of day (DecodeBcdTimeCode,
//   src/output/timecode/PciTimecodeBoard.cpp) as the main frame makes a
//   frame count of it.
//
// Input: a steering byte (bit 0: the PCI board's word, else a Zarn word;
// bits 1 to 3: the rate of the table below; bit 4: drop frame), then the
// 32-bit word, low byte first.
//
// Checked besides crashes and undefined behaviour:
// - a Zarn label is limited (frames below the rate, seconds and minutes to
//   59, hours to 24); a word of BCD digits within those limits packs back
//   to itself, and without drop frame its frame count gives the word back;
//   a frame count is never negative; a step from it never lands on a count
//   drop frame skips;
// - each PCI part is two decimal digits' value (0 to 99 for BCD digits),
//   and a word of BCD digits is the parts' digits again.

#include "FuzzSupport.h"

#include "core/types/TimeCodeValue.h"
#include "devices/zarn/ZarnTimeCode.h"
#include "output/timecode/PciTimecodeBoard.h"

#include <array>
#include <cstdint>
#include <span>

using orvia::fuzz::Fail;

namespace {

struct ChannelRate
{
    int32_t rate;
    bool is25Frames;
};

constexpr std::array<ChannelRate, 8> kChannelRates = {{
    {30, false},
    {25, true},
    {24, false},
    {50, true},
    {60, false},
    {48, false},
    {1, false},
    {0, false},
}};

constexpr int32_t kMaxSecondsOrMinutes = 59;
constexpr int32_t kMaxHours = 24;
constexpr int32_t kMaxBcdPair = 165;

uint32_t Digits(int32_t value)
{
    return static_cast<uint32_t>((value / 10) << 4 | (value % 10));
}

bool IsBcdByte(uint32_t byte)
{
    return (byte & 0xF) <= 9 && ((byte >> 4) & 0xF) <= 9;
}

bool IsBcdWord(uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8) {
        if (!IsBcdByte((word >> shift) & 0xFF))
            return false;
    }
    return true;
}

void CheckZarnWord(uint32_t word, const orvia::devices::TimeCodeFormat& format)
{
    const orvia::devices::TimeCodeLabel label = orvia::devices::UnpackTimeCode(word, format.rate);
    const int32_t lastFrame = format.rate > 0 ? format.rate - 1 : 0;
    if (label.frames < 0 || label.frames > lastFrame || label.seconds < 0 || label.seconds > kMaxSecondsOrMinutes ||
        label.minutes < 0 || label.minutes > kMaxSecondsOrMinutes || label.hours < 0 || label.hours > kMaxHours)
        Fail("the word %08x unpacks to %d:%d:%d:%d at %d", word, label.hours, label.minutes, label.seconds,
             label.frames, format.rate);
    const bool withinLimits = IsBcdWord(word) && (word & 0xFF) == Digits(label.frames) &&
                              ((word >> 8) & 0xFF) == Digits(label.seconds) &&
                              ((word >> 16) & 0xFF) == Digits(label.minutes) && (word >> 24) == Digits(label.hours);
    if (withinLimits && orvia::devices::PackTimeCode(label) != word)
        Fail("the word %08x packs back as %08x", word, orvia::devices::PackTimeCode(label));
    if (format.rate <= 0)
        return;
    const int32_t frames = orvia::devices::TimeCodeToFrames(word, format);
    if (frames < 0)
        Fail("the word %08x is frame %d at %d", word, frames, format.rate);
    if (withinLimits && !format.dropFrame && orvia::devices::FramesToTimeCode(frames, format) != word)
        Fail("the word %08x is frame %d, which is the word %08x", word, frames,
             orvia::devices::FramesToTimeCode(frames, format));
    const int32_t deckFrame = orvia::devices::DeckFrame(word, format);
    if (deckFrame != orvia::devices::kNoFrame && deckFrame != frames)
        Fail("the deck's word %08x is frame %d, not %d", word, deckFrame, frames);
    for (const bool forward : {true, false}) {
        const int32_t step = orvia::devices::StepFrame(frames, forward, format);
        if (step < 0 || (forward && step <= frames) || (!forward && frames > 0 && step >= frames))
            Fail("a step %s from frame %d gives %d", forward ? "forward" : "back", frames, step);
        if (format.dropFrame && step > 0 && orvia::devices::IsDroppedFrameCount(step, format.is25Frames))
            Fail("a step from frame %d lands on the skipped count %d", frames, step);
    }
}

void CheckPciWord(uint32_t word, int32_t rate)
{
    const orvia::output::BcdTimeCode parts = orvia::output::DecodeBcdTimeCode(word);
    for (const int32_t part : {parts.hours, parts.minutes, parts.seconds, parts.frames}) {
        if (part < 0 || part > kMaxBcdPair)
            Fail("the word %08x has a part of %d", word, part);
    }
    if (IsBcdWord(word) && (Digits(parts.hours) << 24 | Digits(parts.minutes) << 16 | Digits(parts.seconds) << 8 |
                            Digits(parts.frames)) != word)
        Fail("the word %08x decodes to %d:%d:%d:%d", word, parts.hours, parts.minutes, parts.seconds, parts.frames);
    const orvia::TimeCodeValue value =
        orvia::TimeCodeToFrames(parts.frames, parts.seconds, parts.minutes, parts.hours, 0, rate);
    if (value.total < 0)
        Fail("the word %08x is frame %d at %d", word, value.total, rate);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader reader(std::span<const uint8_t>(data, size));
    const uint8_t steering = reader.Byte();
    uint32_t word = 0;
    for (int shift = 0; shift < 32; shift += 8)
        word |= static_cast<uint32_t>(reader.Byte()) << shift;
    const ChannelRate& channel = kChannelRates[(steering >> 1) & 0x7];
    if (steering & 0x1) {
        CheckPciWord(word, channel.rate);
        return 0;
    }
    orvia::devices::TimeCodeFormat format;
    format.rate = channel.rate;
    format.is25Frames = channel.is25Frames;
    format.dropFrame = (steering & 0x10) != 0;
    CheckZarnWord(word, format);
    return 0;
}
