// The crawl and roll an SD board scrolls by itself: shown with Shift held,
// the output's roll (or crawl) message is written as the board's transfer
// files and the board is told to scroll them; the next still stops it, and
// the files go with the board's channel.

#include "output/sdboard/FrameBufferKor.h"

#include "output/ports/ActiveCanvasViewSize.h"
#include "output/ports/OutputCutEffect.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/transfer/TransferFiles.h"
#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ModifierKeys.h"
#include "support/SimSdBoards.h"
#include "text/window/Window2D.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sd_board_transfer_test {

using orvia::CBlixInterface;
using orvia::CFrameBufferKor;
using orvia::CTransferFiles;
using orvia::test::SimSdBoards;

struct HeldKeys : orvia::IModifierKeys
{
    bool IsCtrlHeld() const override { return false; }
    bool IsShiftHeld() const override { return shift; }
    bool shift = true;
};

std::string Written(const std::string& text)
{
    return "DWriteMemPCBLIXRT(0, " + std::to_string(text.size()) + ", " + text + ")";
}

// An opened board whose output shows a message with one text window of
// `kind` and the text, on a node of 21 frames.
struct BoardWithWindow
{
    BoardWithWindow(int32_t kind, const char16_t* text) : sim(1, QStringLiteral("2048")), buffer(nullptr, 1, {"orvia"})
    {
        opened = buffer.Open(1, 0, 0);
        auto scene = std::make_unique<CSceneGraph>(false);
        window = new CWindow2D(kind);
        auto* node = new CNode(window, scene.get(), true);
        EXPECT_GE(scene->AddLink(node, nullptr, 1, true), 0);
        EXPECT_TRUE(node->GetActiveTransformation()->Resize(20.0f, false, true));
        EXPECT_EQ(window->AddText(text), orvia::S_OK);
        EXPECT_GE(buffer.GetCanvasSceneManager()->AddScene(new orvia::CPlayItem(std::move(scene)), 0x200, true), 0);
        SimSdBoards::ClearRecord();
    }
    bool Show()
    {
        std::vector<uint32_t> still(static_cast<size_t>(buffer.GetWidth()) * buffer.GetHeight(), 0xFF102030u);
        return buffer.ShowPicture(reinterpret_cast<const uint8_t*>(still.data()));
    }
    static std::vector<std::string> Commands() { return SimSdBoards::LinesStartingWith("DWriteMemPCBLIXRT(0, "); }
    static std::string LayoutPath()
    {
        return CTransferFiles::LocalPath(orvia::ServiceOrDefault<orvia::PathService>(), 0, CTransferFiles::kLayout);
    }
    static std::string GlyphsPath()
    {
        return CTransferFiles::LocalPath(orvia::ServiceOrDefault<orvia::PathService>(), 0, CTransferFiles::kGlyphs);
    }
    SimSdBoards sim;
    CFrameBufferKor buffer;
    CWindow2D* window = nullptr;
    bool opened = false;
    HeldKeys keys;
    orvia::ScopedService<orvia::IModifierKeys> installed{&keys};
};

TEST(SdBoardTransfer, ShiftOnARollMessageMakesTheBoardScrollItFromItsFiles)
{
    BoardWithWindow board(CWindow2D::kRoll, u"Roll one\nRoll two");
    ASSERT_TRUE(board.opened);
    EXPECT_EQ(board.buffer.Interface()->GetTransferKind(), CBlixInterface::kTransferRoll);
    ASSERT_TRUE(board.Show());
    EXPECT_TRUE(board.buffer.Interface()->IsTransferPlaying());
    const std::vector<std::string> commands = board.Commands();
    ASSERT_GE(commands.size(), 4u) << ::testing::PrintToString(SimSdBoards::Lines());
    EXPECT_EQ(commands[commands.size() - 3], Written("\\VM\\C\\B\\1\\\\"));
    EXPECT_EQ(commands[commands.size() - 2], Written("\\PB\\N\\\\"));
    EXPECT_NE(commands.back().find(", \\ME\\RB\\"), std::string::npos) << commands.back();
    EXPECT_NE(commands.back().find("\\L\\[C:\\File0]\\1000\\\\"), std::string::npos)
        << "a message without loops repeats 1000 times: " << commands.back();
    // The board found its files: two rows of characters, glyphs shared.
    const std::vector<std::string> loaded = SimSdBoards::LinesStartingWith("transfer(0, RB, ");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_NE(loaded[0].find(", 1000, "), std::string::npos) << loaded[0];
    EXPECT_EQ(loaded[0].find("missing"), std::string::npos) << loaded[0];
    // "transfer(0, RB, rate, repeat, glyphs, rows, placements, pauses)": the
    // letters of "Roll one" and "Roll two" ("R", "o", "l", " ", "n", "e", "t", "w")
    // once each, two rows, a placement for every character.
    std::vector<std::string> fields;
    for (size_t at = loaded[0].find('(') + 1; at < loaded[0].size();) {
        const size_t end = loaded[0].find_first_of(",)", at);
        fields.push_back(loaded[0].substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(fields.size(), 8u) << loaded[0];
    EXPECT_EQ(fields[4], "8") << loaded[0];
    EXPECT_EQ(fields[5], "2") << loaded[0];
    EXPECT_EQ(fields[6], "16") << loaded[0];
    EXPECT_TRUE(std::filesystem::exists(BoardWithWindow::LayoutPath()));
    // Each of the eight glyphs carries the pixels of its letter: more than
    // the count word and eight empty glyphs' height and width words.
    constexpr std::uintmax_t kEmptyGlyphsBytes = 4 + 8 * 8;
    EXPECT_GT(std::filesystem::file_size(BoardWithWindow::GlyphsPath()), kEmptyGlyphsBytes);

    // A still without Shift takes the board out of the transfer first.
    board.keys.shift = false;
    SimSdBoards::ClearRecord();
    ASSERT_TRUE(board.Show());
    EXPECT_FALSE(board.buffer.Interface()->IsTransferPlaying());
    const std::vector<std::string> stop = board.Commands();
    ASSERT_GE(stop.size(), 2u);
    EXPECT_EQ(stop[0], Written("\\VM\\B\\F\\1\\\\"));
    EXPECT_EQ(stop[1], Written("\\UA\\0\\\\"));

    // The board's channel takes the files with it.
    board.buffer.Close();
    EXPECT_FALSE(std::filesystem::exists(BoardWithWindow::LayoutPath()));
}

TEST(SdBoardTransfer, ACrawlIsTheCrawlCommandAndAPlainTextWindowIsAStill)
{
    {
        BoardWithWindow crawl(CWindow2D::kCrawl, u"Crawl");
        ASSERT_TRUE(crawl.Show());
        EXPECT_EQ(SimSdBoards::LinesStartingWith("transfer(0, CB, ").size(), 1u);
    }
    BoardWithWindow text(CWindow2D::kText, u"Text");
    EXPECT_EQ(text.buffer.Interface()->GetTransferKind(), CBlixInterface::kTransferNone);
    ASSERT_TRUE(text.Show());
    EXPECT_FALSE(text.buffer.Interface()->IsTransferPlaying());
    EXPECT_TRUE(SimSdBoards::LinesStartingWith("transfer(").empty());
    EXPECT_FALSE(text.Commands().empty()) << "shown as a still";
}

// The layout file's place words: left, line, width, height.
std::vector<uint32_t> TransferPlace()
{
    std::vector<uint32_t> words(5, 0);
    std::FILE* file = std::fopen(BoardWithWindow::LayoutPath().c_str(), "rb");
    if (!file)
        return {};
    const size_t read = std::fread(words.data(), sizeof(uint32_t), words.size(), file);
    std::fclose(file);
    if (read != words.size())
        return {};
    return {words.begin() + 1, words.end()};
}

struct TransferViewSize : orvia::IActiveCanvasViewSize
{
    bool GetClientSize(int32_t* width, int32_t* height) const override
    {
        *width = w;
        *height = h;
        return true;
    }
    int32_t w = 0, h = 0;
};

TEST(SdBoardTransfer, TheWindowIsPlacedFromTheActiveCanvasViewsClientSize)
{
    BoardWithWindow board(CWindow2D::kCrawl, u"A crawl along the bottom");
    ASSERT_TRUE(board.opened);
    ASSERT_TRUE(board.Show());
    const std::vector<uint32_t> canvasSized = TransferPlace();
    ASSERT_EQ(canvasSized.size(), 4u);
    ASSERT_GT(canvasSized[2], 1u) << "the window has a width";

    // A view twice as wide as the canvas shows the window half as wide on the raster.
    TransferViewSize view;
    view.w = 720 * 2;
    view.h = board.buffer.GetHeight();
    orvia::ScopedService<orvia::IActiveCanvasViewSize> installed(&view);
    ASSERT_TRUE(board.Show());
    const std::vector<uint32_t> wide = TransferPlace();
    ASSERT_EQ(wide.size(), 4u);
    EXPECT_NEAR(static_cast<double>(wide[2]), canvasSized[2] / 2.0, 1.0);
    EXPECT_NEAR(static_cast<double>(wide[0]), canvasSized[0] / 2.0, 1.0);
}

// The simulated board's fields at 50 ms while it lives.
struct SlowFields
{
    static constexpr long long kFieldMicroseconds = 50000;
    SlowFields() { SimSdBoards::Set("field_us", kFieldMicroseconds); }
    ~SlowFields() { SimSdBoards::Set("field_us", 0); }
    SlowFields(const SlowFields&) = delete;
    SlowFields& operator=(const SlowFields&) = delete;
};

class TransferCutEffect : public orvia::IOutputCutEffect
{
public:
    int32_t GetLength() const override { return 4; }
    void Render(int32_t, int32_t, bool) override {}
};

// With a cut effect on the output, the picture under the roll goes out of
// field memory as the effect's frames before the board scrolls the roll.
TEST(SdBoardTransfer, WithACutEffectThePictureUnderTheRollIsTheEffectOutOfFieldMemory)
{
    BoardWithWindow board(CWindow2D::kRoll, u"Roll one");
    ASSERT_TRUE(board.opened);
    // The board plays the effect's fields and stops, whether or not the
    // writer kept up: fields 2.5 times as long as a 625-line board's (still
    // inside the writer's field wait) keep a writer on a loaded machine in
    // time for the last frame.
    SlowFields slow;
    TransferCutEffect effect;
    board.buffer.SetCurrentEffectIn(&effect);
    ASSERT_TRUE(board.Show());
    board.buffer.SetCurrentEffectIn(nullptr);
    const std::vector<std::string> commands = board.Commands();
    const auto effectStart = std::find(commands.begin(), commands.end(), Written("\\BA\\2\\10\\\\"));
    ASSERT_NE(effectStart, commands.end()) << ::testing::PrintToString(commands);
    EXPECT_EQ(SimSdBoards::ShownFrames(SimSdBoards::Lines(), 0), (std::vector<int>{0, 1, 2, 3, 4}))
        << ::testing::PrintToString(SimSdBoards::Lines());
    EXPECT_NE(commands.back().find(", \\ME\\RB\\"), std::string::npos) << "then the board scrolls the roll";
    EXPECT_TRUE(board.buffer.Interface()->IsTransferPlaying());
}

} // namespace sd_board_transfer_test
