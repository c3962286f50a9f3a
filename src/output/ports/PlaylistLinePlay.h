#pragma once

// The take of a playlist line through the main frame.
//
// PlaylistLineRequest: what a playlist hands a frame buffer for one line's
// take (CFrameBuffer::PlayPlaylistLine):
// - the line's take time (packed BCD time code, -1 at once) and its line
//   word (the line's wait word in an ordinary run, the row on a board
//   panel), which the main frame's take receives with the play;
// - whether the take goes to the main frame's current buffer (its number 0)
//   rather than to this buffer by its number;
// - the line's cut effects in and out (an effect that is absent or already
//   done is marked so and left alone);
// - the run's stop event: once it is set, the wait for an asynchronous take
//   ends (the main frame still ends its own share of the request).
// The playlist owns it for the length of the call.
//
// IPlaylistLinePlayer: hands the take to the main frame as its play
// (UWM_PLAY, with the take time as its word): sent for a synchronous take,
// else posted with the done event, which the main frame sets when it has
// taken the line. Implemented by the playlists (CPlayListLinePlayer) and
// installed at start-up; without one no line can be taken.

#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <memory>

namespace orvia {

class IOutputCutEffect;
class ThreadEvent;

struct PlaylistLineRequest
{
    static constexpr int32_t kTakeAtOnce = -1;

    int32_t takeTime = kTakeAtOnce;
    int32_t lineWord = 0;
    bool currentBuffer = false;
    IOutputCutEffect* effectIn = nullptr;
    bool effectInDone = true;
    IOutputCutEffect* effectOut = nullptr;
    bool effectOutDone = true;
    const ThreadEvent* stop = nullptr;
};

struct PlaylistPlayRecord
{
    // 0: the main frame's current buffer.
    int32_t bufferNumber = 0;
    // Null for a synchronous take (the call returns after the play).
    std::shared_ptr<ThreadEvent> done;
    const PlaylistLineRequest* line = nullptr;
};

class IPlaylistLinePlayer
{
public:
    virtual ~IPlaylistLinePlayer() = default;
    // True when the main frame accepted the take.
    virtual bool PlayLine(const PlaylistPlayRecord& record) = 0;
};

} // namespace orvia
