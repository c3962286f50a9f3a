#pragma once

// CPlayListWaitParams: one wait of a playlist line: its kind (1 a key, 2 a
// GPI input, 3 a time code, 4 a delay), the event that ends it when set,
// the time code of a time-code wait (the target) or a delay (its length),
// and the text its dialog shows (empty: the kind's own text).
//
// WaitKeyAnswer and WaitTimerPeriodMs are the wait dialog's rules: a key
// wait ends with any key but Escape (which stops the playlist) and ignores
// keys while automation edits the lines; other waits end only by Escape or
// by their timer.

#include "playlist/timing/PlayListTimeCode.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace orvia {
class ThreadEvent;
}

namespace orvia::playlist {

enum class WaitKind : int32_t
{
    Key = 1,
    Gpi = 2,
    TimeCode = 3,
    Delay = 4,
};

struct CPlayListWaitParams
{
    WaitKind kind = WaitKind::Key;
    std::shared_ptr<ThreadEvent> event;
    std::optional<CPlayListTimeCode> timeCode;
    QString text;

    QString DisplayText() const;
};

enum class WaitKeyAnswer
{
    Ignore,
    Release,
    Cancel,
};

inline constexpr int32_t kWaitEscapeKey = 27;
inline constexpr int32_t kWaitSpaceKey = 32;

WaitKeyAnswer AnswerWaitKey(WaitKind kind, int32_t virtualKey, bool modifyLocked);
// The wait dialog's timer: 0 for none (a key wait).
int32_t WaitTimerPeriodMs(const CPlayListWaitParams& params);

} // namespace orvia::playlist
