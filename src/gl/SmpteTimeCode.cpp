#include "gl/SmpteTimeCode.h"

#include <cmath>
#include <limits>

namespace {

// Field positions: the units digit is 4 bits at the shift, the tens digit
// follows it with the given mask.
constexpr int kFrameShift = 0;
constexpr int kSecondShift = 8;
constexpr int kMinuteShift = 16;
constexpr int kHourShift = 24;
constexpr uint32_t kTwoBitTens = 0x3u;
constexpr uint32_t kThreeBitTens = 0x7u;

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

int32_t Saturate(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace

CSmpteTimeCode::CSmpteTimeCode(float rate) : m_rate(rate) {}

CSmpteTimeCode::CSmpteTimeCode(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames,
                               float rate)
    : m_rate(rate)
{
    Hours(hours);
    Minutes(minutes);
    Seconds(seconds);
    Frames(frames);
}

CSmpteTimeCode::CSmpteTimeCode(uint32_t word, float rate)
    : m_word(word), m_rate(rate), m_dropFrame(SmpteBits{word}.DropFrame())
{
}

CSmpteTimeCode::CSmpteTimeCode(int32_t frameCount, float rate) : m_rate(rate)
{
    TotalFrames(frameCount);
}

CSmpteTimeCode::~CSmpteTimeCode() = default;

int32_t CSmpteTimeCode::NominalRate() const
{
    // Written so that NaN fails the test as well.
    if (!(m_rate >= 0.5f))
        return 0;
    const double rounded = std::trunc(static_cast<double>(m_rate) + 0.5);
    return Saturate(static_cast<int64_t>(std::fmin(rounded, 4.0e18)));
}

int32_t CSmpteTimeCode::Field(int shift, uint32_t tensMask) const
{
    const uint32_t units = (m_word >> shift) & 0xFu;
    const uint32_t tens = (m_word >> (shift + 4)) & tensMask;
    return static_cast<int32_t>(units + 10 * tens);
}

void CSmpteTimeCode::SetField(int shift, uint32_t tensMask, int32_t value)
{
    const uint32_t v = value > 0 ? static_cast<uint32_t>(value) : 0u;
    const uint32_t fieldMask = (0xFu | (tensMask << 4)) << shift;
    const uint32_t digits = (v % 10) | (((v / 10) & tensMask) << 4);
    m_word = (m_word & ~fieldMask) | (digits << shift);
}

int32_t CSmpteTimeCode::Hours() const { return Field(kHourShift, kTwoBitTens); }
int32_t CSmpteTimeCode::Minutes() const { return Field(kMinuteShift, kThreeBitTens); }
int32_t CSmpteTimeCode::Seconds() const { return Field(kSecondShift, kThreeBitTens); }
int32_t CSmpteTimeCode::Frames() const { return Field(kFrameShift, kTwoBitTens); }

void CSmpteTimeCode::Hours(int32_t value) { SetField(kHourShift, kTwoBitTens, value); }
void CSmpteTimeCode::Minutes(int32_t value) { SetField(kMinuteShift, kThreeBitTens, value); }
void CSmpteTimeCode::Seconds(int32_t value) { SetField(kSecondShift, kThreeBitTens, value); }
void CSmpteTimeCode::Frames(int32_t value) { SetField(kFrameShift, kTwoBitTens, value); }

int32_t CSmpteTimeCode::TotalFrames() const
{
    const int64_t seconds = (int64_t{Hours()} * 60 + Minutes()) * 60 + Seconds();
    return Saturate(Frames() + seconds * NominalRate());
}

void CSmpteTimeCode::TotalFrames(int32_t frameCount)
{
    SetFromCount(frameCount);
}

void CSmpteTimeCode::SetFromCount(int64_t frameCount)
{
    m_word = 0;
    const int64_t rate = NominalRate();
    if (rate == 0)
        return;
    // Map the count onto one day first; the remainder is never negative.
    const int64_t perDay = rate * kSecondsPerDay;
    const int64_t n = ((frameCount % perDay) + perDay) % perDay;
    const int64_t s = n / rate;
    Frames(static_cast<int32_t>(n % rate));
    Seconds(static_cast<int32_t>(s % 60));
    Minutes(static_cast<int32_t>((s / 60) % 60));
    Hours(static_cast<int32_t>(s / 3600));
}

void CSmpteTimeCode::Bias(int32_t delta)
{
    SetFromCount(int64_t{TotalFrames()} + delta);
}

int32_t CSmpteTimeCode::operator-(const CSmpteTimeCode& other) const
{
    return Saturate(int64_t{TotalFrames()} - other.TotalFrames());
}
