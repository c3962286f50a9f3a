#include "core/types/TimeCodeValue.h"

#include <cstdio>

namespace orvia {

namespace {

int32_t TotalSeconds(const TimeCodeValue& value)
{
    return value.rate > 0 ? value.total / value.rate : 0;
}

} // namespace

int32_t TimeCodeValue::GetHours() const
{
    return TotalSeconds(*this) / 3600;
}

int32_t TimeCodeValue::GetMinutes() const
{
    return (TotalSeconds(*this) / 60) % 60;
}

int32_t TimeCodeValue::GetSeconds() const
{
    return TotalSeconds(*this) % 60;
}

int32_t TimeCodeValue::GetFrames() const
{
    return rate > 0 ? total % rate : total;
}

TimeCodeValue TimeCodeToFrames(int32_t frames, int32_t seconds, int32_t minutes, int32_t hours, int32_t flag,
                               int32_t rate)
{
    const int64_t total = ((static_cast<int64_t>(hours) * 60 + minutes) * 60 + seconds) * rate + frames;
    return {flag, rate, static_cast<int32_t>(total)};
}

int32_t WholeFrameRate(float framesPerSecond)
{
    return static_cast<int32_t>(framesPerSecond + 0.5f);
}

TimeCodeValue TimeCodeToFrames(int32_t frames, int32_t seconds, int32_t minutes, int32_t hours, int32_t flag,
                               float framesPerSecond)
{
    return TimeCodeToFrames(frames, seconds, minutes, hours, flag, WholeFrameRate(framesPerSecond));
}

std::string FormatTimeCode(const TimeCodeValue& value, bool shortForm)
{
    const long hours = value.GetHours();
    const long minutes = value.GetMinutes();
    const long seconds = value.GetSeconds();
    const long frames = value.GetFrames();
    char text[64];
    if (!shortForm || hours != 0)
        std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld:%02ld", hours, minutes, seconds, frames);
    else if (minutes != 0)
        std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", minutes, seconds, frames);
    else if (seconds != 0)
        std::snprintf(text, sizeof text, "%02ld:%02ld", seconds, frames);
    else
        std::snprintf(text, sizeof text, "0:%02ld", frames);
    return text;
}

} // namespace orvia
