// The playlist grid's editing commands, undo, line groups, flashing and
// table updates.

#include "document/commands/CommandIds.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptService.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/grid/PlayListFlasher.h"
#include "playlist/lines/PlayListGroupManager.h"
#include "playlist/panel/PlayListDialog.h"
#include "support/WidgetApplication.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace playlist_commands_test {

using orvia::Variant;
using orvia::playlist::CPlayListCtrl;
using orvia::playlist::CPlayListDialog;
using orvia::playlist::CPlayListFlasher;
using orvia::playlist::CPlayListGroupManager;
namespace field = orvia::playlist::field;
namespace cmd = orvia::cmd;

class PlayListCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        m_panel = std::make_unique<CPlayListDialog>(nullptr);
        m_panel->resize(800, 360);
        m_panel->Initialise(true, [this](bool made) { m_undo += made ? 1 : -1; });
    }
    CPlayListCtrl& grid() const { return *m_panel->Grid(); }
    std::string File(int32_t row) const { return grid().Body().Line(row)->Text(field::kFileName); }
    void At(int32_t row, int32_t column)
    {
        grid().SetCursor(row, column);
        grid().RedrawCursor();
    }

    std::unique_ptr<CPlayListDialog> m_panel;
    int m_undo = 0;
};

TEST_F(PlayListCommands, InsertOnTheLastRowLosesItAndUndoBringsItBack)
{
    const int32_t last = grid().Body().LineCount() - 1;
    grid().SetCell(last, field::kFileName, "last");
    grid().SetCell(last - 1, field::kFileName, "before");
    At(last - 1, field::kFileName);
    grid().OnCommand(cmd::ID_PLAYLIST_INSERT);
    EXPECT_EQ(grid().Body().LineCount(), last + 1) << "the length is kept";
    EXPECT_EQ(File(last - 1), "");
    EXPECT_EQ(File(last), "before") << "the last line's content is gone";
    grid().OnCommand(cmd::ID_PLAYLIST_UNDO);
    EXPECT_EQ(File(last - 1), "before");
    EXPECT_EQ(File(last), "last");
}

TEST_F(PlayListCommands, DeleteWithoutASelectionDeletesTheAnchorLine)
{
    for (int row = 0; row < 3; ++row)
        grid().SetCell(row, field::kFileName, std::to_string(row));
    At(1, field::kFileName);
    grid().OnCommand(cmd::ID_PLAYLIST_DELETE);
    EXPECT_EQ(File(0), "0");
    EXPECT_EQ(File(1), "2");
    EXPECT_EQ(grid().Body().LineCount(), 500);
    EXPECT_EQ(grid().AnchorRow(), 1);
    grid().Undo();
    EXPECT_EQ(File(1), "1");
    EXPECT_EQ(File(2), "2");
}

TEST_F(PlayListCommands, DeleteInWholeLineModeDeletesEverySelectedLine)
{
    for (int row = 0; row < 5; ++row)
        grid().SetCell(row, field::kFileName, std::to_string(row));
    grid().SelectColumn(field::kLine);
    grid().ClearSelection();
    grid().Body().Line(1)->SelectAll(true);
    grid().Body().Line(3)->SelectAll(true);
    grid().DeleteCommand();
    EXPECT_EQ(File(0), "0");
    EXPECT_EQ(File(1), "2");
    EXPECT_EQ(File(2), "4");
    EXPECT_EQ(grid().AnchorRow(), 1);
}

TEST_F(PlayListCommands, SwapExchangesWithTheLineBelowExceptOnTheLast)
{
    grid().SetCell(0, field::kFileName, "a");
    grid().SetCell(1, field::kFileName, "b");
    At(0, field::kFileName);
    grid().Swap();
    EXPECT_EQ(File(0), "b");
    EXPECT_EQ(File(1), "a");
    EXPECT_EQ(grid().AnchorRow(), 1);
    grid().Undo();
    EXPECT_EQ(File(0), "a");
    const int32_t last = grid().Body().LineCount() - 1;
    grid().SetCell(last, field::kFileName, "z");
    const std::size_t steps = grid().UndoStack().StepCount();
    At(last, field::kFileName);
    grid().Swap();
    EXPECT_EQ(File(last), "z");
    EXPECT_EQ(grid().UndoStack().StepCount(), steps) << "nothing recorded";
}

TEST_F(PlayListCommands, ApplyOfAnEffectCopiesItsBlockAndParameters)
{
    grid().SetCell(0, field::kFileName, "1");
    grid().SetCell(1, field::kFileName, "2");
    grid().SetChoice(0, field::kEffect, "Dissolve/Push");
    orvia::playlist::CPlayListLine& source = *grid().Body().Line(0);
    ASSERT_NE(source.InParams(), nullptr);
    source.InParams()->m_nFrames = 42;
    source.Field(field::kEffect)->effectBlock[0] = 7;
    grid().Body().Line(0)->Field(field::kEffect)->selected = true;
    grid().Body().Line(1)->Field(field::kEffect)->selected = true;
    At(0, field::kEffect);
    grid().OnCommand(cmd::ID_PLAYLIST_APPLY);
    const orvia::playlist::CPlayListLine& target = *grid().Body().Line(1);
    EXPECT_EQ(target.Text(field::kEffect), "Dissolve/Push");
    ASSERT_NE(target.InParams(), nullptr);
    EXPECT_EQ(target.InParams()->m_nFrames, 42);
    ASSERT_NE(target.OutParams(), nullptr);
    EXPECT_EQ(target.Field(field::kEffect)->effectBlock[0], 7u);
    EXPECT_EQ(grid().Body().Line(2)->Text(field::kEffect), "") << "a blank line takes nothing";
}

TEST_F(PlayListCommands, TheMenuEnablesItsItemsByTheSelection)
{
    const auto enabled = [&](uint32_t id) { return grid().CommandEnabled(id); };
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_UNDO), false);
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_CUT), false);
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_DELETE), false) << "not in whole-line mode";
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_EFFECT_PROPERTIES), true);
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_INSERT), std::nullopt) << "left as it is";
    grid().SetCell(0, field::kFileName, "1");
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_UNDO), true);
    grid().Body().Line(0)->Field(field::kFileName)->selected = true;
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_COPY), true);
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_APPLY), false);
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_SET_AS_DEFAULT), true);
    grid().Body().Line(1)->Field(field::kFileName)->selected = true;
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_APPLY), true);
    grid().SelectColumn(field::kLine);
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_DELETE), true);
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_SWAP), true);
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_GROUP), true);
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_SET_AS_DEFAULT), false) << "500 lines, not one";
    EXPECT_EQ(enabled(cmd::ID_PLAYLIST_UNGROUP), false);

    const std::unique_ptr<QMenu> menu = grid().MakeContextMenu();
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts.join(QLatin1Char('|')),
              QStringLiteral("&Undo\tCtrl+Z|-|Cu&t\tCtrl+X|&Copy\tCtrl+C|&Paste\tCtrl+V|&Delete\tDel|&Insert\tIns|-|"
                             "&Apply\tCtrl+A|Add &Offset\tCtrl+0|&Swap\tCtrl+S|-|&Effect Properties|Set As De&fault"));
}

TEST_F(PlayListCommands, UndoCountsForTheModifiedFlag)
{
    grid().UndoStack().BeginUndoGroup();
    grid().SetCell(0, field::kSpeed, "1");
    grid().UndoStack().BeginUndoGroup();
    grid().SetCell(0, field::kSpeed, "2");
    EXPECT_EQ(m_undo, 2);
    grid().Undo();
    EXPECT_EQ(m_undo, 1) << "one step taken back";
    EXPECT_EQ(grid().Body().Line(0)->Text(field::kSpeed), "1");
}

TEST(PlayListGroups, InsertAtAGroupsFirstLineMakesAOneLineGroup)
{
    CPlayListGroupManager groups;
    groups.Reset(4);
    groups.SetAnchor(1);
    groups.JoinAnchor(2);
    ASSERT_TRUE(groups.IsGrouped(1));
    groups.InsertLine(1);
    const auto& block = groups.Groups().groups;
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(block[1], (CPlayListGroupManager::Group{1})) << "a new one-line group before it";
    EXPECT_EQ(block[2], (CPlayListGroupManager::Group{2, 3})) << "the group moved down a line";
    EXPECT_EQ(block[3], (CPlayListGroupManager::Group{4}));
    groups.InsertLine(3);
    EXPECT_EQ(groups.Groups().groups[2], (CPlayListGroupManager::Group{2, 3, 4})) << "inside a group it joins it";
    int32_t number = 0;
    bool first = true;
    ASSERT_TRUE(groups.GroupIndexOf(3, &number, &first));
    EXPECT_EQ(number, 2);
    EXPECT_FALSE(first);
    groups.RemoveLine(2);
    EXPECT_EQ(groups.Groups().groups[2], (CPlayListGroupManager::Group{2, 3}));
}

TEST(PlayListGroups, AStoredRecordHoldsNoGroupsAndARecordWithGroupsIsRead)
{
    EXPECT_EQ(CPlayListGroupManager::StoredRecord(), "0\n");
    CPlayListGroupManager groups;
    groups.Load({"2", "1", "0", "2", "1", "2"});
    ASSERT_EQ(groups.Groups().groups.size(), 2u);
    EXPECT_EQ(groups.Groups().groups[1], (CPlayListGroupManager::Group{1, 2}));
    groups.Load({"1", "3", "0"});
    EXPECT_EQ(groups.Groups().groups.size(), 1u) << "reading stops at the first missing line";
}

class PlayListFlashing : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
    int64_t now = 1000;
    CPlayListFlasher flasher{[] {}, [](int32_t line) { return line >= 0 && line < 10; }};
};

TEST_F(PlayListFlashing, TwoLinesOnOnePairShareATimer)
{
    flasher.Flash(1, 200, 100, 0xFF, 0);
    flasher.Flash(2, 200, 100, 0xFF00, 0);
    EXPECT_EQ(flasher.TimerCount(), 1u);
    flasher.Flash(3, 300, 100, 0xFF, 0);
    EXPECT_EQ(flasher.TimerCount(), 2u);
    flasher.Flash(1, 0, 0, 0, 0);
    EXPECT_EQ(flasher.TimerCount(), 2u) << "line 2 still blinks";
    EXPECT_EQ(flasher.FlashColour(2), 0xFF00u);
    flasher.Flash(2, 0, 0, 0, 0);
    EXPECT_EQ(flasher.TimerCount(), 1u) << "the pair's timer stopped with its last line";
    flasher.Flash(42, 200, 100, 0xFF, 0);
    EXPECT_EQ(flasher.FlashColour(42), CPlayListFlasher::kNoFlashColour) << "a line outside the grid";
}

TEST_F(PlayListFlashing, DurationZeroFlashesUntilStoppedAndOffZeroIsNeverColoured)
{
    flasher.SetClock([this] { return now; });
    flasher.Flash(1, 200, 100, 0xFF, 0);
    flasher.Flash(2, 200, 100, 0xFF, 500);
    flasher.Flash(3, 200, 0, 0xFF, 0);
    EXPECT_EQ(flasher.FlashColour(3), 0xFFu);
    EXPECT_FALSE(flasher.IsFlashOn(1));
    flasher.Tick(1);
    EXPECT_TRUE(flasher.IsFlashOn(1)) << "the on phase";
    EXPECT_FALSE(flasher.IsFlashOn(3)) << "off time 0: never shown";
    now += 5000;
    flasher.Tick(1);
    EXPECT_EQ(flasher.FlashColour(1), 0xFFu) << "no duration: until stopped";
    
    EXPECT_EQ(flasher.FlashColour(2), CPlayListFlasher::kNoFlashColour);
    flasher.StopAll();
    EXPECT_EQ(flasher.TimerCount(), 0u);
}

class PlayListTableUpdate : public PlayListCommands
{
protected:
    static Variant Texts(std::vector<const char*> texts)
    {
        std::vector<Variant> cells;
        for (const char* text : texts)
            cells.push_back(Variant::FromString(QString::fromUtf8(text)));
        return Variant::FromTypedArray(orvia::VT_BSTR, std::move(cells));
    }
    intptr_t Update(std::vector<const char*> names, std::vector<std::vector<const char*>> rows)
    {
        const Variant columns = Texts(std::move(names));
        std::vector<Variant> table;
        for (auto& row : rows)
            table.push_back(Texts(std::move(row)));
        const Variant values = Variant::FromArray(std::move(table));
        return grid().ExternalUpdate(&columns, &values);
    }
};

TEST_F(PlayListTableUpdate, NamedColumnsFillTheLinesFromTheTop)
{
    EXPECT_EQ(Update({"File Name", "Effect", "Speed"}, {{"1001", "Dissolve/Push", "30"}}), 0);
    const orvia::playlist::CPlayListLine& line = *grid().Body().Line(0);
    EXPECT_EQ(line.Text(field::kFileName), "1001");
    EXPECT_EQ(line.Text(field::kEffect), "Dissolve/Push");
    EXPECT_EQ(line.Text(field::kSpeed), "30");
    ASSERT_NE(line.InParams(), nullptr);
    ASSERT_NE(line.OutParams(), nullptr);
    EXPECT_EQ(line.InParams()->m_nFrames, 30);
    EXPECT_EQ(line.OutParams()->m_nFrames, 30);
    Update({"Effect", "file name"}, {{"Cut/Cut", "77"}});
    EXPECT_EQ(line.Text(field::kEffect), "None/None");
    EXPECT_EQ(line.InParams(), nullptr);
    EXPECT_EQ(line.Text(field::kFileName), "1001") << "another letter case names no column";
}

TEST_F(PlayListTableUpdate, AShorterTableEmptiesTheRestAndTwoEmptyValuesClearExactlyThose)
{
    grid().SetCell(5, field::kFileName, "kept");
    Update({"File Name"}, {{"1"}, {"2"}, {"3"}});
    Update({"File Name"}, {{"9"}});
    EXPECT_EQ(File(0), "9");
    EXPECT_EQ(File(1), "");
    EXPECT_EQ(File(2), "");
    EXPECT_EQ(grid().ExternalRowCount(), 1);
    const Variant empty;
    EXPECT_EQ(grid().ExternalUpdate(&empty, &empty), 0);
    EXPECT_EQ(File(0), "");
    EXPECT_EQ(File(5), "kept");
    EXPECT_EQ(grid().ExternalUpdate(nullptr, &empty), 0);
}

} // namespace playlist_commands_test
