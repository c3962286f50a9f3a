// The primitive transform: the GL calls issued for an animation state, in
// order, through the drawing thread's GL, with the ancestors first.

#include "support/scene/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ImportedAnimation.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;
using orvia::test::MakeNode;
using Calls = std::vector<std::string>;

// The recording GL, noting the matrix read-back as well.
class TransformGL : public orvia::test::RecordingGL
{
public:
    void GetFloatv(unsigned int pname, float* params) override
    {
        CGL::GetFloatv(pname, params);
        Call("GetFloatv", pname);
        for (int i = 0; i < 16; ++i) {
            params[i] = i % 5 == 0 ? 1.0f : 0.0f;
        }
    }
};

class PrimitiveTransform : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        m_node = MakeNode(ptype::Image2D, "Child");
        m_node->AddRef();
    }
    void TearDown() override
    {
        m_node->Release();
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }

    static CAnimationState State(std::initializer_list<std::pair<int32_t, double>> values)
    {
        CAnimationState state;
        for (const auto& [id, value] : values) {
            state.SetAttribute(id, value);
        }
        return state;
    }

    Calls Run(CPrimitive& primitive, CAnimationState* state, bool parent = false, bool scale = true,
              bool rotation = true, bool translation = true)
    {
        m_gl.ClearCalls();
        primitive.Transform(state, 0, 0, parent, scale, rotation, translation);
        return m_gl.Calls();
    }

    TransformGL m_gl;
    CNode* m_node = nullptr;
};

const std::string kStore = "GetFloatv(0xBA6)";

TEST_F(PrimitiveTransform, CallSequencesForOneState)
{
    struct Case
    {
        const char* what;
        std::initializer_list<std::pair<int32_t, double>> values;
        Calls calls;
    };
    const Case cases[] = {
        {"neutral state: nothing but the stored matrix", {}, {kStore}},
        {"position", {{attr::XPosition, 1}, {attr::YPosition, 2}, {attr::ZPosition, 3}},
         {"Translatef(1, 2, 3)", kStore}},
        {"centre without rotation or scale: no pivot", {{attr::XCenter, 1}}, {kStore}},
        {"scale", {{attr::XScale, 2}, {attr::YScale, 2}, {attr::ZScale, 2}}, {"Scalef(2, 2, 2)", kStore}},
        {"rotation about a pivot",
         {{attr::XRotation, 90}, {attr::XCenter, 1}, {attr::YCenter, 2}, {attr::ZCenter, 3}},
         {"Translatef(1, 2, 3)", "Rotatef(90, 1, 0, 0)", "Translatef(-1, -2, -3)", kStore}},
        {"everything, rotations X then Y then Z, zero angles skipped",
         {{attr::XPosition, 1}, {attr::YPosition, 2}, {attr::ZPosition, 3}, {attr::YRotation, 45},
          {attr::ZRotation, 10}, {attr::XScale, 2}, {attr::XCenter, 1}, {attr::YCenter, 1}, {attr::ZCenter, 1}},
         {"Translatef(1, 2, 3)", "Translatef(1, 1, 1)", "Rotatef(45, 0, 1, 0)", "Rotatef(10, 0, 0, 1)",
          "Scalef(2, 1, 1)", "Translatef(-1, -1, -1)", kStore}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAnimationState state = State(c.values);
        EXPECT_EQ(Run(*m_node->GetPrimitive(), &state), c.calls);
    }
}

TEST_F(PrimitiveTransform, PartsSwitchedOffByTheCallerOrThePrimitive)
{
    CAnimationState state = State({{attr::XPosition, 1}, {attr::YPosition, 1}, {attr::ZPosition, 1},
                                   {attr::ZRotation, 30}, {attr::XScale, 3}});
    CPrimitive& primitive = *m_node->GetPrimitive();
    EXPECT_EQ(Run(primitive, &state, false, false, false, true), (Calls{"Translatef(1, 1, 1)", kStore}));
    primitive.SetTransformEnables(false, true, true, true);
    EXPECT_EQ(Run(primitive, &state), (Calls{"Rotatef(30, 0, 0, 1)", "Scalef(3, 1, 1)", kStore}));
    primitive.SetStoreMatrix(false, false);
    EXPECT_EQ(Run(primitive, &state, false, true, false, false), (Calls{"Scalef(3, 1, 1)"}));
}

TEST_F(PrimitiveTransform, AbsoluteCentreEqualToThePositionNeedsNoPivot)
{
    CPrimitive& primitive = *m_node->GetPrimitive();
    primitive.SetCentreRelative(false);
    CAnimationState state = State({{attr::XPosition, 1}, {attr::YPosition, 2}, {attr::ZPosition, 3},
                                   {attr::XCenter, 1}, {attr::YCenter, 2}, {attr::ZCenter, 3}, {attr::ZRotation, 30}});
    EXPECT_EQ(Run(primitive, &state), (Calls{"Translatef(1, 2, 3)", "Rotatef(30, 0, 0, 1)", kStore}));
    // An absolute centre elsewhere pivots about its offset from the position.
    state.SetAttribute(attr::XCenter, 4);
    EXPECT_EQ(Run(primitive, &state), (Calls{"Translatef(1, 2, 3)", "Translatef(3, 0, 0)", "Rotatef(30, 0, 0, 1)",
                                             "Translatef(-3, -0, -0)", kStore}));
}

TEST_F(PrimitiveTransform, QuaternionModeRotatesByTheQuaternionOnly)
{
    CSceneGraph scene(false);
    scene.SetUseQuaternions(true);
    CNode* node = MakeNode(ptype::Image2D, "Q");
    ASSERT_GE(scene.AddLink(node, nullptr, -1, false), 0);
    CAnimationState identity = State({{attr::XRotation, 45}, {attr::QuaternionRotationW, 1}});
    EXPECT_EQ(Run(*node->GetPrimitive(), &identity), (Calls{kStore}));
    const double half = std::sqrt(0.5);
    CAnimationState quarter =
        State({{attr::XRotation, 45}, {attr::QuaternionRotationZ, half}, {attr::QuaternionRotationW, half}});
    EXPECT_EQ(Run(*node->GetPrimitive(), &quarter), (Calls{"Rotatef(90, 0, 0, 1)", kStore}));
}

TEST_F(PrimitiveTransform, AncestorsComeFirst)
{
    CNode* parent = MakeNode(ptype::Group, "Parent");
    parent->AddRef();
    ASSERT_TRUE(parent->GetActiveTransformation()->SetKey(attr::XPosition, 0, 5.0));
    ASSERT_TRUE(parent->GetActiveTransformation()->SetKey(attr::XRotation, 0, 20.0));
    ASSERT_TRUE(parent->AddChild(m_node));
    CPrimitive& child = *m_node->GetPrimitive();
    CAnimationState state = State({{attr::YPosition, 7}});

    EXPECT_EQ(Run(child, &state, true), (Calls{"Translatef(5, 0, 0)", "Rotatef(20, 1, 0, 0)", kStore,
                                               "Translatef(0, 7, 0)", kStore}));
    // The caller's parts reach the ancestors...
    EXPECT_EQ(Run(child, &state, true, true, false, true), (Calls{"Translatef(5, 0, 0)", kStore,
                                                                  "Translatef(0, 7, 0)", kStore}));
    // ...unless the parent-parts flag is clear: then all three apply there.
    child.SetParentParts(false);
    EXPECT_EQ(Run(child, &state, true, true, false, true), (Calls{"Translatef(5, 0, 0)", "Rotatef(20, 1, 0, 0)",
                                                                  kStore, "Translatef(0, 7, 0)", kStore}));
    // Without a state only the ancestors apply.
    EXPECT_EQ(Run(child, nullptr, true), (Calls{"Translatef(5, 0, 0)", "Rotatef(20, 1, 0, 0)", kStore}));
    // A primitive whose inherit-parent enable is clear ignores them.
    child.SetTransformEnables(true, true, true, false);
    EXPECT_EQ(Run(child, &state, true), (Calls{"Translatef(0, 7, 0)", kStore}));
    parent->RemoveChild(m_node);
    parent->Release();
}

TEST_F(PrimitiveTransform, WithoutAnOwnerNodeNothingHappens)
{
    orvia::test::TestPrimitive loose(ptype::Image2D);
    CAnimationState state = State({{attr::XPosition, 1}});
    EXPECT_TRUE(Run(loose, &state).empty());
}

} // namespace

namespace {

// An imported binding whose node moves one unit along x a second, noting the
// times and forms it was asked for.
class ImportedMover : public IImportedAnimation, public IImportedNodeTransform
{
public:
    bool GetValue(int32_t, int32_t, int32_t, double&) const override { return false; }
    void DeleteKey(int32_t, int32_t) override {}
    bool GetNodeMatrix(double seconds, bool global, double matrix[16]) const override
    {
        asked.emplace_back(seconds, global);
        for (int i = 0; i < 16; ++i) {
            matrix[i] = i % 5 == 0 ? 1.0 : 0.0;
        }
        matrix[12] = seconds;
        return found;
    }
    mutable std::vector<std::pair<double, bool>> asked;
    bool found = true;
};

TEST_F(PrimitiveTransform, AnImportedAnimationPlacesThePrimitiveAtTheLatestFrameOfItsChain)
{
    CNode* parent = MakeNode(ptype::Group, "Parent");
    parent->AddRef();
    ASSERT_TRUE(parent->AddChild(m_node));
    auto binding = std::make_shared<ImportedMover>();
    m_node->GetActiveTransformation()->SetImportedAnimation(binding);
    m_node->GetActiveTransformation()->SetCurrentFrame(15);
    parent->GetActiveTransformation()->SetCurrentFrame(45);
    CPrimitive& child = *m_node->GetPrimitive();
    CAnimationState state = State({{attr::YPosition, 7}});

    EXPECT_EQ(Run(child, &state, true), (Calls{"MultMatrixd([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.5, 0, 0, 1])", kStore}))
        << "frame 45 of the parent at 30 frames a second, instead of the keys";
    ASSERT_EQ(binding->asked.size(), 1u);
    EXPECT_TRUE(binding->asked[0].second) << "with the parents: the node's transform in the imported scene";
    EXPECT_EQ(Run(child, &state, false).size(), 2u);
    EXPECT_FALSE(binding->asked[1].second);

    binding->found = false;
    EXPECT_EQ(Run(child, &state, true), Calls{}) << "a bound node that is missing moves nothing";
    child.SetStoreMatrix(false, false);
    binding->found = true;
    EXPECT_EQ(Run(child, &state, true).size(), 1u) << "the matrix is not kept";
    parent->RemoveChild(m_node);
    parent->Release();
}

} // namespace
