// Scenes of coloured quads with transforms and transparency, rendered
// off-screen through the host driver and compared with reference pictures
// (tests/data/scene/quads.png, render_group_additive.png). Set
// ORVIA_UPDATE_REFERENCES=1 to write the references anew; a mismatch writes
// the difference picture beside the build (scene_<name>_diff.png).

#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/ImageCompare.h"
#include "platform/egl/PngFile.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"

#include "support/gl/HostGLSurfaceTest.h"
#include "support/ReferenceImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

namespace attr = orvia::attr;

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kTolerance = 3;

using orvia::test::FakeSceneOutput;

// A unit quad of one colour, placed by its node's transform.
class QuadPrimitive : public orvia::test::TestPrimitive
{
public:
    QuadPrimitive(float r, float g, float b, float a) : TestPrimitive(orvia::ptype::Image2D), m_colour{r, g, b, a} {}
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Color4f(m_colour[0], m_colour[1], m_colour[2], m_colour[3]);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(-0.5f, -0.5f, 0.0f);
        gl->Vertex3f(0.5f, -0.5f, 0.0f);
        gl->Vertex3f(0.5f, 0.5f, 0.0f);
        gl->Vertex3f(-0.5f, 0.5f, 0.0f);
        gl->End();
        return true;
    }

private:
    float m_colour[4];
};

struct QuadPlacement
{
    float r, g, b, a;
    double x, y, z, rotation, scale;
};

class SceneRenderImage : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    SceneRenderImage() : HostGLSurfaceTest(kWidth, kHeight) {}

    CNode* AddQuad(CSceneGraph& scene, const QuadPlacement& q, CNode* parent = nullptr, int32_t blendMode = 2)
    {
        auto* primitive = new QuadPrimitive(q.r, q.g, q.b, q.a);
        primitive->SetBlendMode(blendMode);
        auto* node = new CNode(primitive, &scene, true);
        EXPECT_GE(scene.AddLink(node, parent, -1, true), 0);
        const std::pair<int32_t, double> keys[] = {
            {attr::XPosition, q.x}, {attr::YPosition, q.y}, {attr::ZPosition, q.z}, {attr::ZRotation, q.rotation},
            {attr::XScale, q.scale}, {attr::YScale, q.scale},
        };
        for (const auto& [id, value] : keys) {
            EXPECT_TRUE(node->SetKeyFrame(id, 0, value, 0, 0, nullptr, false));
        }
        return node;
    }

    // Clears the frame, renders the scene and compares it with the reference.
    void RenderAndCompare(CSceneGraph& scene, const std::string& name, int32_t drawn)
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kWidth, kHeight);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Ortho(-8.0, 8.0, -4.5, 4.5, -10.0, 10.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        gl->Disable(GL_DEPTH_TEST, nullptr);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Enable(GL_BLEND, nullptr);
        gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->ClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT);
        scene.Render(-1, 0, 0, 0, false);
        gl->Finish();
        EXPECT_EQ(scene.GetDrawnCount(), drawn);

        orvia::test::ExpectSurfaceMatchesReference("scene/" + name, kTolerance);
    }
};

TEST_F(SceneRenderImage, TransformedTransparentQuads)
{
    CSceneGraph scene(false);
    scene.SetOrderFlag(0, false);
    FakeSceneOutput output;
    scene.SetDefaultFrameBuffer(&output);
    // Drawn back to front: the red square behind, a rotated translucent
    // green one, a small blue one in front.
    AddQuad(scene, {1.0f, 0.0f, 0.0f, 1.0f, -1.5, 0.0, -1.0, 0.0, 4.0});
    AddQuad(scene, {0.0f, 1.0f, 0.0f, 0.5f, 1.0, 0.5, 0.0, 30.0, 3.0});
    AddQuad(scene, {0.0f, 0.0f, 1.0f, 0.75f, 2.5, -1.5, 1.0, 0.0, 1.5});

    RenderAndCompare(scene, "quads", 3);
    scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(SceneRenderImage, GroupTransformAndAdditiveBlend)
{
    CSceneGraph scene(false);
    scene.SetOrderFlag(0, true); // group priority: the group's children follow it
    FakeSceneOutput output;
    scene.SetDefaultFrameBuffer(&output);
    // A rotated, scaled grey group quad carrying two children that move with
    // it; an additive yellow quad over the red one; a coplanar pair.
    CNode* group = AddQuad(scene, {0.5f, 0.5f, 0.5f, 1.0f, -4.0, 0.0, -2.0, 45.0, 2.0});
    AddQuad(scene, {0.0f, 0.6f, 1.0f, 1.0f, 0.6, 0.0, 0.1, 0.0, 0.4}, group);
    AddQuad(scene, {1.0f, 0.4f, 0.0f, 0.8f, -0.6, 0.0, 0.1, 0.0, 0.4}, group);
    AddQuad(scene, {0.8f, 0.0f, 0.0f, 1.0f, 3.0, 1.0, -1.0, 0.0, 3.0});
    AddQuad(scene, {0.6f, 0.6f, 0.0f, 0.7f, 4.0, 0.0, 0.0, 15.0, 2.5}, nullptr, 1);
    AddQuad(scene, {1.0f, 1.0f, 1.0f, 0.5f, 0.5, -2.5, 0.5, 0.0, 1.5});
    AddQuad(scene, {0.0f, 0.0f, 0.0f, 0.5f, 1.0, -3.0, 0.5, 0.0, 1.5});
    RenderAndCompare(scene, "render_group_additive", 7);
    scene.SetDefaultFrameBuffer(nullptr);
}

} // namespace
