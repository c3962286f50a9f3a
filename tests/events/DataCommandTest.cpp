// The packed command list of data-command events: positions, removal,
// search and the limits of what a position holds.

#include "events/kinds/DataCommand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Ids(const DataCommand& commands)
{
    std::vector<int32_t> ids;
    for (int32_t index = 0; index < DataCommand::kPositions; ++index) {
        int32_t id = 0;
        ids.push_back(commands.GetAt(index, id) ? id : -1);
    }
    return ids;
}

TEST(DataCommand, PackedWordsAndTheirPositions)
{
    const struct { uint32_t packed; std::vector<int32_t> ids; int32_t count; } cases[] = {
        {DataCommand::kEmpty, {-1, -1, -1, -1}, 0},
        {513, {1, 1, -1, -1}, 2},                  // bytes 1, 2: command 1 twice
        {0x00000000, {0, -1, -1, -1}, 1},          // byte 0 holds 0 itself
        {0x0B0800FF, {-1, -1, 7, 10}, 2},          // each position counted by itself
        {0xFFFFFF7E, {126, 254, 254, 254}, 4},
    };
    for (const auto& c : cases) {
        const DataCommand commands(c.packed);
        EXPECT_EQ(Ids(commands), c.ids) << c.packed;
        EXPECT_EQ(commands.GetCount(), c.count) << c.packed;
        EXPECT_EQ(commands.GetPacked(), c.packed);
    }
    int32_t id = 0;
    EXPECT_FALSE(DataCommand(513).GetAt(-1, id));
    EXPECT_FALSE(DataCommand(513).GetAt(4, id));
}

TEST(DataCommand, SetRemoveAndFind)
{
    DataCommand commands;
    EXPECT_EQ(commands.Find(-1), 0);
    ASSERT_TRUE(commands.SetAt(0, 1));
    ASSERT_TRUE(commands.SetAt(1, 1));
    EXPECT_EQ(commands.GetPacked(), 513u);
    ASSERT_TRUE(commands.SetAt(2, 8));
    ASSERT_TRUE(commands.SetAt(3, 10));
    EXPECT_EQ(commands.Find(8), 2);
    EXPECT_EQ(commands.Find(-1), -1);
    EXPECT_FALSE(commands.SetAt(4, 1));
    EXPECT_FALSE(commands.SetAt(0, -1));
    EXPECT_FALSE(commands.SetAt(1, DataCommand::kMaxId + 1));

    ASSERT_TRUE(commands.RemoveAt(0));
    EXPECT_EQ(Ids(commands), (std::vector<int32_t>{1, 8, 10, -1}));
    ASSERT_TRUE(commands.RemoveAt(3));
    EXPECT_EQ(Ids(commands), (std::vector<int32_t>{1, 8, 10, -1}));
    EXPECT_FALSE(commands.RemoveAt(4));
    EXPECT_EQ(commands.Find(-1), 3);

    // An empty position in the middle stays empty as it moves forward.
    DataCommand gap(0x0B0002FF);
    ASSERT_TRUE(gap.RemoveAt(0));
    EXPECT_EQ(Ids(gap), (std::vector<int32_t>{1, -1, 10, -1}));
    EXPECT_EQ(gap.Find(-1), 1);
    ASSERT_TRUE(gap.RemoveAt(0));
    ASSERT_TRUE(gap.RemoveAt(0));
    ASSERT_TRUE(gap.RemoveAt(0));
    EXPECT_EQ(gap.GetPacked(), DataCommand::kEmpty);
}

} // namespace
