#include "devices/zarn/ZarnTimeCode.h"

#include <algorithm>

namespace orvia::devices {

namespace {

constexpr int32_t kMaxSecondsOrMinutes = 59;
constexpr int32_t kMaxHours = 24;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kSecondsPerHour = 3600;
// The frame counts of one and ten minutes in which the drop rules repeat.
constexpr int64_t kThirtyFrameMinute = 1800;
constexpr int64_t kThirtyFrameTenMinutes = 18000;
constexpr int64_t kTwentyFiveFrameMinute = 3600;
constexpr int64_t kTwentyFiveFrameTenMinutes = 36000;
// The highest frames units digit a label may be raised to.
constexpr int32_t kLastUnitDigit = 9;

uint32_t ToBcd(int32_t value)
{
    return static_cast<uint32_t>((value / 10) << 4 | (value % 10));
}

int32_t FromBcd(uint32_t byte)
{
    return static_cast<int32_t>((byte >> 4) & 0xF) * 10 + static_cast<int32_t>(byte & 0xF);
}

bool InFirstFour(int64_t remainder)
{
    return remainder >= 1 && remainder <= 4;
}

} // namespace

uint32_t PackTimeCode(const TimeCodeLabel& label)
{
    return ToBcd(label.hours) << 24 | ToBcd(label.minutes) << 16 | ToBcd(label.seconds) << 8 | ToBcd(label.frames);
}

TimeCodeLabel UnpackTimeCode(uint32_t word, int32_t rate)
{
    TimeCodeLabel label;
    label.frames = std::min(FromBcd(word & 0xFF), std::max(0, rate - 1));
    label.seconds = std::min(FromBcd((word >> 8) & 0xFF), kMaxSecondsOrMinutes);
    label.minutes = std::min(FromBcd((word >> 16) & 0xFF), kMaxSecondsOrMinutes);
    label.hours = std::min(FromBcd((word >> 24) & 0xFF), kMaxHours);
    return label;
}

bool IsDroppedLabel(const TimeCodeLabel& label, bool is25Frames)
{
    if (label.seconds != 0)
        return false;
    const int32_t minuteUnits = label.minutes % 10;
    if (!is25Frames)
        return (label.frames == 0 || label.frames == 1) && minuteUnits != 0;
    const int32_t minuteTens = label.minutes / 10;
    const bool keptMinute = minuteUnits == 0 && minuteTens % 2 == 0;
    return label.frames >= 1 && label.frames <= 4 && minuteUnits % 2 == 0 && !keptMinute;
}

bool IsDroppedFrameCount(int64_t count, bool is25Frames)
{
    if (!is25Frames) {
        const int64_t inMinute = count % kThirtyFrameMinute;
        const int64_t inTen = count % kThirtyFrameTenMinutes;
        return (inMinute == 0 || inMinute == 1) && inTen != 0 && inTen != 1;
    }
    return InFirstFour(count % kTwentyFiveFrameMinute) && !InFirstFour(count % kTwentyFiveFrameTenMinutes);
}

uint32_t FramesToTimeCode(int32_t frames, const TimeCodeFormat& format)
{
    if (frames == kNoFrame || format.rate <= 0)
        return kNoTimeCodeWord;
    const int64_t n = std::max(0, frames);
    const int64_t seconds = n / format.rate;
    TimeCodeLabel label;
    label.hours = static_cast<int32_t>(std::min<int64_t>(seconds / kSecondsPerHour, kMaxHours));
    label.minutes = static_cast<int32_t>((seconds / kSecondsPerMinute) % kSecondsPerMinute);
    label.seconds = static_cast<int32_t>(seconds % kSecondsPerMinute);
    label.frames = static_cast<int32_t>(n % format.rate);
    if (format.dropFrame) {
        while (IsDroppedLabel(label, format.is25Frames) && label.frames % 10 < kLastUnitDigit)
            ++label.frames;
    }
    return PackTimeCode(label);
}

int32_t TimeCodeToFrames(uint32_t word, const TimeCodeFormat& format)
{
    const TimeCodeLabel label = UnpackTimeCode(word, format.rate);
    const int64_t seconds = (static_cast<int64_t>(label.hours) * kSecondsPerMinute + label.minutes) * kSecondsPerMinute +
                            label.seconds;
    return static_cast<int32_t>(seconds * format.rate + label.frames);
}

int32_t DeckFrame(uint32_t word, const TimeCodeFormat& format)
{
    const uint32_t none = format.is25Frames ? kDeckWithoutTimeCode25 : kDeckWithoutTimeCode30;
    return word == none ? kNoFrame : TimeCodeToFrames(word, format);
}

int32_t StepFrame(int32_t frame, bool forward, const TimeCodeFormat& format)
{
    int64_t next = static_cast<int64_t>(frame) + (forward ? 1 : -1);
    if (format.dropFrame) {
        while (next > 0 && IsDroppedFrameCount(next, format.is25Frames))
            next += forward ? 1 : -1;
    }
    return static_cast<int32_t>(std::max<int64_t>(next, 0));
}

} // namespace orvia::devices
