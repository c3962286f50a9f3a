// The render order (depth keys, coplanar push-backs, groups, event nodes)
// and the render pass over it.

#include "support/scene/RecordingGLSceneTest.h"
#include "DrawTestSupport.h"

#include "gl/GLSelect.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/TriggerMap.h"
#include "scene/node/Node.h"
#include "scene/ports/OutputMainFrameOptions.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
namespace attr = orvia::attr;

using orvia::test::FakeSceneOutput;

// Notes the order in which primitives draw.
class OrderedPrimitive : public orvia::test::TestPrimitive
{
public:
    OrderedPrimitive(int32_t typeId, std::vector<OrderedPrimitive*>* drawn) : TestPrimitive(typeId), m_drawn(drawn) {}
    void Draw(CAnimationState*, const int32_t*, int32_t) override { m_drawn->push_back(this); }

private:
    std::vector<OrderedPrimitive*>* m_drawn;
};

class RenderOrder : public orvia::test::RecordingGLSceneTest<>
{
protected:
    void SetUp() override
    {
        RecordingGLSceneTest::SetUp();
        orvia::test::OrderByDepthAlone(m_scene); // unless a test asks
        m_scene.SetOrderFlag(2, true);  // positive push-back
    }

    OrderedPrimitive* Add(double z, int32_t typeId = ptype::Image2D, CNode* parent = nullptr)
    {
        auto* primitive = new OrderedPrimitive(typeId, &m_drawn);
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetName(QStringLiteral("N%1").arg(++m_count));
        EXPECT_GE(m_scene.AddLink(node, parent, -1, true), 0);
        // Event primitives take no position keys.
        const bool keyed = node->SetKeyFrame(attr::ZPosition, 0, z, 0, 0, nullptr, false);
        EXPECT_EQ(keyed, typeId != ptype::Events);
        return primitive;
    }

    std::vector<CPrimitive*> Ordered(const CSceneGraph::ZMap& zmap)
    {
        std::vector<CPrimitive*> primitives;
        for (const auto& [depth, node] : zmap) {
            primitives.push_back(node->GetPrimitive());
        }
        return primitives;
    }

    CSceneGraph m_scene{false};
    std::vector<OrderedPrimitive*> m_drawn;
    int m_count = 0;
};

TEST_F(RenderOrder, DepthOrderAndEqualKeysInWalkOrder)
{
    OrderedPrimitive* back = Add(-1.0);
    OrderedPrimitive* front = Add(3.0);
    OrderedPrimitive* first = Add(0.0);
    OrderedPrimitive* second = Add(0.0);
    CSceneGraph::ZMap zmap;
    EXPECT_TRUE(m_scene.BuildRenderOrder(-1, zmap, 0, 0));
    EXPECT_EQ(Ordered(zmap), (std::vector<CPrimitive*>{back, first, second, front}));
}

TEST_F(RenderOrder, CoplanarPushBacks)
{
    OrderedPrimitive* a = Add(5.0);
    OrderedPrimitive* b = Add(5.0);
    OrderedPrimitive* c = Add(5.0);
    OrderedPrimitive* lone = Add(1.0);
    CSceneGraph::ZMap zmap;
    m_scene.BuildRenderOrder(-1, zmap, 0, 0);
    EXPECT_FLOAT_EQ(c->GetPushBack(), 0.03f);
    EXPECT_FLOAT_EQ(b->GetPushBack(), 0.02f);
    EXPECT_FLOAT_EQ(a->GetPushBack(), 0.01f);
    EXPECT_FLOAT_EQ(lone->GetPushBack(), 0.01f);

    m_scene.SetOrderFlag(2, false);
    m_scene.BuildRenderOrder(-1, zmap, 0, 0);
    EXPECT_FLOAT_EQ(lone->GetPushBack(), -0.01f);
}

TEST_F(RenderOrder, EventNodesComeFirst)
{
    Add(-50.0);
    OrderedPrimitive* event = Add(10.0, ptype::Events);
    CSceneGraph::ZMap zmap;
    m_scene.BuildRenderOrder(-1, zmap, 0, 0);
    ASSERT_FALSE(zmap.empty());
    EXPECT_EQ(zmap.begin()->second->GetPrimitive(), event);
    EXPECT_EQ(zmap.begin()->first, -std::numeric_limits<double>::max());
}

TEST_F(RenderOrder, GroupsAreWalkedThroughTheirRoots)
{
    m_scene.SetOrderFlag(0, true);
    m_scene.SetOrderFlag(1, false);
    OrderedPrimitive* parent = Add(0.0, ptype::Group);
    OrderedPrimitive* child = Add(2.0, ptype::Image2D, parent->GetOwnerNode());
    OrderedPrimitive* other = Add(1.0);
    CSceneGraph::ZMap zmap;
    m_scene.BuildRenderOrder(-1, zmap, 0, 0);
    EXPECT_EQ(Ordered(zmap), (std::vector<CPrimitive*>{parent, other, child}));
}

TEST_F(RenderOrder, CategoryMaskSelectsNodes)
{
    Add(0.0);
    CSceneGraph::ZMap zmap;
    m_scene.BuildRenderOrder(ptype::kMaskCamera, zmap, 0, 0);
    EXPECT_TRUE(zmap.empty());
}

TEST_F(RenderOrder, RenderPassDrawsInOrder)
{
    FakeSceneOutput output;
    EXPECT_FALSE(m_scene.Render(-1, 0, 0, 0, false)); // no frame buffer
    m_scene.SetDefaultFrameBuffer(&output);
    EXPECT_TRUE(m_scene.Render(-1, 0, 0, 0, false)); // no nodes

    OrderedPrimitive* far = Add(-3.0);
    OrderedPrimitive* near = Add(2.0);
    OrderedPrimitive* hidden = Add(0.0);
    hidden->SetVisibleFlag(false);
    // A scene that does not run reports its nodes as still moving.
    EXPECT_FALSE(m_scene.Render(-1, 0, 0, 0, false));
    EXPECT_EQ(m_drawn, (std::vector<OrderedPrimitive*>{far, near}));
    EXPECT_EQ(m_scene.GetNotDrawnCount(), 1);
    EXPECT_EQ(m_scene.GetLastDrawnNodeName(), near->GetOwnerNode()->GetNodeName());

    // The current frame of every node (frame and field -1).
    m_drawn.clear();
    m_scene.Render(-1, -1, -1, 0, false);
    EXPECT_EQ(m_drawn, (std::vector<OrderedPrimitive*>{far, near}));

    orvia::test::LogCapture log;
    EXPECT_TRUE(m_scene.Render(0, 0, 0, 0, false));
    EXPECT_EQ(log.Count("RenderOrder", "No nodes in zmap"), 1u);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(RenderOrder, EventsOnlyAndTriggers)
{
    FakeSceneOutput output;
    orvia::test::OverlayManager manager;
    orvia::test::SetAnimating(m_scene, manager, true);
    m_scene.SetDefaultFrameBuffer(&output);
    Add(0.0);
    OrderedPrimitive* event = Add(1.0, ptype::Events);
    EXPECT_FALSE(m_scene.Render(-1, 0, 0, 0, true));
    EXPECT_EQ(m_drawn, (std::vector<OrderedPrimitive*>{event}));
    EXPECT_EQ(m_scene.GetStartTriggers().NodesAt(0), (std::vector<CNode*>{event->GetOwnerNode()}));

    m_scene.ClearTriggers();
    m_scene.Render(-1, 0, 0, 1, true); // no bookkeeping: nothing recorded
    EXPECT_EQ(m_scene.GetStartTriggers().Count(), 0u);
    orvia::test::SetAnimating(m_scene, manager, false);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

// The render order with roles, cameras, masks and the rendering mode; the
// nodes are NotingPrimitives so that every role can be placed.
class RenderOrderRoles : public orvia::test::RecordingGLSceneTest<orvia::test::GeometryGL>
{
protected:
    void SetUp() override
    {
        RecordingGLSceneTest::SetUp();
        orvia::test::OrderByDepthAlone(m_scene);
    }

    template <typename P>
    P* Place(P* primitive, double z, CNode* parent = nullptr, const QString& name = {})
    {
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetName(name.isEmpty() ? QStringLiteral("N%1").arg(++m_count) : name);
        EXPECT_GE(m_scene.AddLink(node, parent, -1, true), 0);
        node->SetKeyFrame(attr::ZPosition, 0, z, 0, 0, nullptr, false);
        return primitive;
    }
    orvia::test::NotingPrimitive* Image(double z, CNode* parent = nullptr)
    {
        return Place(new orvia::test::NotingPrimitive(ptype::Image2D, &m_log, "image"), z, parent);
    }
    orvia::test::NotingPrimitive* Character(double z, CNode* parent)
    {
        return Place(new orvia::test::NotingPrimitive(ptype::Character3D, &m_log, "char"), z, parent);
    }
    std::vector<CPrimitive*> Ordered(const CSceneGraph::ZMap& zmap)
    {
        std::vector<CPrimitive*> primitives;
        for (const auto& [depth, node] : zmap) {
            primitives.push_back(node->GetPrimitive());
        }
        return primitives;
    }
    std::vector<double> Keys(const CSceneGraph::ZMap& zmap)
    {
        std::vector<double> keys;
        for (const auto& [depth, node] : zmap) {
            keys.push_back(depth);
        }
        return keys;
    }

    orvia::test::EventLog m_log;
    CSceneGraph m_scene{false};
    int m_count = 0;
};

TEST_F(RenderOrderRoles, TemplateIsPlacedBeforeItsFirstCharacter)
{
    // The template's own depth (5) lies behind its characters: it moves to
    // midway between the entry before its first character and that character.
    orvia::test::NotingPrimitive* image = Image(0.0);
    auto* tmpl = Place(new orvia::test::TemplatePrimitive(&m_log, "template"), 5.0);
    orvia::test::NotingPrimitive* first = Character(1.0, tmpl->GetOwnerNode());
    orvia::test::NotingPrimitive* second = Character(3.0, tmpl->GetOwnerNode());
    CSceneGraph::ZMap zmap;
    ASSERT_TRUE(m_scene.BuildRenderOrder(-1, zmap, 0, 0));
    EXPECT_EQ(Ordered(zmap), (std::vector<CPrimitive*>{image, tmpl, first, second}));
    EXPECT_EQ(Keys(zmap), (std::vector<double>{0.0, 0.5, 1.0, 3.0}));
}

TEST_F(RenderOrderRoles, TemplatePlacementCases)
{
    struct Case
    {
        const char* name;
        double templateZ;
        bool separately;
        bool onePiece;
        std::vector<double> keys; // the template's key first, then its characters'
    };
    const double gap = 0.0010000000474974513;
    const Case cases[] = {
        // Its first character is the first entry: just before it.
        {"first entry", 5.0, true, false, {2.0 - gap, 2.0, 4.0}},
        // Its own entry comes first: it stays at its own depth.
        {"own depth first", -1.0, true, false, {-1.0, 2.0, 4.0}},
        // Drawn as one piece, or not ordering its characters: not moved.
        {"one piece", 5.0, true, true, {5.0, 2.0, 4.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneGraph scene(false);
        scene.SetOrderFlag(0, false);
        auto* tmpl = new orvia::test::TemplatePrimitive(&m_log, "template");
        tmpl->separately = c.separately;
        tmpl->onePiece = c.onePiece;
        auto* node = new CNode(tmpl, &scene, true);
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        node->SetKeyFrame(attr::ZPosition, 0, c.templateZ, 0, 0, nullptr, false);
        std::vector<CNode*> characters;
        for (double z : {2.0, 4.0}) {
            auto* child = new CNode(new orvia::test::NotingPrimitive(ptype::Character3D, &m_log, "c"), &scene, true);
            ASSERT_GE(scene.AddLink(child, node, -1, true), 0);
            child->SetKeyFrame(attr::ZPosition, 0, z, 0, 0, nullptr, false);
            characters.push_back(child);
        }
        CSceneGraph::ZMap zmap;
        scene.BuildRenderOrder(-1, zmap, 0, 0);
        std::vector<double> keys;
        for (CNode* wanted : {node, characters[0], characters[1]}) {
            int entries = 0;
            for (const auto& [depth, entry] : zmap) {
                if (entry == wanted) {
                    keys.push_back(depth);
                    ++entries;
                }
            }
            EXPECT_EQ(entries, 1);
        }
        EXPECT_EQ(keys, c.keys);
    }
}

TEST_F(RenderOrderRoles, EyeSpaceDepthFromTheCamera)
{
    auto* camera = Place(new orvia::test::FrustumCamera, 10.0);
    (void)camera;
    orvia::test::NotingPrimitive* a = Image(0.0);
    orvia::test::NotingPrimitive* b = Image(0.0);
    // Eye-space Z of a's origin -5 (depth 15), of b's 3 (depth 7).
    m_gl.origins = {-5.0f, 3.0f};
    CSceneGraph::ZMap zmap;
    m_gl.ClearCalls();
    // Measured from the camera, the z-map is drawn from the back.
    EXPECT_FALSE(m_scene.BuildRenderOrder(ptype::kMaskVisual, zmap, true, 0, 0));
    EXPECT_EQ(Ordered(zmap), (std::vector<CPrimitive*>{b, a}));
    EXPECT_EQ(Keys(zmap), (std::vector<double>{7.0, 15.0}));
    // The saved model-view is loaded back after every node.
    const auto calls = m_gl.Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.rfind("LoadMatrixd", 0) == 0; }),
              2);
}

TEST_F(RenderOrderRoles, EyeSpaceWithoutCameraOrdersNothing)
{
    Image(0.0);
    orvia::test::LogCapture log;
    CSceneGraph::ZMap zmap;
    EXPECT_TRUE(m_scene.BuildRenderOrder(-1, zmap, true, 0, 0));
    EXPECT_TRUE(zmap.empty());
    EXPECT_EQ(log.Count("RenderOrder", "No camera state; no nodes ordered in zmap"), 1u);
    // Fast order answers the other way.
    m_scene.SetRenderingMode(1);
    EXPECT_FALSE(m_scene.BuildRenderOrder(-1, zmap, true, 0, 0));
}

TEST_F(RenderOrderRoles, FlippedCameraPutsEventsLast)
{
    auto* camera = Place(new orvia::test::FrustumCamera, 0.0);
    camera->GetOwnerNode()->SetKeyFrame(attr::YRotation, 0, 180.0, 0, 0, nullptr, false);
    Image(-3.0);
    auto* event = Place(new orvia::test::NotingPrimitive(ptype::Events, &m_log, "event"), 0.0);
    CSceneGraph::ZMap zmap;
    // Drawn from the back: the event node still comes first.
    EXPECT_FALSE(m_scene.BuildRenderOrder(ptype::kMaskVisual | ptype::kMaskTimelineControl, zmap, 0, 0));
    ASSERT_FALSE(zmap.empty());
    EXPECT_EQ(zmap.rbegin()->second->GetPrimitive(), event);
    EXPECT_EQ(zmap.rbegin()->first, std::numeric_limits<double>::max());

    // Turned through 360 degrees more it faces forward again.
    camera->GetOwnerNode()->SetKeyFrame(attr::YRotation, 0, 540.0 + 180.0, 0, 0, nullptr, false);
    EXPECT_TRUE(m_scene.BuildRenderOrder(ptype::kMaskVisual | ptype::kMaskTimelineControl, zmap, 0, 0));
    EXPECT_EQ(zmap.begin()->second->GetPrimitive(), event);
}

TEST_F(RenderOrderRoles, FastOrderAndCaptureNode)
{
    orvia::test::NotingPrimitive* back = Image(-1.0);
    orvia::test::NotingPrimitive* front = Image(1.0);
    CSceneGraph::ZMap zmap;
    for (int32_t mode : {-1, 0, 2}) {
        m_scene.SetRenderingMode(mode);
        EXPECT_TRUE(m_scene.BuildRenderOrder(-1, zmap, 0, 0)) << mode;
    }
    m_scene.SetRenderingMode(1);
    EXPECT_FALSE(m_scene.BuildRenderOrder(-1, zmap, 0, 0));

    m_scene.SetRenderingMode(0);
    m_scene.SetCaptureNode(front->GetOwnerNode());
    m_scene.BuildRenderOrder(-1, zmap, 0, 0);
    EXPECT_EQ(Ordered(zmap), (std::vector<CPrimitive*>{front}));
    m_scene.SetCaptureNode(nullptr);
    m_scene.BuildRenderOrder(-1, zmap, 0, 0);
    EXPECT_EQ(Ordered(zmap), (std::vector<CPrimitive*>{back, front}));
}

TEST_F(RenderOrderRoles, MaskSets)
{
    orvia::test::NotingPrimitive* mask = Image(0.0);
    mask->SetMaskObject(true);
    mask->SetRenderTarget(2);
    orvia::test::NotingPrimitive* masked = Image(1.0);
    masked->SetRenderTarget(2);
    struct Case
    {
        int32_t mode;
        size_t masks;
        size_t maskedNodes;
    };
    for (const Case& c : {Case{4, 1, 0}, Case{2, 1, 1}, Case{1, 0, 0}}) {
        SCOPED_TRACE(c.mode);
        m_scene.SetMaskingMode(c.mode);
        CSceneGraph::ZMap zmap;
        m_scene.BuildRenderOrder(-1, zmap, 0, 0);
        EXPECT_EQ(m_scene.GetMaskSet().size(), c.masks);
        EXPECT_EQ(m_scene.GetMaskedSet().size(), c.maskedNodes);
        if (c.masks) {
            EXPECT_EQ(m_scene.GetMaskSet().begin()->first, 2);
            EXPECT_EQ(m_scene.GetMaskSet().begin()->second, mask->GetOwnerNode());
        }
        if (c.maskedNodes) {
            EXPECT_EQ(m_scene.GetMaskedSet().begin()->second, masked->GetOwnerNode());
        }
    }
}

// Masks of one render target are filed in the order the collection walks:
// front to back while the playable flag is clear, back to front while the
// rendering mode sets it.
TEST_F(RenderOrderRoles, MaskSetsFollowThePlayableFlagsDirection)
{
    std::vector<CNode*> masks;
    for (double depth : {0.0, 1.0, 2.0}) {
        orvia::test::NotingPrimitive* mask = Image(depth);
        mask->SetMaskObject(true);
        mask->SetRenderTarget(2);
        masks.push_back(mask->GetOwnerNode());
    }
    m_scene.SetMaskingMode(4);
    const auto filed = [this] {
        CSceneGraph::ZMap zmap;
        m_scene.BuildRenderOrder(-1, zmap, 0, 0);
        std::vector<CNode*> nodes;
        for (const auto& [target, node] : m_scene.GetMaskSet())
            nodes.push_back(node);
        return nodes;
    };
    struct Case
    {
        int32_t renderingMode;
        bool flagClear;
    };
    std::vector<CNode*> forward;
    for (const Case& c : {Case{0, true}, Case{2, true}, Case{-1, true}, Case{1, false}, Case{4, false}}) {
        SCOPED_TRACE(c.renderingMode);
        m_scene.SetRenderingMode(c.renderingMode);
        EXPECT_EQ(m_scene.IsPlayableFlagClear(), c.flagClear);
        EXPECT_EQ(m_scene.UpdatePlayableFlag(false), !c.flagClear);
        const std::vector<CNode*> nodes = filed();
        ASSERT_EQ(nodes.size(), masks.size());
        if (forward.empty())
            forward = nodes;
        EXPECT_EQ(nodes, c.flagClear ? forward : std::vector<CNode*>(forward.rbegin(), forward.rend()));
    }
}

// An output whose main frame has the inverting option.
class InvertingOutput : public FakeSceneOutput, public orvia::IOutputMainFrameOptions
{
public:
    bool IsInvertingOption() const override { return inverting; }
    bool inverting = true;
};

TEST_F(RenderOrderRoles, TheMainFramesInvertingOptionTurnsTheMaskWalkAround)
{
    std::vector<CNode*> masks;
    for (double depth : {0.0, 1.0, 2.0}) {
        orvia::test::NotingPrimitive* mask = Image(depth);
        mask->SetMaskObject(true);
        mask->SetRenderTarget(2);
        masks.push_back(mask->GetOwnerNode());
    }
    m_scene.SetMaskingMode(4);
    m_scene.SetRenderingMode(0);
    const auto filed = [this] {
        CSceneGraph::ZMap zmap;
        m_scene.BuildRenderOrder(-1, zmap, 0, 0);
        std::vector<CNode*> nodes;
        for (const auto& [target, node] : m_scene.GetMaskSet())
            nodes.push_back(node);
        return nodes;
    };
    const std::vector<CNode*> forward = filed();
    ASSERT_EQ(forward.size(), masks.size());
    InvertingOutput output;
    m_scene.SetDefaultFrameBuffer(&output);
    EXPECT_FALSE(m_scene.IsPlayableFlagClear()) << "the clear flag reads as set";
    EXPECT_EQ(filed(), std::vector<CNode*>(forward.rbegin(), forward.rend()));
    output.inverting = false;
    EXPECT_TRUE(m_scene.IsPlayableFlagClear());
    EXPECT_EQ(filed(), forward);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(RenderOrderRoles, CollectOrderedNodesInDrawOrder)
{
    FakeSceneOutput output;
    m_scene.SetDefaultFrameBuffer(&output);
    orvia::test::NotingPrimitive* a = Image(-1.0);
    orvia::test::NotingPrimitive* b = Image(0.0);
    orvia::test::NotingPrimitive* c = Image(1.0);
    m_scene.Render(-1, 0, 0, 0, false);
    b->SetVisibleFlag(false);
    CSceneGraph::ZMap out;
    const auto notA = [](void* context, CNode* node) { return node->GetPrimitive() != context; };
    m_scene.CollectOrderedNodes(out, notA, a);
    EXPECT_EQ(Ordered(out), (std::vector<CPrimitive*>{c}));
    m_scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(RenderOrderRoles, PolygonOffsetPushBacks)
{
    m_scene.SetOrderFlag(4, true);
    orvia::test::NotingPrimitive* a = Image(2.0);
    orvia::test::NotingPrimitive* b = Image(2.0);
    CSceneGraph::ZMap zmap;
    m_scene.BuildRenderOrder(-1, zmap, 0, 0);
    // The last drawn stores the count, the first drawn gets the difference.
    EXPECT_TRUE(b->GetPolygonOffset());
    EXPECT_FLOAT_EQ(b->GetPushBack(), 0.0f);
    EXPECT_FLOAT_EQ(a->GetPushBack(), 1.0f);
}

TEST_F(RenderOrderRoles, CoplanarTraceLine)
{
    Image(5.0);
    Image(5.0);
    orvia::test::LogCapture log;
    CSceneGraph::SetSceneTrace(true);
    CSceneGraph::ZMap zmap;
    m_scene.BuildRenderOrder(-1, zmap, 0, 0);
    CSceneGraph::SetSceneTrace(false);
    EXPECT_EQ(log.Count("RenderOrder", "Coplanar node \"N2\" pushback = 0.020000 (z=5.000000, cnt=2)"), 1u);
    EXPECT_EQ(log.Count("RenderOrder", "Coplanar node \"N1\""), 0u);
}

} // namespace
