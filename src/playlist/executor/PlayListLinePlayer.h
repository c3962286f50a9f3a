#pragma once

// CPlayListLinePlayer: a playlist line's take handed to the main frame
// (IPlaylistLinePlayer): the play request (UWM_PLAY) names the buffer and
// carries the line word, its word is the line's take time. A synchronous
// take is sent and returns after the main frame's take; an asynchronous
// one is posted with the take's done event. The program's player asks the
// main frame of the moment; a fixed receiver serves runs without one.

#include "output/ports/PlaylistLinePlay.h"
#include "platform/messaging/ReceiverRef.h"

#include <optional>

namespace orvia::playlist {

class CPlayListLinePlayer : public IPlaylistLinePlayer
{
public:
    CPlayListLinePlayer() = default;
    explicit CPlayListLinePlayer(ReceiverRef mainFrame) : m_mainFrame(std::move(mainFrame)) {}

    bool PlayLine(const PlaylistPlayRecord& record) override;

private:
    std::optional<ReceiverRef> m_mainFrame;
};

} // namespace orvia::playlist
