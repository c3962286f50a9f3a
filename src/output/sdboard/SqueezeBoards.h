#pragma once

// The boards of a squeezeback window's four tabs: the first four frame
// buffers of the manager in number order (-1 for the tabs left over); a
// tab's board is reached through its SD-board frame buffer's command
// channel. A tab whose frame buffer is gone or is no SD board gets nothing.

#include "output/sdboard/squeeze/SqueezeBoardAccess.h"

#include <array>

namespace orvia {

class CBlixInterface;
class CFrameBufferMgr;

class CSqueezeBoards : public ISqueezeBoardAccess
{
public:
    // `manager` may be null (no document): every tab then has no board.
    explicit CSqueezeBoards(CFrameBufferMgr* manager);

    int32_t BoardOfTab(int32_t tab) const override;
    bool SendToBoard(int32_t tab, const std::string& command) override;
    bool BlitGraphic(int32_t tab, const SqueezeGraphic& graphic, int32_t lines) override;
    bool ReadGraphic(int32_t tab, SqueezeGraphic& graphic, int32_t lines) override;
    bool CanBlit() const override;
    std::string BoardVersion(int32_t tab) override;

    // The channel of the tab's SD board, or null.
    CBlixInterface* ChannelOfTab(int32_t tab) const;
    bool Is625Lines(int32_t tab) const override;
    CFrameBufferMgr* Manager() const { return m_manager; }

private:
    CFrameBufferMgr* m_manager;
    std::array<int32_t, kSqueezeBoards> m_boards;
};

} // namespace orvia
