// The draw wrapper: pass suppression, pick names, pbuffers, exceptions from
// a primitive's drawing, the matrix stack, and the render state in GL.

#include "support/scene/RecordingGLSceneTest.h"
#include "DrawTestSupport.h"

#include "gl/GLSelect.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using Calls = std::vector<std::string>;

// A primitive that notes its draws and can throw from them.
class DrawingPrimitive : public orvia::test::TestPrimitive
{
public:
    explicit DrawingPrimitive(int32_t typeId) : TestPrimitive(typeId) {}
    bool DrawContent(CAnimationState*, const int32_t*, int32_t) override
    {
        ++draws;
        if (throws) {
            throw std::runtime_error("broken content");
        }
        return true;
    }
    int draws = 0;
    bool throws = false;
};

using orvia::test::CountOf;

bool Has(const Calls& calls, const std::string& call)
{
    return CountOf(calls, call) != 0;
}

class PrimitiveDraw : public orvia::test::RecordingGLSceneTest<>
{
protected:
    // A node with a drawing primitive of the type, added under the id.
    DrawingPrimitive* Add(int32_t typeId, int32_t id)
    {
        auto* primitive = new DrawingPrimitive(typeId);
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetName(QStringLiteral("Node %1").arg(id));
        EXPECT_EQ(m_scene.AddLink(node, nullptr, id, true), id);
        return primitive;
    }

    Calls Draw(CPrimitive& primitive, CAnimationState* state = nullptr)
    {
        m_gl.ClearCalls();
        const int32_t frame = 12;
        primitive.Draw(state, &frame, 1);
        return m_gl.Calls();
    }

    CSceneGraph m_scene{false};
};

TEST_F(PrimitiveDraw, PassSuppressionAndShowAll)
{
    struct Case
    {
        uint32_t word;
        bool showAll;
        int draws;
        int drawn;
        int notDrawn;
        bool entered;
    };
    const Case cases[] = {
        {0x0E, false, 0, 0, 0, false}, // every step suppressed: nothing at all
        {0x0F, false, 1, 1, 0, true},  // bit 0x1 cancels the suppression
        {0x0E, true, 1, 1, 0, true},   // the scene shows everything
        {0x04, false, 0, 0, 1, true},  // entered, not drawn
        {0x0A, false, 1, 1, 0, true},  // effects suppressed, drawing not
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        DrawingPrimitive* p = Add(ptype::Image2D, id++);
        p->SetPassSuppression(c.word);
        m_scene.SetRenderOptions(c.showAll ? CSceneGraph::kShowAll : 0);
        m_scene.ResetDrawCounters();
        const Calls calls = Draw(*p);
        EXPECT_EQ(p->draws, c.draws);
        EXPECT_EQ(m_scene.GetDrawnCount(), c.drawn);
        EXPECT_EQ(m_scene.GetNotDrawnCount(), c.notDrawn);
        EXPECT_EQ(calls.empty(), !c.entered);
        EXPECT_EQ(CountOf(calls, "PushMatrix()"), CountOf(calls, "PopMatrix()"));
    }
}

TEST_F(PrimitiveDraw, PickNamesAndPbuffers)
{
    DrawingPrimitive* text = Add(ptype::TextWindow, 7);
    text->SetMask(ptype::kMaskTextWindow);
    EXPECT_TRUE(Has(Draw(*text), "PushName(0xBBF)")); // 3007
    DrawingPrimitive* image = Add(ptype::Image2D, 8);
    EXPECT_TRUE(Has(Draw(*image), "PushName(0x30D48)")); // 200008

    orvia::SetCurrentContextType(ContextTypePBuf);
    m_pbuffer.ClearCalls();
    const int32_t frame = 0;
    image->Draw(nullptr, &frame, 0);
    const Calls calls = m_pbuffer.Calls();
    EXPECT_FALSE(std::any_of(calls.begin(), calls.end(),
                             [](const std::string& call) { return call.rfind("PushName", 0) == 0; }));
    EXPECT_EQ(image->draws, 2);
}

TEST_F(PrimitiveDraw, ThrowingPrimitiveIsLoggedAndTheNextDraws)
{
    DrawingPrimitive* broken = Add(ptype::Image2D, 3);
    broken->throws = true;
    broken->SetBlendMode(1);
    DrawingPrimitive* next = Add(ptype::Image2D, 4);
    orvia::test::LogCapture log;
    const Calls calls = Draw(*broken);
    EXPECT_EQ(log.Count("Main", "Exception rendering primitive for node Node 3 at frame 12, field 1 (pbuf=0)"), 1u);
    EXPECT_EQ(CountOf(calls, "PushMatrix()"), CountOf(calls, "PopMatrix()"));
    // The blend state was put back after the failure.
    EXPECT_TRUE(Has(calls, "BlendFunc(0x302, 0x303)"));
    Draw(*next);
    EXPECT_EQ(next->draws, 1);

    broken->SetStrict(true);
    const Calls strict = Draw(*broken);
    EXPECT_EQ(log.Count("Main", "Exception rendering (strict) primitive for node Node 3"), 1u);
    EXPECT_EQ(CountOf(strict, "PushMatrix()"), CountOf(strict, "PopMatrix()"));
}

TEST_F(PrimitiveDraw, TextureMatrixIsResetExceptForMeshes)
{
    const std::string textureMatrix = "MatrixMode(0x1702)";
    EXPECT_TRUE(Has(Draw(*Add(ptype::Image2D, 1)), textureMatrix));
    EXPECT_FALSE(Has(Draw(*Add(ptype::WavefrontObject, 2)), textureMatrix));
}

TEST_F(PrimitiveDraw, BlendModes)
{
    struct Case
    {
        int32_t mode;
        bool mask;
        const char* equation;
        const char* function;
    };
    const Case cases[] = {
        {2, false, nullptr, nullptr},
        {1, true, nullptr, nullptr},
        {1, false, "BlendEquation(0x8006)", "BlendFunc(0x302, 0x1)"},
        {3, false, "BlendEquation(0x800A)", "BlendFunc(0x302, 0x1)"},
        {4, false, "BlendEquation(0x800B)", "BlendFunc(0x302, 0x1)"},
        {5, false, "BlendEquation(0x8006)", "BlendFunc(0x306, 0x0)"},
        {6, false, "BlendEquation(0x8006)", "BlendFunc(0x307, 0x0)"},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DrawingPrimitive* p = Add(ptype::Image2D, id++);
        p->SetBlendMode(c.mode);
        p->SetMaskObject(c.mask);
        const Calls calls = Draw(*p);
        const bool blends = std::any_of(calls.begin(), calls.end(),
                                        [](const std::string& call) { return call.rfind("Blend", 0) == 0; });
        EXPECT_EQ(blends, c.equation != nullptr);
        if (c.equation) {
            EXPECT_TRUE(Has(calls, c.equation));
            EXPECT_TRUE(Has(calls, c.function));
        }
    }
}

TEST_F(PrimitiveDraw, MirroredNodeFlipsTheFrontFace)
{
    DrawingPrimitive* p = Add(ptype::Image2D, 1);
    CAnimationState mirrored;
    mirrored.SetAttribute(orvia::attr::XScale, -1.0);
    mirrored.SetAttribute(orvia::attr::YScale, 1.0);
    mirrored.SetAttribute(orvia::attr::ZScale, 1.0);
    EXPECT_TRUE(Has(Draw(*p, &mirrored), "FrontFace(0x900)"));
    p->SetFixedFrontFace(1);
    EXPECT_FALSE(Has(Draw(*p, &mirrored), "FrontFace(0x900)"));
}

TEST_F(PrimitiveDraw, RenderStateIsAppliedAndRestored)
{
    DrawingPrimitive* p = Add(ptype::Image2D, 1);
    p->SetPolygonMode(0x1B01);
    p->SetCullMode(0);
    p->SetLighting(false);
    p->SetDepthWrite(false);
    p->SetSeparateSpecular(false);
    const Calls calls = Draw(*p);
    for (const char* call : {"PolygonMode(0x408, 0x1B01)", "PolygonMode(0x408, 0x1B02)", "Disable(0xB44)",
                             "Enable(0xB44)", "Disable(0xB50)", "Enable(0xB50)", "DepthMask(0)", "DepthMask(1)",
                             "LightModeli(0x81F8, 33273)", "LightModeli(0x81F8, 33274)"}) {
        EXPECT_TRUE(Has(calls, call)) << call;
    }
}

TEST_F(PrimitiveDraw, NormalDrawCallSequence)
{
    DrawingPrimitive* p = Add(ptype::Image2D, 7);
    EXPECT_EQ(Draw(*p), (Calls{
                            "MatrixMode(0x1702)", "LoadIdentity()",    // texture matrix reset
                            "MatrixMode(0x1700)", "PushMatrix()",      // model-view pushed
                            "PushName(0x30D47)", "PopName()",          // pick name 200007 around the motion path
                            "Disable(0xBC0)",                          // alpha test off after the drawing
                            "MatrixMode(0x1700)", "PopMatrix()",
                        }));
    EXPECT_EQ(p->draws, 1);

    // A strict primitive: no pick name, no alpha-test switch.
    p->SetStrict(true);
    EXPECT_EQ(Draw(*p), (Calls{"MatrixMode(0x1702)", "LoadIdentity()", "MatrixMode(0x1700)", "PushMatrix()",
                               "MatrixMode(0x1700)", "PopMatrix()"}));
    EXPECT_EQ(p->draws, 2);
}

TEST_F(PrimitiveDraw, PickNamesOfNodeSeven)
{
    DrawingPrimitive* text = Add(ptype::TextWindow, 7);
    text->SetMask(ptype::kMaskTextWindow);
    EXPECT_EQ(text->GetPickName(), 3007u);
    EXPECT_TRUE(Has(Draw(*text), "PushName(0xBBF)"));

    CSceneGraph other(false);
    auto* image = new DrawingPrimitive(ptype::Image2D);
    auto* node = new CNode(image, &other, true);
    ASSERT_EQ(other.AddLink(node, nullptr, 7, true), 7);
    EXPECT_EQ(image->GetPickName(), 200007u);
    EXPECT_TRUE(Has(Draw(*image), "PushName(0x30D47)"));
}

// Counts its motion-path draws; its effects can throw.
class EffectPrimitive : public DrawingPrimitive
{
public:
    EffectPrimitive() : DrawingPrimitive(ptype::Image2D) {}
    void DrawMotionPath(CGL*) override { ++motionPaths; }
    void PreRenderEffects(CNode*, int32_t, int32_t) override
    {
        if (effectThrows) {
            throw std::runtime_error("effect failed");
        }
    }
    int motionPaths = 0;
    bool effectThrows = false;
};

TEST_F(PrimitiveDraw, PbufferDrawsNoMotionPath)
{
    auto* p = new EffectPrimitive;
    auto* node = new CNode(p, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, 9, true), 0);
    Draw(*p);
    EXPECT_EQ(p->motionPaths, 1);
    orvia::SetCurrentContextType(ContextTypePBuf);
    const int32_t frame = 0;
    p->Draw(nullptr, &frame, 0);
    EXPECT_EQ(p->motionPaths, 1);
    EXPECT_EQ(p->draws, 2);
}

TEST_F(PrimitiveDraw, ThrowingEffectPassesOutWithTheStackBalanced)
{
    auto* p = new EffectPrimitive;
    auto* node = new CNode(p, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(node, nullptr, 9, true), 0);
    p->effectThrows = true;
    m_gl.ClearCalls();
    const int32_t frame = 0;
    EXPECT_THROW(p->Draw(nullptr, &frame, 0), std::runtime_error);
    const Calls calls = m_gl.Calls();
    EXPECT_EQ(CountOf(calls, "PushMatrix()"), 1u);
    EXPECT_EQ(CountOf(calls, "PopMatrix()"), 1u);
    EXPECT_EQ(p->draws, 0);
}

TEST_F(PrimitiveDraw, MultisampleReturnsToTheOutputsSetting)
{
    orvia::test::FakeSceneOutput output;
    m_scene.SetDefaultFrameBuffer(&output);
    DrawingPrimitive* p = Add(ptype::Image2D, 1);
    p->SetMultisampleMode(0);
    output.multisampled = false;
    Calls calls = Draw(*p);
    EXPECT_EQ(CountOf(calls, "Enable(0x809D)"), 1u);
    EXPECT_EQ(CountOf(calls, "Disable(0x809D)"), 1u);
    output.multisampled = true;
    calls = Draw(*p);
    EXPECT_EQ(CountOf(calls, "Enable(0x809D)"), 2u);
    // Mode 1 leaves multisampling alone.
    p->SetMultisampleMode(1);
    calls = Draw(*p);
    EXPECT_EQ(CountOf(calls, "Enable(0x809D)") + CountOf(calls, "Disable(0x809D)"), 0u);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

// An exclusive light in its slot.
class ExclusiveLight : public orvia::test::TestLight
{
public:
    explicit ExclusiveLight(int32_t index) : TestLight(index) {}
    bool IsExclusive() const override { return exclusive; }
    void Reenable() override { ++reenables; }
    bool exclusive = true;
    int reenables = 0;
};

TEST_F(PrimitiveDraw, SelectiveLightingSwitchesExclusiveLights)
{
    auto* light = new ExclusiveLight(1);
    auto* lightNode = new CNode(light, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(lightNode, nullptr, -1, true), 0);
    ASSERT_EQ(m_scene.GetLightNode(1), lightNode);
    DrawingPrimitive* lit = Add(ptype::Image2D, 20);
    DrawingPrimitive* unlit = Add(ptype::Image2D, 21);
    lit->GetOwnerNode()->SetLightMask(0x2);
    unlit->GetOwnerNode()->SetLightMask(0x1);

    Draw(*unlit);
    EXPECT_EQ(light->disableCalls, 0); // selective lighting off
    m_scene.SetSelectiveLighting(true);
    Draw(*lit);
    EXPECT_EQ(light->disableCalls, 0);
    Draw(*unlit);
    EXPECT_EQ(light->disableCalls, 1);
    EXPECT_EQ(light->reenables, 1);
    light->exclusive = false;
    Draw(*unlit);
    EXPECT_EQ(light->disableCalls, 1);
}

} // namespace
