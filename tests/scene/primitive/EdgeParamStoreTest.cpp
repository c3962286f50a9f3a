#include "scene/primitive/EdgeParamStore.h"

#include <gtest/gtest.h>

using namespace orvia::edgeparam;

namespace {

// The set read at `frame` with the flags of one parameter changed.
EdgeKeyParamSet SetWithFlag(CEdgeParamStore& store, int32_t frame, int32_t parameter, uint32_t flag)
{
    EdgeKeyParamSet set = store.GetKeyParams(0, "Default", 0);
    set.frame = frame;
    set.flags.fill(0);
    set.flags[static_cast<size_t>(parameter)] = flag;
    return set;
}

uint32_t FlagsAt(CEdgeParamStore& store, const std::string& transition, int32_t parameter, int32_t frame)
{
    const EdgeParamTrack& track = *store.GetEdge(0)->transitions->at(transition)->at(parameter);
    const auto it = track.keyFlags.find(frame);
    return it == track.keyFlags.end() ? 0xFFFFFFFFu : it->second;
}

} // namespace

TEST(EdgeParamStore, NewEdgesHoldTheDefaultTransitionWithDefaultKeys)
{
    CEdgeParamStore store;
    ASSERT_EQ(store.SetEdgeCount(3), 1);
    ASSERT_EQ(store.GetEdgeCount(), 3);
    for (int32_t e = 0; e < 3; ++e) {
        const CEdgeEntry* edge = store.GetEdge(e);
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->softness, 1);
        EXPECT_EQ(edge->mode, 2);
        ASSERT_EQ(edge->transitions->size(), 1u);
        const EdgeParamMap& params = *edge->transitions->at("Default");
        ASSERT_EQ(params.size(), 25u);
        for (const auto& [p, track] : params) {
            EXPECT_EQ(track->keys.GetName(), GetEdgeParamName(p));
            ASSERT_EQ(track->keys.GetKeyCount(), 1u);
            EXPECT_EQ(track->keys.FindKey(0)->value, GetEdgeParamDefault(p)) << p;
            EXPECT_EQ(track->keyFlags.at(0), kFlagDefault);
        }
    }
    EXPECT_EQ(GetEdgeParamDefault(kEnabled), 1.0);
    EXPECT_EQ(GetEdgeParamDefault(kStdDev), 5.0);
    EXPECT_EQ(GetEdgeParamName(kEnabled), QStringLiteral("ThreeDEdgeAttribute_Enabled"));
    EXPECT_EQ(store.GetEdge(3), nullptr);
    EXPECT_EQ(store.GetEdge(-1), nullptr);
}

TEST(EdgeParamStore, EdgeCountKeepsTheEdgesThatStay)
{
    CEdgeParamStore store;
    store.SetEdgeCount(2);
    EdgeKeyParamSet set = SetWithFlag(store, 5, 0, kFlagValue);
    ASSERT_EQ(store.SetKeyParams(0, "Default", set), 1);
    const CEdgeEntry* first = store.GetEdge(0);

    EXPECT_EQ(store.SetEdgeCount(2), 1);
    EXPECT_EQ(store.SetEdgeCount(4), 1);
    EXPECT_EQ(store.GetEdge(0), first);
    EXPECT_NE(first->transitions->at("Default")->at(0)->keys.FindKey(5), nullptr);
    EXPECT_EQ(store.SetEdgeCount(1), 1);
    EXPECT_EQ(store.GetEdgeCount(), 1);
    EXPECT_EQ(store.GetEdge(0), first);
    EXPECT_EQ(store.SetEdgeCount(0), 1);
    EXPECT_EQ(store.GetEdgeCount(), 0);
    EXPECT_EQ(store.GetEdge(0), nullptr);
}

TEST(EdgeParamStore, NegativeEdgeCountIsRefusedAndChangesNothing)
{
    CEdgeParamStore store;
    store.SetEdgeCount(2);
    const CEdgeEntry* first = store.GetEdge(0);
    EXPECT_EQ(store.SetEdgeCount(-1), 0);
    EXPECT_EQ(store.GetEdgeCount(), 2);
    EXPECT_EQ(store.GetEdge(0), first);
}

TEST(EdgeParamStore, ReadBetweenKeysCopiesTheEarlierKeyWithTheValueAtTheFrame)
{
    CEdgeParamStore store;
    store.SetEdgeCount(1);
    EdgeKeyParamSet set = store.GetKeyParams(0, "Default", 0);
    set.frame = 20;
    for (KeyFrame& key : set.keys) {
        key.value = 10.0;
        key.interpolation = 0; // linear
    }
    ASSERT_EQ(store.SetKeyParams(0, "Default", set), 1);
    for (int32_t p = 0; p < kCount; ++p) {
        store.GetEdge(0)->transitions->at("Default")->at(p)->keys.FindKey(0)->interpolation = 0;
    }

    const EdgeKeyParamSet read = store.GetKeyParams(0, "Default", 10);
    EXPECT_EQ(read.frame, 10);
    for (int32_t p = 0; p < kCount; ++p) {
        const KeyFrame& key = read.keys[static_cast<size_t>(p)];
        EXPECT_EQ(key.frame, 0) << p;
        EXPECT_DOUBLE_EQ(key.value, (GetEdgeParamDefault(p) + 10.0) / 2.0) << p;
        EXPECT_EQ(read.flags[static_cast<size_t>(p)], 0u);
        EXPECT_EQ(store.GetEdge(0)->transitions->at("Default")->at(p)->keys.GetKeyCount(), 2u);
    }
}

TEST(EdgeParamStore, ReadOfAMissingTransitionMakesItWithDefaultKeysAtTheFrame)
{
    CEdgeParamStore store;
    store.SetEdgeCount(1);
    const EdgeKeyParamSet read = store.GetKeyParams(0, "Update In", 7);
    EXPECT_EQ(read.frame, 7);
    const EdgeParamMap& params = *store.GetEdge(0)->transitions->at("Update In");
    ASSERT_EQ(params.size(), 25u);
    for (const auto& [p, track] : params) {
        EXPECT_TRUE(track->keys.GetName().isEmpty());
        ASSERT_NE(track->keys.FindKey(7), nullptr);
        EXPECT_EQ(track->keys.FindKey(7)->value, GetEdgeParamDefault(p));
    }
}

TEST(EdgeParamStore, FlagsAccumulatePerKey)
{
    CEdgeParamStore store;
    store.SetEdgeCount(1);
    EdgeKeyParamSet first = SetWithFlag(store, 30, kStrength, kFlagValue);
    ASSERT_EQ(store.SetKeyParams(0, "Default", first), 1);
    EXPECT_EQ(FlagsAt(store, "Default", kStrength, 30), kFlagValue | kFlagCreated);
    EXPECT_EQ(FlagsAt(store, "Default", kStdDev, 30), 0u);
    for (const KeyFrame& key : first.keys) {
        EXPECT_EQ(key.frame, 30); // the caller's set is given the frame
    }

    EdgeKeyParamSet second = SetWithFlag(store, 30, kStrength, kFlagInterpolation);
    ASSERT_EQ(store.SetKeyParams(0, "Default", second), 1);
    EXPECT_EQ(FlagsAt(store, "Default", kStrength, 30), kFlagValue | kFlagCreated | kFlagInterpolation);
    // The default key keeps its own flag.
    EdgeKeyParamSet atZero = SetWithFlag(store, 0, kStrength, kFlagValue);
    ASSERT_EQ(store.SetKeyParams(0, "Default", atZero), 1);
    EXPECT_EQ(FlagsAt(store, "Default", kStrength, 0), kFlagDefault | kFlagValue);
}

TEST(EdgeParamStore, ClearingByNameIgnoresCaseWritingDoesNot)
{
    CEdgeParamStore store;
    store.SetEdgeCount(1);
    EdgeKeyParamSet set = SetWithFlag(store, 3, 0, kFlagValue);
    ASSERT_EQ(store.SetKeyParams(0, "default", set), 1);
    EXPECT_EQ(store.GetEdge(0)->transitions->size(), 2u);

    store.ClearKeyParamTransition(0, "DEFAULT");
    EXPECT_TRUE(store.GetEdge(0)->transitions->empty());
}

TEST(EdgeParamStore, RefusedCallsChangeNothing)
{
    struct Case
    {
        const char* what;
        int32_t edge;
        int32_t frame;
    };
    const Case cases[] = {
        {"negative edge", -1, 0},
        {"edge past the end", 2, 0},
        {"negative frame", 0, -1},
    };
    for (const Case& c : cases) {
        CEdgeParamStore store;
        store.SetEdgeCount(2);
        EdgeKeyParamSet set;
        set.frame = c.frame;
        EXPECT_EQ(store.SetKeyParams(c.edge, "Default", set), 0) << c.what;
        EXPECT_EQ(store.GetKeyParams(c.edge, "Other", c.frame).frame, -1) << c.what;
        EXPECT_EQ(store.GetEdge(0)->transitions->size(), 1u) << c.what;
        store.ClearKeyParamTransition(c.edge, "Default");
        store.ClearAllKeyParams(c.edge);
    }
    CEdgeParamStore empty;
    EdgeKeyParamSet set;
    set.frame = 0;
    EXPECT_EQ(empty.SetKeyParams(0, "Default", set), 0);
    EXPECT_EQ(empty.GetKeyParams(0, "Default", 0).frame, -1);
}

TEST(EdgeParamStore, AnEdgeWithoutTransitionsRefusesWrites)
{
    CEdgeParamStore store;
    store.SetEdgeCount(1);
    store.ClearAllKeyParams(0);
    EXPECT_EQ(store.GetEdge(0)->transitions, nullptr);
    EdgeKeyParamSet set;
    set.frame = 0;
    EXPECT_EQ(store.SetKeyParams(0, "Default", set), 0);
    EXPECT_EQ(store.GetKeyParams(0, "Default", 0).frame, -1);
    store.GetEdge(0)->transitions = std::make_unique<EdgeTransitionMap>();
    EXPECT_EQ(store.SetKeyParams(0, "Default", set), 1);
}
