#include "playlist/timing/PlayListWaitParams.h"

#include <algorithm>
#include <cmath>

namespace orvia::playlist {

namespace {

constexpr int32_t kGpiPollMs = 1000;
constexpr int32_t kShortestTimerMs = 10;

} // namespace

QString CPlayListWaitParams::DisplayText() const
{
    if (!text.isEmpty())
        return text;
    switch (kind) {
    case WaitKind::Key: return QStringLiteral("Waiting for Keypress");
    case WaitKind::Gpi: return QStringLiteral("Waiting for GPI");
    case WaitKind::TimeCode: return QStringLiteral("Waiting for Timecode");
    case WaitKind::Delay: return QStringLiteral("Waiting for Delay");
    }
    return QString();
}

WaitKeyAnswer AnswerWaitKey(WaitKind kind, int32_t virtualKey, bool modifyLocked)
{
    if (kind == WaitKind::Key) {
        if (modifyLocked)
            return WaitKeyAnswer::Ignore;
        return virtualKey == kWaitEscapeKey ? WaitKeyAnswer::Cancel : WaitKeyAnswer::Release;
    }
    return virtualKey == kWaitEscapeKey ? WaitKeyAnswer::Cancel : WaitKeyAnswer::Ignore;
}

int32_t WaitTimerPeriodMs(const CPlayListWaitParams& params)
{
    switch (params.kind) {
    case WaitKind::Key: return 0;
    case WaitKind::Gpi: return kGpiPollMs;
    case WaitKind::TimeCode:
        return params.timeCode ? std::max(1, static_cast<int32_t>(params.timeCode->FramePeriodMs())) : kShortestTimerMs;
    case WaitKind::Delay: {
        if (!params.timeCode)
            return kShortestTimerMs;
        const auto ms = static_cast<int32_t>(std::lround(params.timeCode->Milliseconds()));
        return ms == 0 ? kShortestTimerMs : ms;
    }
    }
    return 0;
}

} // namespace orvia::playlist
