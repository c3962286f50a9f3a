// A group's extents measured from its children on a real context: each
// child's box under its own placement, hidden children skipped when asked,
// nested groups measured first, nothing without children or a context.

#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/SceneTestSupport.h"

#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>

namespace {

using Box = std::array<float, 6>;
constexpr float kChildBoundsTestMax = std::numeric_limits<float>::max();
constexpr uint32_t kChildBoundsTestVisibleOnly = 0x20;
constexpr uint32_t kChildBoundsTestNested = 0x200;
constexpr uint32_t kChildBoundsTestNestedAsIs = 0x300;
const float kChildBoundsTestCube[6] = {-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f};

class PrimitiveChildBounds : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    PrimitiveChildBounds() : HostGLSurfaceTest(64, 64) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready()) {
            return;
        }
        m_scene = std::make_unique<CSceneGraph>(false);
        m_group = AddNode(nullptr, 0.0);
    }
    void TearDown() override
    {
        if (m_scene) {
            m_scene->Clear(CSceneGraph::kClearAll);
            m_scene.reset();
        }
        HostGLSurfaceTest::TearDown();
    }
    // A node under `parent` placed at x, its extents a unit cube.
    CNode* AddNode(CNode* parent, double x)
    {
        auto* primitive = new orvia::test::TestPrimitive(0);
        primitive->SetMask(2);
        primitive->SetExtents(kChildBoundsTestCube);
        auto* node = new CNode(primitive, m_scene.get(), true);
        EXPECT_GE(m_scene->AddLink(node, parent, -1, true), 0);
        node->SetKeyFrame(orvia::attr::XPosition, node->GetStartFrame(), x, -1, 1, nullptr, false);
        node->SetKeyFrame(orvia::attr::YPosition, node->GetStartFrame(), 0.0, -1, 1, nullptr, false);
        node->SetKeyFrame(orvia::attr::ZPosition, node->GetStartFrame(), 0.0, -1, 1, nullptr, false);
        return node;
    }
    Box Extents(CNode* node) const { return node->GetPrimitive()->GetExtents(); }

    std::unique_ptr<CSceneGraph> m_scene;
    CNode* m_group = nullptr;
};

TEST_F(PrimitiveChildBounds, TwoCubesSpanBothAndAHiddenOneIsSkipped)
{
    if (!Ready()) {
        return;
    }
    CPrimitive* group = m_group->GetPrimitive();
    EXPECT_FALSE(group->ComputeChildBounds(0)) << "no children";

    AddNode(m_group, -2.0);
    CNode* right = AddNode(m_group, 4.0);
    ASSERT_TRUE(group->ComputeChildBounds(0));
    const Box both = Extents(m_group);
    EXPECT_FLOAT_EQ(both[0], -2.5f);
    EXPECT_FLOAT_EQ(both[1], 4.5f);
    EXPECT_FLOAT_EQ(both[2], -0.5f);
    EXPECT_FLOAT_EQ(both[3], 0.5f);

    right->GetPrimitive()->SetVisibleFlag(false);
    ASSERT_TRUE(group->ComputeChildBounds(kChildBoundsTestVisibleOnly));
    EXPECT_FLOAT_EQ(Extents(m_group)[0], -2.5f);
    EXPECT_FLOAT_EQ(Extents(m_group)[1], -1.5f);
}

TEST_F(PrimitiveChildBounds, AllChildrenHiddenLeavesTheEmptyBox)
{
    if (!Ready()) {
        return;
    }
    AddNode(m_group, 1.0)->GetPrimitive()->SetVisibleFlag(false);
    EXPECT_FALSE(m_group->GetPrimitive()->ComputeChildBounds(kChildBoundsTestVisibleOnly));
    EXPECT_EQ(Extents(m_group), (Box{kChildBoundsTestMax, -kChildBoundsTestMax, kChildBoundsTestMax,
                                     -kChildBoundsTestMax, kChildBoundsTestMax, -kChildBoundsTestMax}));
}

TEST_F(PrimitiveChildBounds, NestedGroupsAreMeasuredFirst)
{
    if (!Ready()) {
        return;
    }
    // The inner group sits at x = 10; its child at x = 1 inside it.
    CNode* inner = AddNode(m_group, 10.0);
    AddNode(inner, 1.0);
    ASSERT_TRUE(m_group->GetPrimitive()->ComputeChildBounds(kChildBoundsTestNested));
    EXPECT_FLOAT_EQ(Extents(inner)[0], 0.5f);
    EXPECT_FLOAT_EQ(Extents(m_group)[0], 10.5f);
    EXPECT_FLOAT_EQ(Extents(m_group)[1], 11.5f);

    // Under 0x100 the inner group's box is taken as it is.
    ASSERT_TRUE(m_group->GetPrimitive()->ComputeChildBounds(kChildBoundsTestNestedAsIs));
    EXPECT_FLOAT_EQ(Extents(m_group)[0], 0.5f);
    EXPECT_FLOAT_EQ(Extents(m_group)[1], 1.5f);
}

class PrimitiveChildBoundsWithoutContext : public orvia::test::SceneTest
{
};

TEST_F(PrimitiveChildBoundsWithoutContext, AnswersFalse)
{
    CSceneGraph scene(false);
    auto* parentPrimitive = new orvia::test::TestPrimitive(0);
    auto* parent = new CNode(parentPrimitive, &scene, true);
    ASSERT_GE(scene.AddLink(parent, nullptr, -1, true), 0);
    auto* child = new CNode(new orvia::test::TestPrimitive(0), &scene, true);
    ASSERT_GE(scene.AddLink(child, parent, -1, true), 0);
    parentPrimitive->SetExtents(kChildBoundsTestCube);
    EXPECT_FALSE(parentPrimitive->ComputeChildBounds(0));
    EXPECT_FLOAT_EQ(parentPrimitive->GetExtents()[0], -0.5f) << "extents untouched";
}

} // namespace
