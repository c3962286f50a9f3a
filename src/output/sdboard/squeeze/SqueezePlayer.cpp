#include "output/sdboard/squeeze/SqueezePlayer.h"

#include "output/sdboard/squeeze/SqueezeBoardAccess.h"
#include "output/sdboard/squeeze/SqueezeCommands.h"

namespace orvia {

bool CSqueezePlayer::IsActive(std::span<const SqueezeSettings, kSqueezeCells> records, int32_t tab, int32_t slot,
                              const ISqueezeBoardAccess& boards)
{
    return slot >= 1 && slot <= kSqueezeSlots && boards.BoardOfTab(tab) >= 0 &&
           records[static_cast<size_t>(SqueezeCell(tab, slot - 1))].active != 0;
}

CSqueezePlayer::Result CSqueezePlayer::Play(const Request& request, std::span<const SqueezeSettings, kSqueezeCells> records,
                                            const SqueezeGraphic* graphic, ISqueezeBoardAccess& boards)
{
    Result result;
    if (request.slot < 1 || request.slot > kSqueezeSlots)
        return result;
    for (int32_t tab = 0; tab < kSqueezeBoards; ++tab) {
        if (!IsActive(records, tab, request.slot, boards))
            continue;
        boards.SendToBoard(tab, CSqueezeCommands::SlotSettings(request.slot, records[static_cast<size_t>(SqueezeCell(tab, request.slot - 1))]));
        result.playedTabs |= 1u << tab;
    }
    if (!request.out && graphic && graphic->stored && graphic->board < static_cast<uint32_t>(kSqueezeBoards)) {
        result.graphicTab = static_cast<int32_t>(graphic->board);
        if (boards.BoardOfTab(result.graphicTab) >= 0)
            boards.BlitGraphic(result.graphicTab, *graphic, request.lines);
    }
    if (!request.sendPlay)
        return result;
    for (int32_t tab = 0; tab < kSqueezeBoards; ++tab) {
        if (!(result.playedTabs & (1u << tab)))
            continue;
        boards.SendToBoard(tab, request.out ? CSqueezeCommands::PlayOut(request.slot)
                                            : CSqueezeCommands::PlayIn(request.slot, tab == result.graphicTab));
    }
    return result;
}

} // namespace orvia
