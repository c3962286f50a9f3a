// Masks, blend modes and visibility as a viewer sees them: scenes of quads
// rendered off-screen through the host driver and compared with reference
// pictures (tests/data/scene/masked_image.png, blended_pair.png,
// hidden_layer.png). Set ORVIA_UPDATE_REFERENCES=1 to write the references
// anew; a mismatch writes the difference picture beside the build.

#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include "support/gl/HostGLSurfaceTest.h"
#include "support/ReferenceImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace attr = orvia::attr;

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kTolerance = 3;

// A unit quad of one colour, placed by its node's transform.
class ColourQuad : public orvia::test::TestPrimitive
{
public:
    ColourQuad(float r, float g, float b, float a) : TestPrimitive(orvia::ptype::Image2D), m_colour{r, g, b, a} {}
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

struct Quad
{
    float r, g, b, a;
    double x, y, z, rotation, scale;
};

class SceneMaskBlendImage : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    SceneMaskBlendImage() : HostGLSurfaceTest(kWidth, kHeight) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready()) {
            return;
        }
        m_scene = std::make_unique<CSceneGraph>(false);
        m_scene->SetOrderFlag(0, false);
        m_scene->SetDefaultFrameBuffer(&m_output);
    }
    void TearDown() override
    {
        if (m_scene) {
            m_scene->SetDefaultFrameBuffer(nullptr);
        }
        m_scene.reset();
        HostGLSurfaceTest::TearDown();
    }

    ColourQuad* Add(const Quad& q, CNode* parent = nullptr, CNode** made = nullptr)
    {
        auto* primitive = new ColourQuad(q.r, q.g, q.b, q.a);
        auto* node = new CNode(primitive, m_scene.get(), true);
        EXPECT_GE(m_scene->AddLink(node, parent, -1, true), 0);
        const std::pair<int32_t, double> keys[] = {
            {attr::XPosition, q.x}, {attr::YPosition, q.y}, {attr::ZPosition, q.z}, {attr::ZRotation, q.rotation},
            {attr::XScale, q.scale}, {attr::YScale, q.scale},
        };
        for (const auto& [id, value] : keys) {
            EXPECT_TRUE(node->SetKeyFrame(id, 0, value, 0, 0, nullptr, false));
        }
        if (made) {
            *made = node;
        }
        return primitive;
    }

    void RenderAndCompare(const std::string& name, int32_t drawn)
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
        gl->ClearStencil(0);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_scene->Render(-1, 0, 0, 0, false);
        gl->Finish();
        EXPECT_EQ(m_scene->GetDrawnCount(), drawn);
        orvia::test::ExpectSurfaceMatchesReference("scene/" + name, kTolerance);
    }

    orvia::test::FakeSceneOutput m_output;
    std::unique_ptr<CSceneGraph> m_scene;
};

TEST_F(SceneMaskBlendImage, MaskedImage)
{
    if (!Ready()) {
        return;
    }
    // Stencil masks: a diamond on layer 1 cuts the wide orange bar on the
    // same layer; the green bar on no layer and the blue one on layer 2
    // (no mask of its own there) show whole.
    m_scene->SetMaskingMode(3);
    ColourQuad* mask = Add({1.0f, 1.0f, 1.0f, 1.0f, -2.0, 0.0, -2.0, 45.0, 3.0});
    mask->SetRenderLayerBits(0x02);
    mask->SetMaskObject(true);
    ColourQuad* bar = Add({1.0f, 0.5f, 0.0f, 1.0f, -2.0, 0.0, 0.0, 0.0, 7.0});
    bar->SetRenderLayerBits(0x02);
    Add({0.0f, 0.8f, 0.2f, 1.0f, 4.5, 2.0, 0.5, 0.0, 2.0});
    ColourQuad* blue = Add({0.2f, 0.3f, 1.0f, 1.0f, 4.5, -2.0, 0.5, 0.0, 2.0});
    blue->SetRenderLayerBits(0x04);
    RenderAndCompare("masked_image", 5); // the mask draws again before the bar
}

TEST_F(SceneMaskBlendImage, BlendedPair)
{
    if (!Ready()) {
        return;
    }
    // Left pair: a yellow quad multiplied (mode 5) over a grey one; right
    // pair: a red quad added (mode 1) over a blue one, and a green one
    // subtracted in reverse (mode 4) from it.
    Add({0.7f, 0.7f, 0.7f, 1.0f, -4.0, 0.0, -1.0, 0.0, 4.0});
    Add({1.0f, 1.0f, 0.0f, 1.0f, -3.0, -1.0, 0.0, 0.0, 3.0})->SetBlendMode(5);
    Add({0.0f, 0.0f, 0.8f, 1.0f, 3.0, 0.0, -1.0, 0.0, 4.0});
    Add({0.9f, 0.1f, 0.1f, 0.8f, 4.0, 1.0, 0.0, 0.0, 3.0})->SetBlendMode(1);
    Add({0.0f, 1.0f, 0.0f, 0.5f, 2.5, -1.5, 0.5, 0.0, 2.0})->SetBlendMode(4);
    RenderAndCompare("blended_pair", 5);
}

TEST_F(SceneMaskBlendImage, HiddenLayer)
{
    if (!Ready()) {
        return;
    }
    // A group of two children with one hidden from another thread (handed
    // over, applied at the next frame); a second group whose only child is
    // hidden, so the group hides itself with it; a quad after them.
    CNode* group = nullptr;
    Add({0.4f, 0.4f, 0.4f, 1.0f, -4.0, 0.0, -2.0, 0.0, 4.0}, nullptr, &group);
    ColourQuad* shown = Add({0.0f, 0.6f, 1.0f, 1.0f, -0.3, 0.2, 0.1, 0.0, 0.4}, group);
    ColourQuad* hidden = Add({1.0f, 0.2f, 0.2f, 1.0f, 0.3, -0.2, 0.1, 0.0, 0.4}, group);
    CNode* second = nullptr;
    Add({0.8f, 0.8f, 0.0f, 1.0f, 1.5, 0.0, -2.0, 0.0, 3.0}, nullptr, &second);
    ColourQuad* only = Add({1.0f, 0.0f, 1.0f, 1.0f, 0.0, 0.0, 0.1, 0.0, 0.5}, second);
    Add({1.0f, 1.0f, 1.0f, 1.0f, 5.5, 2.5, 0.0, 0.0, 1.5});

    hidden->SetVisible(true, 1);
    hidden->SetVisible(false, 1); // the last value handed over wins
    only->SetVisible(false, 4);   // applied at once
    (void)shown;
    RenderAndCompare("hidden_layer", 3);
}

} // namespace
