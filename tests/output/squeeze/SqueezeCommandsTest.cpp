// The squeeze commands and the play sequence over recorded boards.

#include "output/sdboard/squeeze/SqueezeBoardAccess.h"
#include "output/sdboard/squeeze/SqueezeCommands.h"
#include "output/sdboard/squeeze/SqueezePlayer.h"
#include "output/squeeze/RecordedSqueezeBoards.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using orvia::CSqueezeCommands;
using orvia::CSqueezePlayer;
using orvia::SqueezeGraphic;
using orvia::SqueezeSettings;

SqueezeSettings SlotThreeOnVideoA()
{
    SqueezeSettings r{};
    r.aStartX = 10;
    r.aStartY = 20;
    r.aStartWidth = 300;
    r.aStartHeight = 200;
    r.aEndX = 100;
    r.aEndY = 50;
    r.aEndWidth = 360;
    r.aEndHeight = 243;
    r.aFrames = 15;
    r.aEase = 1;
    r.graphicPlaneOn = 1;
    r.aOn = 1;
    return r;
}

TEST(SqueezeCommands, EachCommandIsFramedFieldByField)
{
    const SqueezeSettings record = SlotThreeOnVideoA();
    EXPECT_EQ(CSqueezeCommands::Settings(3, 1, record),
              "\\SQ\\S\\3\\1\\10\\100\\20\\50\\300\\360\\200\\243\\30\\1\\0\\0\\0\\0\\0\\1\\0\\1\\0\\0\\0\\0\\0\\\\");
    EXPECT_EQ(CSqueezeCommands::Settings(3, 2, record),
              "\\SQ\\S\\3\\2\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\1\\0\\0\\0\\0\\0\\0\\0\\\\");
    EXPECT_EQ(CSqueezeCommands::SlotSettings(3, record),
              CSqueezeCommands::Settings(3, 1, record) + CSqueezeCommands::Settings(3, 2, record));
    EXPECT_EQ(CSqueezeCommands::PlayIn(3, false), "\\SQ\\P\\3\\3\\F\\N\\\\");
    EXPECT_EQ(CSqueezeCommands::PlayIn(5, true), "\\SQ\\P\\5\\3\\F\\D\\\\");
    EXPECT_EQ(CSqueezeCommands::PlayOut(10), "\\SQ\\P\\10\\3\\R\\N\\\\");
    EXPECT_EQ(CSqueezeCommands::Position(2, 2, 0), "\\SQ\\A\\2\\2\\0\\\\");
    EXPECT_EQ(CSqueezeCommands::Position(2, 2, 4), "\\SQ\\A\\2\\2\\9\\\\");
    EXPECT_EQ(CSqueezeCommands::Position(2, CSqueezeCommands::kVideoBoth, 4), "\\SQ\\A\\2\\3\\9\\\\");
    EXPECT_EQ(CSqueezeCommands::GraphicSwitches(true, false), "\\SQ\\G\\1\\0\\\\");
    EXPECT_EQ(CSqueezeCommands::Background(true), "\\SQ\\B\\1\\0\\\\");
    EXPECT_EQ(CSqueezeCommands::Video(2, true, 1), "\\SQ\\V\\2\\1\\1\\\\");
    EXPECT_EQ(CSqueezeCommands::PrimaryVideo(), "\\SQ\\0\\\\");
    CSqueezeCommands::Preview preview;
    preview.x = 216;
    preview.width = 432;
    preview.height = 290;
    preview.videoOn = 1;
    EXPECT_EQ(CSqueezeCommands::LivePreview(1, preview), "\\SQ\\T\\1\\216\\0\\432\\290\\0\\0\\0\\0\\0\\0\\1\\0\\0\\0\\\\");
}

using RecordedBoards = orvia::test::RecordedSqueezeBoards;

TEST(SqueezePlayer, PlayingInSendsTheSettingsOfActiveBoardsThenTheirPlayCommands)
{
    SqueezeSettings records[orvia::kSqueezeCells]{};
    records[orvia::SqueezeCell(0, 2)] = SlotThreeOnVideoA();
    records[orvia::SqueezeCell(0, 2)].active = 1;
    records[orvia::SqueezeCell(3, 2)].active = 1;  // its tab has no board
    RecordedBoards boards;
    const auto result = CSqueezePlayer::Play({false, 3, true}, records, nullptr, boards);
    EXPECT_EQ(result.playedTabs, 1u);
    EXPECT_EQ(result.graphicTab, -1);
    ASSERT_EQ(boards.sent[0].size(), 2u);
    EXPECT_EQ(boards.sent[0][0], CSqueezeCommands::SlotSettings(3, records[orvia::SqueezeCell(0, 2)]));
    EXPECT_EQ(boards.sent[0][1], "\\SQ\\P\\3\\3\\F\\N\\\\");
    EXPECT_TRUE(boards.sent[1].empty());
    EXPECT_TRUE(boards.sent[2].empty());
}

TEST(SqueezePlayer, AStoredGraphicGoesOnlyToItsTabWhichPlaysWithD)
{
    SqueezeSettings records[orvia::kSqueezeCells]{};
    records[orvia::SqueezeCell(0, 1)].active = 1;
    records[orvia::SqueezeCell(2, 1)].active = 1;
    auto graphic = std::make_unique<SqueezeGraphic>();
    std::memset(graphic.get(), 0, sizeof *graphic);
    graphic->stored = 1;
    graphic->board = 2;
    RecordedBoards boards;
    const auto in = CSqueezePlayer::Play({false, 2, true}, records, graphic.get(), boards);
    EXPECT_EQ(in.graphicTab, 2);
    EXPECT_TRUE(boards.blits[0].empty());
    EXPECT_EQ(boards.blits[2], std::vector<int32_t>{486});
    EXPECT_EQ(boards.sent[0].back(), "\\SQ\\P\\2\\3\\F\\N\\\\");
    EXPECT_EQ(boards.sent[2].back(), "\\SQ\\P\\2\\3\\F\\D\\\\");

    CSqueezePlayer::Play({true, 2, true}, records, graphic.get(), boards);
    EXPECT_EQ(boards.blits[2].size(), 1u);
    EXPECT_EQ(boards.sent[0].back(), "\\SQ\\P\\2\\3\\R\\N\\\\");
    EXPECT_EQ(boards.sent[2].back(), "\\SQ\\P\\2\\3\\R\\N\\\\");

    // Settings only: no play command follows.
    CSqueezePlayer::Play({true, 2, false}, records, graphic.get(), boards);
    EXPECT_EQ(boards.sent[0].back().rfind("\\SQ\\S\\2\\1\\", 0), 0u);
}

} // namespace
