#pragma once

// Squeeze boards that record what a squeezeback window sends them: each
// tab's commands, blits and reads, for the tests of the play sequence, the
// dialog, the designer and the quick tool.

#include "output/sdboard/squeeze/SqueezeBoardAccess.h"

#include <array>
#include <string>
#include <vector>

namespace orvia::test {

struct RecordedSqueezeBoards : ISqueezeBoardAccess
{
    std::array<int32_t, kSqueezeBoards> boards{0, 1, 2, -1};
    std::array<std::vector<std::string>, kSqueezeBoards> sent;
    std::array<std::vector<int32_t>, kSqueezeBoards> blits;
    std::array<int32_t, kSqueezeBoards> reads{};
    bool blit = true;
    bool lines625 = false;
    uint8_t planeByte = 0x5C;

    int32_t BoardOfTab(int32_t tab) const override { return boards[static_cast<size_t>(tab)]; }
    bool SendToBoard(int32_t tab, const std::string& command) override
    {
        if (boards[static_cast<size_t>(tab)] < 0)
            return false;
        sent[static_cast<size_t>(tab)].push_back(command);
        return true;
    }
    bool BlitGraphic(int32_t tab, const SqueezeGraphic&, int32_t lines) override
    {
        blits[static_cast<size_t>(tab)].push_back(lines);
        return true;
    }
    bool ReadGraphic(int32_t tab, SqueezeGraphic& graphic, int32_t) override
    {
        ++reads[static_cast<size_t>(tab)];
        graphic.picture[0] = planeByte;
        return true;
    }
    bool CanBlit() const override { return blit; }
    std::string BoardVersion(int32_t) override { return "A-7"; }
    bool Is625Lines(int32_t) const override { return lines625; }
};

} // namespace orvia::test
