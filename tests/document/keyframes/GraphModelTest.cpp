// The keyframe graph's arithmetic: default and fitted value windows (no
// keys, flat keys, a node without a transformation among keyed ones), the
// narrow-window widening, the frame window, pick names and hit choice, key
// and handle picks, the 10-pixel handle distance, key and handle drags
// (neighbours, first and last keys, locked mirrors), the axis labels and
// the "Show graph for:" ids.

#include "document/keyframes/GraphModel.h"

#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

#include "support/scene/SceneTestSupport.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace graph_model_test {

using namespace orvia::keyframes;

struct NodeRelease
{
    void operator()(CNode* node) const { node->Release(); }
};
using NodeHolder = std::unique_ptr<CNode, NodeRelease>;

NodeHolder MakeKeyedNode(const char* name, std::vector<std::pair<int32_t, double>> keys, int32_t attribute = 0,
                         bool withTransformation = true)
{
    CNode* node = withTransformation ? orvia::test::MakeNode(0, QString::fromLatin1(name))
                                     : new CNode(new orvia::test::TestPrimitive(0), nullptr, false);
    node->AddRef();
    if (withTransformation)
        node->SetEndFrame(99, false, true);
    for (const auto& [frame, value] : keys)
        EXPECT_TRUE(node->SetKeyFrame(attribute, frame, value, -1, 0, nullptr, false));
    return NodeHolder(node);
}

TEST(GraphModel, DefaultWindowsFollowTheFirstChannel)
{
    struct Case
    {
        int32_t attribute;
        ValueWindow window;
    };
    const Case cases[] = {
        {-1, {0, 100, 10}},     {0, {-2, 2, 0.1}},         {2, {-2, 2, 0.1}},      {3, {0, 360, 9}},
        {5, {0, 360, 9}},       {6, {0, 10, 0.25}},        {8, {0, 10, 0.25}},     {9, {0, 100, 10}},
        {1999, {0, 100, 10}},   {2000, {-10, 10, 0.25}},   {19999, {-10, 10, 0.25}}, {20000, {0, 100, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultValueWindow(c.attribute), c.window) << c.attribute;
}

TEST(GraphModel, NoKeysKeepTheDefaultWindow)
{
    const ValueRanges ranges = FitValueRanges(KeyExtent{}, DefaultValueWindow(0));
    EXPECT_EQ(ranges.window, (ValueWindow{-2, 2, 0.1}));
    EXPECT_EQ(ranges.verticalScale, 100);
}

TEST(GraphModel, FlatKeysWidenByTenStepsAroundTheValue)
{
    NodeHolder node = MakeKeyedNode("Flat", {{0, 5.0}, {20, 5.0}, {40, 5.0}});
    CNode* nodes[] = {node.get()};
    const uint32_t channels[] = {0};
    const KeyExtent extent = KeyValueExtent(nodes, channels);
    EXPECT_DOUBLE_EQ(extent.minimum, 5.0);
    EXPECT_DOUBLE_EQ(extent.maximum, 5.0);
    const ValueRanges ranges = FitValueRanges(extent, DefaultValueWindow(0));
    EXPECT_DOUBLE_EQ(ranges.window.minimum, 4.0);
    EXPECT_DOUBLE_EQ(ranges.window.maximum, 6.0);
    EXPECT_DOUBLE_EQ(ranges.window.step, 0.1);
}

TEST(GraphModel, SpreadKeysArePaddedByATenthOfTheSpan)
{
    NodeHolder node = MakeKeyedNode("Spread", {{0, 0.0}, {30, 10.0}});
    CNode* nodes[] = {node.get()};
    const uint32_t channels[] = {0};
    const ValueRanges ranges = FitValueRanges(KeyValueExtent(nodes, channels), DefaultValueWindow(0));
    EXPECT_DOUBLE_EQ(ranges.window.minimum, -1.0);
    EXPECT_DOUBLE_EQ(ranges.window.maximum, 11.0);
    EXPECT_DOUBLE_EQ(ranges.window.step, 1.0);
    EXPECT_EQ(ranges.verticalScale, 1);
}

// A node without a transformation used to end the search, leaving the keys
// of the nodes after it out of the window.
TEST(GraphModel, ANodeWithoutATransformationDoesNotHideLaterNodes)
{
    NodeHolder first = MakeKeyedNode("First", {{0, 1.0}, {10, 2.0}});
    NodeHolder bare = MakeKeyedNode("Bare", {}, 0, false);
    NodeHolder last = MakeKeyedNode("Last", {{0, -3.0}, {10, 7.0}});
    ASSERT_EQ(bare->GetActiveTransformation(), nullptr);
    CNode* nodes[] = {first.get(), bare.get(), last.get()};
    const uint32_t channels[] = {0};
    const KeyExtent extent = KeyValueExtent(nodes, channels);
    EXPECT_DOUBLE_EQ(extent.minimum, -3.0);
    EXPECT_DOUBLE_EQ(extent.maximum, 7.0);
}

TEST(GraphModel, OnlyTheSelectedChannelsCount)
{
    NodeHolder node = MakeKeyedNode("Two", {{0, 50.0}}, orvia::attr::XRotation);
    EXPECT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, 1.0, -1, 0, nullptr, false));
    CNode* nodes[] = {node.get()};
    const uint32_t channels[] = {orvia::attr::XPosition};
    const KeyExtent extent = KeyValueExtent(nodes, channels);
    EXPECT_DOUBLE_EQ(extent.maximum, 1.0);
}

TEST(GraphModel, NarrowWindowsWidenByOneAtEachEnd)
{
    EXPECT_EQ(WidenNarrowWindow({4.5, 5.4, 0.1}), (ValueWindow{3.5, 6.4, 0.1}));
    EXPECT_EQ(WidenNarrowWindow({-2, 2, 0.1}), (ValueWindow{-2, 2, 0.1}));
}

TEST(GraphModel, FrameWindowSpansTheNodesOrTheCurrentSecond)
{
    NodeHolder node = MakeKeyedNode("Long", {{0, 1.0}});
    node->SetEndFrame(400, false, true);
    CNode* nodes[] = {node.get()};
    EXPECT_EQ(FitFrameWindow(nodes, 90, 1000, 30, 0), (FrameWindow{0, 400}));
    // 400 frames in a 200-frame half width: the window starts at the
    // current frame's second (frame 75 is second 2 at 30 fps).
    EXPECT_EQ(FitFrameWindow(nodes, 90, 200, 30, 75), (FrameWindow{60, 260}));
}

TEST(GraphModel, PickNamesDecodeToNodeAttributeAndPart)
{
    const uint32_t name = PickName(3, 16, GraphPart::Key);
    EXPECT_EQ(name, 30000161u);
    const std::optional<DecodedPick> pick = DecodePickName(name);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->nodeIndex, 3);
    EXPECT_EQ(pick->attribute, 16);
    EXPECT_EQ(pick->part, GraphPart::Key);
    EXPECT_FALSE(DecodePickName(9999999u));
    EXPECT_FALSE(DecodePickName(PickName(1, 0, GraphPart::Curve) + 7));
}

TEST(GraphModel, KeysAndHandlesBeatCurvesAndTheGreaterNameBreaksTies)
{
    const GraphHit curveOverKey[] = {{100, 10000000}, {200, 10000001}};
    EXPECT_EQ(ChooseHit(curveOverKey), 10000001);
    const GraphHit equal[] = {{200, 20000001}, {200, 10000002}};
    EXPECT_EQ(ChooseHit(equal), 20000001);
    EXPECT_EQ(ChooseHit({}), -1);
}

TEST(GraphModel, AClickBetweenKeysPicksTheNearerAndTheEarlierOnATie)
{
    CKeyTrack track(0, QStringLiteral("XPosition"));
    KeyFrame key;
    track.SetKey(10, key);
    track.SetKey(20, key);
    EXPECT_EQ(NearestKey(track, 15.0), 10);
    EXPECT_EQ(NearestKey(track, 15.9), 10);
    EXPECT_EQ(NearestKey(track, 16.0), 20);
    EXPECT_EQ(NearestKey(track, 20.4), 20);
    EXPECT_EQ(NearestKey(track, 3.0), 10);
    EXPECT_EQ(NearestKey(track, 50.0), 20);
    EXPECT_EQ(NearestKey(CKeyTrack(0, {}), 5.0), -1);
}

TEST(GraphModel, TheNearestHandleIsPicked)
{
    CKeyTrack track(0, QStringLiteral("XPosition"));
    KeyFrame key;
    key.outHandle = {14.0, 1.0};
    key.inHandle = {6.0, 1.0};
    track.SetKey(10, key);
    EXPECT_EQ(NearestHandle(track, 13.0, 1.0).side, HandleSide::Out);
    const HandlePick in = NearestHandle(track, 7.0, 1.0);
    EXPECT_EQ(in.key, 10);
    EXPECT_EQ(in.side, HandleSide::In);
    EXPECT_EQ(NearestHandle(CKeyTrack(0, {}), 0.0, 0.0).key, -1);
}

TEST(GraphModel, HandlesKeepTenPixelsFromTheirKey)
{
    struct Case
    {
        GraphPixel handle;
        GraphPixel expected;
    };
    const GraphPixel key{100, 100};
    const Case cases[] = {
        {{103, 104}, {106, 108}},   // pushed along its direction
        {{97, 96}, {94, 92}},       // the other side
        {{100, 103}, {100, 110}},   // straight down
        {{100, 100}, {100, 110}},   // on the key: down
        {{100, 95}, {100, 90}},     // straight up
        {{120, 100}, {120, 100}},   // far enough already
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepHandleDistance(key, c.handle), c.expected) << c.handle.x << "," << c.handle.y;
}

TEST(GraphModel, KeyDragsStopShortOfNeighboursAndEndsKeepTheirFrames)
{
    // A middle key at 20 between keys at 10 and 30, in a 100-frame node.
    EXPECT_EQ(DragKeyTarget(20, 100, 10, 30, 25.7)->frame, 25);
    EXPECT_FALSE(DragKeyTarget(20, 100, 10, 30, 30.0));
    EXPECT_FALSE(DragKeyTarget(20, 100, 10, 30, 10.0));
    EXPECT_FALSE(DragKeyTarget(20, 100, 10, 30, 40.0));
    const std::optional<KeyDrag> first = DragKeyTarget(0, 100, -1, 30, 12.0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame, 0);
    EXPECT_FALSE(first->frameMayChange);
    const std::optional<KeyDrag> last = DragKeyTarget(99, 100, 30, -1, 50.0);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->frame, 99);
}

KeyFrame SplineKey(int32_t frame, double value)
{
    KeyFrame key;
    key.frame = frame;
    key.value = value;
    key.interpolation = 1;
    key.outHandle = {frame + 3.0, value};
    key.inHandle = {frame - 3.0, value};
    return key;
}

TEST(GraphModel, LockedHandlesMirrorThroughAMiddleKey)
{
    KeyFrame key = SplineKey(20, 1.0);
    key.tangentLock = 1;
    HandleDragContext context{10, 30, 1, false, false, {}};
    const KeyFrame dragged = DragHandle(key, HandleSide::In, {16.0, 3.0}, context);
    EXPECT_EQ(dragged.inHandle, (KeyPoint{16.0, 3.0}));
    EXPECT_EQ(dragged.outHandle, (KeyPoint{24.0, -1.0}));
    // The in-handle cannot go later than its key.
    const KeyFrame late = DragHandle(key, HandleSide::In, {23.0, 2.0}, context);
    EXPECT_EQ(late.inHandle, (KeyPoint{20.0, 2.0}));
    EXPECT_EQ(late.outHandle, (KeyPoint{20.0, 0.0}));
}

TEST(GraphModel, OnTheFirstKeyOnlyTheDraggedHandleMoves)
{
    KeyFrame key = SplineKey(0, 1.0);
    key.tangentLock = 1;
    HandleDragContext context{-1, 30, -1, true, false, {}};
    const KeyFrame dragged = DragHandle(key, HandleSide::Out, {40.0, 3.0}, context);
    // Short of the next key, the in-handle untouched.
    EXPECT_EQ(dragged.outHandle, (KeyPoint{30.0, 3.0}));
    EXPECT_EQ(dragged.inHandle, key.inHandle);
    // The out-handle never goes earlier than its key.
    EXPECT_EQ(DragHandle(key, HandleSide::Out, {-5.0, 2.0}, context).outHandle, (KeyPoint{0.0, 2.0}));
}

TEST(GraphModel, UnlockedInHandlesStopAtThePreviousKey)
{
    const KeyFrame key = SplineKey(20, 1.0);
    HandleDragContext context{10, 30, 1, false, false, {}};
    context.keepDistance = [](const KeyPoint&, const KeyPoint& candidate) {
        return KeyPoint{candidate.frame, candidate.value + 0.5};
    };
    const KeyFrame dragged = DragHandle(key, HandleSide::In, {2.0, 4.0}, context);
    EXPECT_EQ(dragged.inHandle, (KeyPoint{10.0, 4.5}));
    EXPECT_EQ(dragged.outHandle, key.outHandle);
}

TEST(GraphModel, AxisLabelsRunFromTheMaximumDownOnePerStep)
{
    const std::vector<AxisLabel> positions = ValueAxisLabels(-2.0, 2.0, 0.1);
    ASSERT_EQ(positions.size(), 40u);
    EXPECT_EQ(QString::asprintf("%6.2f", positions.front().label), QStringLiteral("  2.00"));
    EXPECT_EQ(QString::asprintf("%6.2f", positions.back().label), QStringLiteral(" -1.90"));
    EXPECT_EQ(ValueAxisLabels(0.0, 100.0, 10.0).size(), 11u);
    EXPECT_TRUE(ValueAxisLabels(0.0, 1.0, 0.0).empty());
    EXPECT_TRUE(ValueAxisLabels(0.0, NAN, 1.0).empty());
}

TEST(GraphModel, ShowGraphItemsCoverAttributesZeroToTwentySix)
{
    EXPECT_EQ(ShowGraphItemId(0), 2963u);
    EXPECT_EQ(ShowGraphItemId(26), 2989u);
    EXPECT_FALSE(ShowGraphItemId(27));
    EXPECT_FALSE(ShowGraphItemId(-1));
}

} // namespace graph_model_test
