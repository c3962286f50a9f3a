// Bounding boxes: emptiness, unions, a box under the modelview matrix, and
// the base bounds of a node with and without children.

#include "../support/SceneTestSupport.h"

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

} // namespace
