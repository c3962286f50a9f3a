#pragma once

// CZarnLeBoardCtlr: the older SD boards as automation's video capture
// reaches them (orvia::ISdBoardController): board channels 0 to 5, each the
// SD-board frame buffer the lookup gives for that board index. Every
// operation checks the channel first: above 5 it answers 1, a channel
// without an SD-board frame buffer or whose board is not booted 2, and then
// touches no board. The scan read of a channel that fails the check asks
// about the fallback board instead (the board tools panel's current board,
// when the application gives one). Installed at start-up when the board
// search found SD boards. User-interface thread only.

#include "core/ports/SdBoardController.h"

#include <functional>

namespace orvia {

class CBlixInterface;
class CFrameBufferKor;

class CZarnLeBoardCtlr : public ISdBoardController
{
public:
    static constexpr int32_t kLastChannel = 5;
    // The SD-board frame buffer of a board index, or null.
    using BoardLookup = std::function<CFrameBufferKor*(int32_t board)>;
    // The board asked about when a scan read's own board fails its check.
    using FallbackBoard = std::function<int32_t()>;

    explicit CZarnLeBoardCtlr(BoardLookup lookup, FallbackBoard fallback = {});

    int32_t CheckChannel(int32_t channel) const override;
    int32_t ReadFrame(std::vector<uint8_t>* pixels, int32_t channel, bool full) override;
    bool IsBusy(int32_t channel) const override;
    int32_t LineCount(int32_t channel) const override;
    bool Send(const QByteArray& command, int32_t channel) override;

private:
    // The channel's board when it passes the check, else null.
    CBlixInterface* UsableBoard(int32_t channel) const;

    BoardLookup m_lookup;
    FallbackBoard m_fallback;
};

} // namespace orvia
