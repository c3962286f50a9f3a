#include "output/sdboard/ZarnLeBoardCtlr.h"

#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/FrameBufferKor.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orvia {

CZarnLeBoardCtlr::CZarnLeBoardCtlr(BoardLookup lookup, FallbackBoard fallback)
    : m_lookup(std::move(lookup)), m_fallback(std::move(fallback))
{
}

CBlixInterface* CZarnLeBoardCtlr::UsableBoard(int32_t channel) const
{
    if (channel < 0 || channel > kLastChannel || !m_lookup)
        return nullptr;
    CFrameBufferKor* buffer = m_lookup(channel);
    CBlixInterface* board = buffer ? buffer->Interface() : nullptr;
    return board && board->IsBooted() ? board : nullptr;
}

int32_t CZarnLeBoardCtlr::CheckChannel(int32_t channel) const
{
    if (channel > kLastChannel)
        return kChannelAboveRange;
    return UsableBoard(channel) ? kChannelUsable : kChannelMissing;
}

int32_t CZarnLeBoardCtlr::ReadFrame(std::vector<uint8_t>* pixels, int32_t channel, bool full)
{
    const int32_t check = CheckChannel(channel);
    if (check != kChannelUsable || !pixels)
        return check;
    CBlixInterface* board = UsableBoard(channel);
    const int32_t lines = LineCount(channel);
    std::vector<uint32_t> frame(static_cast<size_t>(lines) * kFullLineWidth);
    if (!board->ReadFrame(frame.data()))
        return kChannelMissing;
    const int32_t rows = full ? lines : std::max(lines - kReducedLinesLeftOut, 0);
    const int32_t width = full ? kFullLineWidth : kReducedLineWidth;
    pixels->assign(static_cast<size_t>(rows) * static_cast<size_t>(width) * kBytesPerPixel, 0);
    for (int32_t y = 0; y < rows; ++y)
        std::memcpy(pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(width) * kBytesPerPixel,
                    frame.data() + static_cast<size_t>(y) * kFullLineWidth,
                    static_cast<size_t>(width) * kBytesPerPixel);
    return kChannelUsable;
}

bool CZarnLeBoardCtlr::IsBusy(int32_t channel) const
{
    CBlixInterface* board = UsableBoard(channel);
    bool busy = false;
    return board && board->GetInfo(&busy) && busy;
}

int32_t CZarnLeBoardCtlr::LineCount(int32_t channel) const
{
    CBlixInterface* board = UsableBoard(channel);
    if (!board && m_fallback)
        board = UsableBoard(m_fallback());
    if (!board)
        return 0;
    return board->Is625Lines() ? CBlixInterface::kLines625 : CBlixInterface::kLines525;
}

bool CZarnLeBoardCtlr::Send(const QByteArray& command, int32_t channel)
{
    CBlixInterface* board = UsableBoard(channel);
    return board && board->SendCommand(command.toStdString());
}

} // namespace orvia
