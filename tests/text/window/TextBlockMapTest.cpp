// Text blocks and their map: clearing, bounds, the random reveal order by
// group, renumbering (children take a key each), the entry chain of crawls
// and rolls with its blockers, finding the block at a place, and the group
// starts.

#include "support/gl/RecordingGL.h"
#include "text/window/TextBlock.h"
#include "text/window/TextBlockMap.h"
#include "text/window/VertexArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using Rect32 = orvia::engine2d::Rect32;

CTextBlock* Block(int32_t key, int32_t group, Rect32 rect = {}, bool children = false)
{
    auto* block = new CTextBlock(children);
    block->m_nSequenceKey = key;
    block->m_nGroup = group;
    block->m_rect = rect;
    return block;
}

// Blocks keyed 1, 2 and 3 at the places, in the groups, inserted into the map.
std::array<CTextBlock*, 3> InsertBlocks(CTextBlockMap& map, const std::array<Rect32, 3>& places,
                                        const std::array<int32_t, 3>& groups = {})
{
    std::array<CTextBlock*, 3> blocks{};
    for (size_t i = 0; i < blocks.size(); ++i) {
        const int32_t key = static_cast<int32_t>(i) + 1;
        blocks[i] = Block(key, groups[i], places[i]);
        map.Insert(key, blocks[i]);
    }
    return blocks;
}

std::vector<int32_t> Keys(const CTextBlockMap& map)
{
    std::vector<int32_t> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

// A fixed sequence of draws, repeated.
CTextBlockMap::RandomSource Draws(std::vector<int32_t> values)
{
    auto index = std::make_shared<size_t>(0);
    return [values, index]() { return values[(*index)++ % values.size()]; };
}

TEST(TextBlock, DefaultsAndChildMap)
{
    CTextBlock plain;
    EXPECT_EQ(plain.m_nSequenceKey, 0);
    EXPECT_EQ(plain.m_nWindowValue, -1);
    EXPECT_EQ(plain.m_nDisplayList, 0u);
    EXPECT_EQ(plain.m_dScale, 1.0);
    EXPECT_EQ(plain.m_fFade, 1.0f);
    EXPECT_TRUE(plain.m_bVisible);
    EXPECT_FALSE(plain.HasChildren());
    CTextBlock parent(true);
    ASSERT_TRUE(parent.HasChildren());
    EXPECT_TRUE(parent.Children()->empty());
}

TEST(TextBlockMap, NewMapHasEmptyBoundsAndVertexArray)
{
    CTextBlockMap map;
    EXPECT_EQ(map.Bounds(), CTextBlockMap::kEmptyBounds);
    ASSERT_NE(map.VertexArray(), nullptr);
    EXPECT_EQ(map.VertexArray()->Capacity(), 0u);
    EXPECT_TRUE(map.OwnsBlocks());
    EXPECT_TRUE(map.IsTopFirst());
    EXPECT_FALSE(map.IsLeftFirst());
    EXPECT_EQ(map.AddBounds({10, 20, 30, 40}), (Rect32{10, 20, 30, 40}));
    EXPECT_EQ(map.AddBounds({0, 25, 50, 35}), (Rect32{0, 20, 50, 40}));
}

TEST(TextBlockMap, EqualKeysKeepInsertionOrderAndFindTakesTheFirst)
{
    CTextBlockMap map;
    CTextBlock* a = Block(5, 0);
    CTextBlock* b = Block(5, 0);
    map.Insert(5, a);
    map.Insert(5, b);
    map.Insert(3, Block(3, 0));
    EXPECT_EQ(map.Find(5)->second, a);
    EXPECT_EQ(std::next(map.Find(5))->second, b);
    EXPECT_EQ(map.Find(4), map.end());
}

TEST(TextBlockMap, ClearModes)
{
    orvia::test::RecordingGL gl;
    CTextBlockMap map;
    CTextBlock* a = Block(1, 0);
    a->m_nDisplayList = 7;
    CTextBlock* parent = Block(2, 0, {}, true);
    CTextBlock* child = Block(2, 0);
    child->m_nDisplayList = 9;
    parent->Children()->Insert(2, child);
    map.Insert(1, a);
    map.Insert(2, parent);
    map.AddBounds({0, 0, 5, 5});

    // (false, true): entries go, no block or list is touched.
    map.Clear(false, true, &gl);
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(gl.Calls().empty());
    EXPECT_EQ(map.VertexArray(), nullptr);
    EXPECT_EQ(map.Bounds(), CTextBlockMap::kEmptyBounds);
    EXPECT_EQ(a->m_nDisplayList, 7u);

    // (true, false): the lists are deleted once, the blocks stay.
    map.Insert(1, a);
    map.Insert(2, parent);
    map.Clear(true, false, &gl);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(gl.Calls(), (std::vector<std::string>{"DeleteLists(0x7, 1)", "DeleteLists(0x9, 1)"}));
    EXPECT_EQ(a->m_nDisplayList, 0u);
    gl.ClearCalls();
    map.Clear(true, true, &gl);
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(gl.Calls().empty());
}

TEST(TextBlockMap, ShuffleKeepsGroupsInOrderAndRenumberKeysInThatOrder)
{
    CTextBlockMap map;
    for (int32_t key = 1; key <= 5; ++key)
        map.Insert(key, Block(key, key <= 3 ? 1 : 2));
    ASSERT_TRUE(map.ShuffleOrder(Draws({1, 0, 0, 1, 0})));
    // Group 1: take index 1 (2), the last (3) moves there; take 0 (1); take 0 (3).
    // Group 2: take index 1 (5); take 0 (4).
    const std::vector<int32_t> expected{2, 1, 3, 5, 4};
    ASSERT_NE(map.Order(), nullptr);
    EXPECT_EQ(std::vector<int32_t>(map.Order()->begin(), map.Order()->end()), expected);

    std::vector<CTextBlock*> before;
    for (int32_t key : expected)
        before.push_back(map.Find(key)->second);
    ASSERT_TRUE(map.Renumber(1));
    EXPECT_EQ(Keys(map), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    for (int32_t key = 1; key <= 5; ++key) {
        EXPECT_EQ(map.Find(key)->second, before[static_cast<size_t>(key - 1)]);
        EXPECT_EQ(map.Find(key)->second->m_nSequenceKey, key);
    }
}

TEST(TextBlockMap, ShuffleWithTheLibraryGeneratorIsAPermutationPerGroup)
{
    CTextBlockMap map;
    for (int32_t key = 1; key <= 40; ++key)
        map.Insert(key, Block(key, (key - 1) / 10));
    std::srand(7);
    ASSERT_TRUE(map.ShuffleOrder());
    const std::vector<int32_t> order(map.Order()->begin(), map.Order()->end());
    ASSERT_EQ(order.size(), 40u);
    for (size_t group = 0; group < 4; ++group) {
        std::vector<int32_t> part(order.begin() + group * 10, order.begin() + group * 10 + 10);
        std::sort(part.begin(), part.end());
        for (int32_t i = 0; i < 10; ++i)
            EXPECT_EQ(part[static_cast<size_t>(i)], static_cast<int32_t>(group * 10) + i + 1);
    }
}

TEST(TextBlockMap, RenumberFromTenWithFourChildrenGivesNextKeyFourteen)
{
    CTextBlockMap map;
    CTextBlock* parent = Block(1, 0, {}, true);
    for (int32_t c = 1; c <= 4; ++c)
        parent->Children()->Insert(c, Block(c, 0));
    CTextBlock* after = Block(2, 0);
    map.Insert(1, parent);
    map.Insert(2, after);
    ASSERT_TRUE(map.ShuffleOrder(Draws({0})));
    ASSERT_TRUE(map.Renumber(10));
    EXPECT_EQ(Keys(map), (std::vector<int32_t>{10, 14}));
    EXPECT_EQ(map.Find(10)->second, parent);
    EXPECT_EQ(map.Find(14)->second, after);
    EXPECT_EQ(Keys(*parent->Children()), (std::vector<int32_t>{10, 11, 12, 13}));
}

TEST(TextBlockMap, RenumberNeedsAnOrderAndKeepsBlocksItDoesNotName)
{
    CTextBlockMap map;
    map.Insert(1, Block(1, 0));
    EXPECT_FALSE(map.Renumber(1));
    ASSERT_TRUE(map.ShuffleOrder(Draws({0})));
    // A block added after the shuffle is not in the order: it follows the others.
    CTextBlock* late = Block(9, 0);
    map.Insert(9, late);
    ASSERT_TRUE(map.Renumber(100));
    EXPECT_EQ(Keys(map), (std::vector<int32_t>{100, 101}));
    EXPECT_EQ(map.Find(101)->second, late);
}

TEST(TextBlockMap, RollChainBlocksTheSecondBlockOfALine)
{
    CTextBlockMap map;
    const auto [first, sameLine, below] =
        InsertBlocks(map, {Rect32{0, 0, 100, 20}, Rect32{120, 5, 200, 25}, Rect32{0, 40, 100, 60}}, {0, 0, 1});
    map.BuildEntryChain(CTextBlockMap::kVertical);
    EXPECT_EQ(first->m_pPrevious, nullptr);
    EXPECT_EQ(first->m_pNext, sameLine);
    EXPECT_EQ(sameLine->m_pPrevious, first);
    EXPECT_EQ(sameLine->m_pBlocker, first);
    EXPECT_EQ(sameLine->m_pNext, below);
    // The block below overlaps neither: it keeps the last blocker.
    EXPECT_EQ(below->m_pBlocker, first);
    EXPECT_EQ(below->m_pNext, nullptr);
}

TEST(TextBlockMap, CrawlChainOrderFollowsTheLeftFirstFlag)
{
    CTextBlockMap map;
    const auto [left, overlapping, right] =
        InsertBlocks(map, {Rect32{0, 0, 50, 20}, Rect32{40, 30, 90, 50}, Rect32{200, 0, 250, 20}});
    // Default: by right edge descending (the text enters from the right).
    map.BuildEntryChain(CTextBlockMap::kHorizontal);
    EXPECT_EQ(right->m_pNext, overlapping);
    EXPECT_EQ(overlapping->m_pNext, left);
    EXPECT_EQ(left->m_pBlocker, overlapping);
    map.SetLeftFirst(true);
    map.BuildEntryChain(CTextBlockMap::kHorizontal);
    EXPECT_EQ(left->m_pPrevious, nullptr);
    EXPECT_EQ(left->m_pNext, overlapping);
    EXPECT_EQ(overlapping->m_pBlocker, left);
    EXPECT_EQ(right->m_pPrevious, overlapping);
}

TEST(TextBlockMap, BlockerChainsAcrossAGap)
{
    // Direction 2: a, b on one line; c overlaps b's blocker a but not b.
    CTextBlockMap map;
    const auto [a, b, c] = InsertBlocks(map, {Rect32{0, 0, 10, 30}, Rect32{20, 2, 30, 10}, Rect32{40, 20, 50, 40}});
    map.BuildEntryChain(CTextBlockMap::kVertical);
    EXPECT_EQ(b->m_pBlocker, a);
    EXPECT_EQ(c->m_pBlocker, a);
}

TEST(TextBlockMap, FindAtFollowsBlockers)
{
    CTextBlockMap map;
    const auto [a, b, c] = InsertBlocks(map, {Rect32{0, 0, 10, 10}, Rect32{20, 0, 30, 10}, Rect32{40, 0, 50, 10}});
    c->m_pBlocker = b;
    b->m_pBlocker = a;
    EXPECT_EQ(map.FindAt(1, 3, {0, 0, 5, 5}), a);
    EXPECT_EQ(map.FindAt(1, 3, {0, 0, 25, 5}), a);     // the last one on the way
    EXPECT_EQ(map.FindAt(2, 3, {22, 0, 25, 5}), b);
    EXPECT_EQ(map.FindAt(1, 3, {100, 0, 105, 5}), c);  // none intersects: the first
    EXPECT_EQ(map.FindAt(1, 2, {100, 0, 105, 5}), b);  // first key >= 2
    EXPECT_EQ(map.FindAt(1, 4, {0, 0, 5, 5}), nullptr);
    for (int32_t direction : {0, 3}) {
        EXPECT_EQ(map.FindAt(direction, 1, {0, 0, 5, 5}), nullptr);
        map.BuildEntryChain(direction);
        EXPECT_EQ(c->m_pBlocker, b);   // untouched
    }
    // Links set by hand into a cycle end the walk.
    a->m_pBlocker = c;
    EXPECT_NE(map.FindAt(1, 3, {0, 0, 5, 5}), nullptr);
}

TEST(TextBlockMap, GroupStartsReachIntoChildMaps)
{
    CTextBlockMap map;
    map.Insert(1, Block(1, 1));
    map.Insert(2, Block(2, 1));
    CTextBlock* parent = Block(3, 0, {}, true);
    parent->Children()->Insert(3, Block(3, 1));   // same group as before: not a start
    parent->Children()->Insert(4, Block(4, 2));
    map.Insert(3, parent);
    map.Insert(5, Block(5, 3));
    int32_t last = -1;
    const std::unique_ptr<CTextBlockMap> starts = map.CollectGroupStarts(&last);
    ASSERT_NE(starts, nullptr);
    EXPECT_FALSE(starts->OwnsBlocks());
    EXPECT_EQ(Keys(*starts), (std::vector<int32_t>{1, 4, 5}));
    EXPECT_EQ(last, 3);
}

} // namespace
