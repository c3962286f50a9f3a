// The render order (depth keys, coplanar push-backs, groups, event nodes)
// and the render pass over it.

#include "../support/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "output/SceneOutput.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
namespace attr = orvia::attr;

class Output : public orvia::ISceneOutput
{
public:
    int32_t GetNumber() const override { return 1; }
    bool IsFieldOneFirst() const override { return true; }
    bool IsFieldPlay() const override { return false; }
    bool IsAnimating(const CSceneGraph&) const override { return animating; }
    void ForgetScene(CSceneGraph&) override {}
    void ClearTrackedPrimitive() override {}
    bool animating = false;
};

// Notes the order in which primitives draw.
class OrderedPrimitive : public orvia::test::TestPrimitive
{
public:
    OrderedPrimitive(int32_t typeId, std::vector<OrderedPrimitive*>* drawn) : TestPrimitive(typeId), m_drawn(drawn) {}
    void Draw(CAnimationState*, const int32_t*, int32_t) override { m_drawn->push_back(this); }

private:
    std::vector<OrderedPrimitive*>* m_drawn;
};

class RenderOrder : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_pbuffer, &m_gl);
        orvia::SetCurrentContextType(ContextTypeWin);
        m_scene.SetOrderFlag(0, false); // no group priority unless a test asks
        m_scene.SetOrderFlag(4, false); // no polygon offset
        m_scene.SetOrderFlag(2, true);  // positive push-back
    }
    void TearDown() override
    {
        orvia::SetCurrentContextType(0);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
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

    orvia::test::RecordingGL m_gl;
    orvia::test::RecordingGL m_pbuffer;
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
    Output output;
    EXPECT_FALSE(m_scene.Render(-1, 0, 0, 0, false)); // no frame buffer
    m_scene.SetDefaultFrameBuffer(&output);
    EXPECT_TRUE(m_scene.Render(-1, 0, 0, 0, false)); // no nodes

    OrderedPrimitive* far = Add(-3.0);
    OrderedPrimitive* near = Add(2.0);
    OrderedPrimitive* hidden = Add(0.0);
    hidden->SetVisibleFlag(false);
    EXPECT_TRUE(m_scene.Render(-1, 0, 0, 0, false));
    EXPECT_EQ(m_drawn, (std::vector<OrderedPrimitive*>{far, near}));
    EXPECT_EQ(m_scene.GetNotDrawnCount(), 1);
    EXPECT_EQ(m_scene.GetLastDrawnNodeName(), near->GetOwnerNode()->GetNodeName());

    // The current frame of every node (frame and field -1).
    m_drawn.clear();
    EXPECT_TRUE(m_scene.Render(-1, -1, -1, 0, false));
    EXPECT_EQ(m_drawn, (std::vector<OrderedPrimitive*>{far, near}));

    orvia::test::LogCapture log;
    EXPECT_TRUE(m_scene.Render(0, 0, 0, 0, false));
    EXPECT_EQ(log.Count("RenderOrder", "No nodes in zmap"), 1u);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(RenderOrder, EventsOnlyAndTriggers)
{
    Output output;
    output.animating = true;
    m_scene.SetDefaultFrameBuffer(&output);
    Add(0.0);
    OrderedPrimitive* event = Add(1.0, ptype::Events);
    EXPECT_FALSE(m_scene.Render(-1, 0, 0, 0, true));
    EXPECT_EQ(m_drawn, (std::vector<OrderedPrimitive*>{event}));
    EXPECT_EQ(m_scene.GetStartTriggers().NodesAt(0), (std::vector<CNode*>{event->GetOwnerNode()}));

    m_scene.ClearTriggers();
    m_scene.Render(-1, 0, 0, 1, true); // no bookkeeping: nothing recorded
    EXPECT_EQ(m_scene.GetStartTriggers().Count(), 0u);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

} // namespace
