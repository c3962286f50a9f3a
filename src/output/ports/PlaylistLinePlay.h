#pragma once

// The play of a playlist line through the main frame.
//
// PlaylistLineRequest: what a playlist hands a frame buffer for one line:
// the line's message number and its cut effects in and out (an effect that
// is absent or already done is marked so and left alone). The playlist owns
// it for the length of the call.
//
// IPlaylistLinePlayer: the main frame's side. It plays the line's message on
// the buffer (the request's fixed number is UWM_PLAY) and, when the
// request carries a done event, sets it when the play has ended. The main
// frame implements it and installs it as a service; without one no line can
// be played.
//
// Implemented by: the main frame (IPlaylistLinePlayer), not built yet

#include "platform/services/ServiceSlot.h"

#include <cstdint>

namespace orvia {

class IOutputCutEffect;
class ThreadEvent;

struct PlaylistLineRequest
{
    int32_t messageNumber = 0;
    IOutputCutEffect* effectIn = nullptr;
    bool effectInDone = true;
    IOutputCutEffect* effectOut = nullptr;
    bool effectOutDone = true;
};

struct PlaylistPlayRecord
{
    int32_t bufferNumber = 0;
    // Null for a synchronous request (the call returns after the play).
    ThreadEvent* done = nullptr;
    PlaylistLineRequest* line = nullptr;
};

class IPlaylistLinePlayer
{
public:
    virtual ~IPlaylistLinePlayer() = default;
    // True when the main frame accepted the request.
    virtual bool PlayLine(int32_t messageNumber, const PlaylistPlayRecord& record) = 0;
};

} // namespace orvia
