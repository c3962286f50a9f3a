#pragma once

// The play sequence that takes a squeezeback slot in or out on every board
// it is active on, shared by the squeezeback dialog and the quick tool:
// each active board gets the slot's S commands (Video A then Video B in one
// string); playing in, the slot's stored graphic is blitted back to the tab
// it was taken from; then each active board gets the play command, "D" on
// the graphic's tab and "N" on the others.

#include "output/sdboard/squeeze/SqueezeRecords.h"

#include <cstdint>
#include <span>

namespace orvia {

class ISqueezeBoardAccess;

class CSqueezePlayer
{
public:
    struct Request
    {
        bool out = false;
        int32_t slot = 1;  // 1 to 10
        bool sendPlay = true;
        // The picture lines of the graphic's blit (486, or 577 at 625 lines).
        int32_t lines = kSqueezeLines525;
    };
    struct Result
    {
        // The tab whose board got the graphic ("D"), -1 when none.
        int32_t graphicTab = -1;
        // Bit n: tab n was sent the slot.
        uint32_t playedTabs = 0;
    };

    // `graphic`: the slot's stored graphic, or null when none is kept.
    static Result Play(const Request& request, std::span<const SqueezeSettings, kSqueezeCells> records,
                       const SqueezeGraphic* graphic, ISqueezeBoardAccess& boards);
    static bool IsActive(std::span<const SqueezeSettings, kSqueezeCells> records, int32_t tab, int32_t slot,
                         const ISqueezeBoardAccess& boards);
};

} // namespace orvia
