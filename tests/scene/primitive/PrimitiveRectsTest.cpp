// Points inside a primitive's box by relative coordinates, and the window
// rectangle conversions of a primitive: measured in its scene's matrices on
// a real context (window y grows downward), none without a scene.

#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveRects.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PrimitiveRects, RelativePointsLandOnTheCentreAndTheFaces)
{
    const float box[6] = {-2.0f, 6.0f, 1.0f, 3.0f, -10.0f, 10.0f};
    const struct
    {
        float x, y, z;
        float expectedX, expectedY, expectedZ;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 2.0f, 2.0f, 0.0f},
        {-0.5f, 0.5f, 0.25f, -2.0f, 3.0f, 5.0f},
        {1.0f, -1.0f, -0.5f, 10.0f, 0.0f, -10.0f},
    };
    for (const auto& c : cases) {
        float x = c.x;
        float y = c.y;
        float z = c.z;
        orvia::PointInBox(box, &x, &y, &z);
        EXPECT_FLOAT_EQ(x, c.expectedX);
        EXPECT_FLOAT_EQ(y, c.expectedY);
        EXPECT_FLOAT_EQ(z, c.expectedZ);
    }
    float onlyY = 0.5f;
    orvia::PointInBox(box, nullptr, &onlyY, nullptr);
    EXPECT_FLOAT_EQ(onlyY, 3.0f);
}

TEST(PrimitiveRects, WithoutASceneNothingIsConverted)
{
    CPrimitive primitive;
    orvia::SceneRect rect{10.0, 20.0, 30.0, 40.0, 0.5, 0.5};
    EXPECT_FALSE(orvia::ScreenRectToWorld(primitive, &rect, false, nullptr));
    EXPECT_FALSE(orvia::WorldRectToScreen(primitive, &rect, nullptr));
    EXPECT_EQ(rect.x0, 10.0);
    EXPECT_EQ(rect.y1, 40.0);
    EXPECT_FALSE(orvia::ScreenRectToWorld(primitive, nullptr, true, nullptr));
}

constexpr int kWindowWidth = 200;
constexpr int kWindowHeight = 100;

class PrimitiveRectsInScene : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    PrimitiveRectsInScene() : HostGLSurfaceTest(kWindowWidth, kWindowHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready()) {
            return;
        }
        m_scene = std::make_unique<CSceneGraph>(false);
        m_node = orvia::test::MakeNode(orvia::ptype::Group, QStringLiteral("Box"), m_scene.get());
        ASSERT_GE(m_scene->AddLink(m_node, nullptr, -1, true), 0);
        // One window pixel per world unit, the world's y upward.
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kWindowWidth, kWindowHeight);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Ortho(0.0, kWindowWidth, 0.0, kWindowHeight, -10.0, 10.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
    }
    void TearDown() override
    {
        if (m_scene) {
            m_scene->Clear(CSceneGraph::kClearAll);
            m_scene.reset();
        }
        HostGLSurfaceTest::TearDown();
    }
    std::unique_ptr<CSceneGraph> m_scene;
    CNode* m_node = nullptr;
};

TEST_F(PrimitiveRectsInScene, WorldAndWindowRectanglesConvertBothWays)
{
    if (!Ready()) {
        return;
    }
    const CPrimitive& primitive = *m_node->GetPrimitive();
    orvia::SceneRect rect{10.0, 30.0, 20.0, 40.0, 0.0, 0.0};
    ASSERT_TRUE(orvia::WorldRectToScreen(primitive, &rect, nullptr));
    EXPECT_NEAR(rect.x0, 10.0, 1e-6);
    EXPECT_NEAR(rect.x1, 30.0, 1e-6);
    EXPECT_NEAR(rect.y0, 80.0, 1e-6) << "window y counts down from the top";
    EXPECT_NEAR(rect.y1, 60.0, 1e-6);
    EXPECT_NEAR(rect.z0, 0.5, 1e-6) << "z 0 lies mid-way between the planes";
    EXPECT_NEAR(rect.z1, 0.5, 1e-6);

    // Back to the world at the depth of the object's own z.
    ASSERT_TRUE(orvia::ScreenRectToWorld(primitive, &rect, false, nullptr));
    EXPECT_NEAR(rect.x0, 10.0, 1e-6);
    EXPECT_NEAR(rect.x1, 30.0, 1e-6);
    EXPECT_NEAR(rect.y0, 20.0, 1e-6);
    EXPECT_NEAR(rect.y1, 40.0, 1e-6);
    EXPECT_NEAR(rect.z0, 0.5, 1e-6);

    // Already in world units: only the y values turn over.
    orvia::SceneRect world{1.0, 2.0, 10.0, 25.0, 0.0, 0.0};
    ASSERT_TRUE(orvia::ScreenRectToWorld(primitive, &world, true, nullptr));
    EXPECT_EQ(world.x0, 1.0);
    EXPECT_EQ(world.y0, 90.0);
    EXPECT_EQ(world.y1, 75.0);
}

} // namespace
