#include "output/sdboard/SqueezeBoards.h"

#include "output/manager/FrameBufferMgr.h"
#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/FrameBufferKor.h"

namespace orvia {

CSqueezeBoards::CSqueezeBoards(CFrameBufferMgr* manager) : m_manager(manager)
{
    m_boards.fill(-1);
    if (!m_manager)
        return;
    int32_t tab = 0;
    const int32_t count = m_manager->GetCount();
    for (int32_t number = 0; number < count && tab < kSqueezeBoards; ++number)
        if (m_manager->FindFrameBuffer(number))
            m_boards[static_cast<size_t>(tab++)] = number;
}

int32_t CSqueezeBoards::BoardOfTab(int32_t tab) const
{
    return tab >= 0 && tab < kSqueezeBoards ? m_boards[static_cast<size_t>(tab)] : -1;
}

CBlixInterface* CSqueezeBoards::ChannelOfTab(int32_t tab) const
{
    const int32_t board = BoardOfTab(tab);
    if (board < 0 || !m_manager)
        return nullptr;
    auto* sdBoard = dynamic_cast<CFrameBufferKor*>(m_manager->FindFrameBuffer(board));
    return sdBoard ? sdBoard->Interface() : nullptr;
}

bool CSqueezeBoards::SendToBoard(int32_t tab, const std::string& command)
{
    CBlixInterface* channel = ChannelOfTab(tab);
    return channel && !command.empty() && channel->SendCommand(command);
}

bool CSqueezeBoards::BlitGraphic(int32_t tab, const SqueezeGraphic& graphic, int32_t lines)
{
    CBlixInterface* channel = ChannelOfTab(tab);
    return channel && channel->BlitSqueezeGraphic(reinterpret_cast<const uint32_t*>(graphic.picture), lines);
}

bool CSqueezeBoards::ReadGraphic(int32_t tab, SqueezeGraphic& graphic, int32_t lines)
{
    CBlixInterface* channel = ChannelOfTab(tab);
    return channel && channel->ReadSqueezeGraphic(reinterpret_cast<uint32_t*>(graphic.picture), lines);
}

bool CSqueezeBoards::CanBlit() const
{
    for (int32_t tab = 0; tab < kSqueezeBoards; ++tab)
        if (CBlixInterface* channel = ChannelOfTab(tab))
            return channel->CanBlit();
    return false;
}

std::string CSqueezeBoards::BoardVersion(int32_t tab)
{
    CBlixInterface* channel = ChannelOfTab(tab);
    return channel ? channel->ReadSqueezeVersion() : std::string();
}

bool CSqueezeBoards::Is625Lines(int32_t tab) const
{
    CBlixInterface* channel = ChannelOfTab(tab);
    return channel && channel->Is625Lines();
}

} // namespace orvia
