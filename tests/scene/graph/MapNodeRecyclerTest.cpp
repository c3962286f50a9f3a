// The spare nodes of maps rebuilt every frame: a map emptied into the
// recycler and filled again through it keeps the entries' order and meaning
// of emplace, and takes its nodes from the spares before allocating.

#include "scene/graph/MapNodeRecycler.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using orvia::MapNodeRecycler;

template <typename Map>
std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> Entries(const Map& map)
{
    return {map.begin(), map.end()};
}

TEST(MapNodeRecycler, AMultimapRefilledFromSparesKeepsEmplaceOrder)
{
    MapNodeRecycler<std::multimap<double, int>> nodes;
    std::multimap<double, int> map;
    for (int frame = 0; frame < 3; ++frame) {
        nodes.Recycle(map);
        EXPECT_EQ(nodes.SpareCount(), frame == 0 ? 0u : 4u);
        // Equal keys stay in the order they came in.
        nodes.Emplace(map, 2.0, 1);
        nodes.Emplace(map, 1.0, 2);
        nodes.Emplace(map, 2.0, 3);
        nodes.Emplace(map, 1.0, 4);
        EXPECT_EQ(nodes.SpareCount(), 0u);
        const std::vector<std::pair<double, int>> expected{{1.0, 2}, {1.0, 4}, {2.0, 1}, {2.0, 3}};
        EXPECT_EQ(Entries(map), expected);
    }
}

TEST(MapNodeRecycler, AMapKeepsTheFirstEntryOfAKeyAndTheRefusedNodeStaysSpare)
{
    MapNodeRecycler<std::map<double, int>> nodes;
    std::map<double, int> map{{1.0, 10}, {2.0, 20}};
    nodes.Recycle(map);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(nodes.SpareCount(), 2u);
    auto first = nodes.Emplace(map, 5.0, 50);
    auto again = nodes.Emplace(map, 5.0, 51);
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->second, 50);
    EXPECT_EQ(map.size(), 1u);
    // Both spares were taken in turn; the refused one came back.
    EXPECT_EQ(nodes.SpareCount(), 1u);
    // Without spares a new node is made.
    nodes.Emplace(map, 6.0, 60);
    nodes.Emplace(map, 7.0, 70);
    EXPECT_EQ(nodes.SpareCount(), 0u);
    const std::vector<std::pair<double, int>> expected{{5.0, 50}, {6.0, 60}, {7.0, 70}};
    EXPECT_EQ(Entries(map), expected);
}

} // namespace
