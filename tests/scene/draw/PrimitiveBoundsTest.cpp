// Bounding boxes: emptiness, unions, a box under the modelview matrix, and
// the base bounds of a node with and without children.

#include "DrawTestSupport.h"

#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

using Box = std::array<float, 6>;
constexpr float kMax = std::numeric_limits<float>::max();

// Answers the modelview matrix it is given.
class MatrixGL : public orvia::test::RecordingGL
{
public:
    void GetFloatv(unsigned int pname, float* params) override
    {
        CGL::GetFloatv(pname, params);
        std::copy(matrix.begin(), matrix.end(), params);
    }
    std::array<float, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

class PrimitiveBounds : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
    }
    void TearDown() override
    {
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }
    MatrixGL m_gl;
};

TEST(BoundingBox, EmptinessAndUnion)
{
    struct Case
    {
        Box box;
        bool empty;
    };
    const Case cases[] = {
        {{kMax, -kMax, kMax, -kMax, kMax, -kMax}, true},
        {{0, 1, 0, 1, kMax, 1}, true},
        {{0, 1, 0, -kMax, 0, 1}, true},
        {{0, 1, 0, 1, 0, 1}, false},
        {{1, 0, 1, 0, 1, 0}, false}, // inverted but not empty by the rule
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPrimitive::IsEmptyBox(c.box.data()), c.empty);
    }
    Box box = {0, 1, 0, 1, 0, 1};
    Box empty;
    CPrimitive::MakeEmptyBox(empty.data());
    CPrimitive::UnionBox(box.data(), empty.data());
    EXPECT_EQ(box, (Box{0, 1, 0, 1, 0, 1}));
    const Box other = {-2, 0.5f, 3, 4, -1, 0};
    CPrimitive::UnionBox(box.data(), other.data());
    EXPECT_EQ(box, (Box{-2, 1, 0, 4, -1, 1}));
}

TEST_F(PrimitiveBounds, BoxUnderTheModelviewMatrix)
{
    // Mirror x, then move by (10, 20, 30).
    m_gl.matrix = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
    CPrimitive p;
    Box box = {1, 2, 3, 4, 5, 6};
    p.TransformBoundingBox(box.data());
    EXPECT_EQ(box, (Box{8, 9, 23, 24, 40, 42}));

    Box empty;
    CPrimitive::MakeEmptyBox(empty.data());
    m_gl.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Box kept = empty;
    p.TransformBoundingBox(kept.data());
    EXPECT_TRUE(CPrimitive::IsEmptyBox(kept.data()));
}

TEST_F(PrimitiveBounds, NodeBounds)
{
    CSceneGraph scene(false);
    auto* parentPrimitive = new orvia::test::TestPrimitive(0);
    auto* parent = new CNode(parentPrimitive, &scene, true);
    ASSERT_GE(scene.AddLink(parent, nullptr, -1, true), 0);
    const float stored[6] = {-1, 1, -2, 2, 0, 0};
    parentPrimitive->SetExtents(stored);
    Box box;
    CPrimitive::MakeEmptyBox(box.data());
    parentPrimitive->GetChildrenBounds(box.data(), 0);
    EXPECT_EQ(box, (Box{-1, 1, -2, 2, 0, 0}));

    auto* childPrimitive = new orvia::test::TestPrimitive(4);
    auto* child = new CNode(childPrimitive, &scene, true);
    ASSERT_GE(scene.AddLink(child, parent, -1, true), 0);
    const float childStored[6] = {0, 3, 0, 1, 0, 0};
    childPrimitive->SetExtents(childStored);
    childPrimitive->SetVisibleFlag(false);
    CPrimitive::MakeEmptyBox(box.data());
    parentPrimitive->GetChildrenBounds(box.data(), CPrimitive::kBoundsVisibleOnly);
    EXPECT_TRUE(CPrimitive::IsEmptyBox(box.data()));

    parentPrimitive->GetChildrenBounds(box.data(), 0);
    EXPECT_EQ(box, (Box{0, 3, 0, 1, 0, 0}));
}

TEST_F(PrimitiveBounds, DrawBoundingBoxNeedsAContextAndAppliesTheTransform)
{
    CSceneGraph scene(false);
    auto* primitive = new orvia::test::TestPrimitive(4);
    auto* node = new CNode(primitive, &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    const float stored[6] = {0, 1, 0, 2, 0, 0};
    primitive->SetExtents(stored);
    m_gl.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};

    // No current context: the box stays as it was.
    Box box = {5, 5, 5, 5, 5, 5};
    EXPECT_EQ(primitive->DrawBoundingBox(box.data(), CPrimitive::kBoundsParentSpace, nullptr), 0);
    EXPECT_EQ(box, (Box{5, 5, 5, 5, 5, 5}));

    int context = 0;
    ASSERT_TRUE(m_gl.MakeCurrent(&context, nullptr));
    primitive->DrawBoundingBox(box.data(), 0, nullptr);
    EXPECT_EQ(box, (Box{0, 1, 0, 2, 0, 0}));
    m_gl.ClearCalls();
    primitive->DrawBoundingBox(box.data(), CPrimitive::kBoundsParentSpace, nullptr);
    EXPECT_EQ(box, (Box{10, 11, 20, 22, 30, 30}));
    const auto calls = m_gl.Calls();
    EXPECT_EQ(orvia::test::CountOf(calls, "PushMatrix()"), orvia::test::CountOf(calls, "PopMatrix()"));
    m_gl.MakeCurrent(nullptr, nullptr);
}

// The extent of slot 29.
class ExtentPrimitive : public orvia::test::TestPrimitive
{
public:
    ExtentPrimitive() : TestPrimitive(4) {}
    void GetTwoValues(double* first, double* second) override
    {
        *first = width;
        *second = height;
    }
    double width = 0.0;
    double height = 0.0;
};

class ScreenPosition : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_primitive = new ExtentPrimitive;
        auto* node = new CNode(m_primitive, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }
    bool Project(double x[4], double y[4], double z[4])
    {
        return m_primitive->GetScreenPosition(0, 0, x, y, z, true, kIdentity, kViewport);
    }

    static constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static constexpr int32_t kViewport[4] = {0, 0, 100, 100};
    orvia::test::GeometryGL m_gl;
    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    ExtentPrimitive* m_primitive = nullptr;
};

TEST_F(ScreenPosition, CornersThroughTheOutputsViewAngle)
{
    double x[4];
    double y[4];
    double z[4];
    // Without the output's view-angle matrix there is no answer.
    EXPECT_FALSE(Project(x, y, z));
    m_output.hasViewAngle = true;
    // Extent 0 x 0: four equal points.
    ASSERT_TRUE(Project(x, y, z));
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(x[i], 50.0);
        EXPECT_DOUBLE_EQ(y[i], 50.0);
    }
    m_primitive->width = 1.0;
    m_primitive->height = 0.5;
    ASSERT_TRUE(Project(x, y, z));
    EXPECT_EQ((std::vector<double>(x, x + 4)), (std::vector<double>{25, 75, 75, 25}));
    EXPECT_EQ((std::vector<double>(y, y + 4)), (std::vector<double>{37.5, 37.5, 62.5, 62.5}));
    // The view angle moves the corners: half the width to the right.
    m_output.viewAngle[12] = 0.5;
    ASSERT_TRUE(Project(x, y, z));
    EXPECT_EQ((std::vector<double>(x, x + 4)), (std::vector<double>{50, 100, 100, 50}));
}

TEST_F(ScreenPosition, OutputRect)
{
    const CS standard(1920, 1080, 1, 1, 0, 0, 25.0f);
    const CS fallback(720, 576, 16, 15, 0, 0, 25.0f);
    CPrimitive::SetDefaultOutputRect(fallback);
    EXPECT_TRUE(m_primitive->GetOutputRect().IsEqual(fallback));
    m_output.canvasStandard = standard;
    EXPECT_TRUE(m_primitive->GetOutputRect().IsEqual(standard));
    m_output.canvasStandard.reset();
    CPrimitive::SetDefaultOutputRect(CS());
}

} // namespace
