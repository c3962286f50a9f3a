// Pictures of the particle system, the edge rays and the sketch on llvmpipe
// (64 x 64), each drawn by its scene as a frame is: fire from a seeded
// generator stepped to frame 30, rays from a 3D text's glyphs away from a
// positional light, and the glyphs' feature edges as lines.

#include "EffectGLTestSupport.h"

#include "effects/particles/ParticlePresets.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/rays/EdgeRays.h"
#include "effects/rays/SketchEffect.h"
#include "effects/shadow/StencilShadowCaster.h"
#include "render/VboGeometry.h"
#include "models3d/cameras_lights/PositionalLightPrimitive.h"
#include "platform/egl/GLHeaders.h"
#include "platform/messaging/MessageQueue.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/ReferenceImage.h"
#include "support/scene/FakeSceneOutput.h"
#include "templates3d/template/Template3D.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using orvia::test::effects::EffectGLTest;

// An emitter of a given width that draws nothing of its own.
class ParticleEmitterPrimitive : public CPrimitive
{
public:
    ParticleEmitterPrimitive()
    {
        const float extents[6] = {-0.4f, 0.4f, -0.6f, 0.6f, 0.0f, 0.0f};
        SetExtents(extents);
    }
    void Render(CAnimationState*, const int32_t*, int32_t) override
    {
        ++draws;
        texturedWhenDrawn = IsTexturing();
    }
    int32_t GetCurrentField() const override { return field; }
    int32_t field = 0;
    int draws = 0;
    bool texturedWhenDrawn = true;
};

class EdgeEffectImages : public EffectGLTest
{
protected:
    void SetUp() override
    {
        EffectGLTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        scene.SetDefaultFrameBuffer(&output);
    }
    void TearDown() override
    {
        orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
        scene.Clear(CSceneGraph::kClearAll);
        scene.SetDefaultFrameBuffer(nullptr);
        EffectGLTest::TearDown();
    }
    CNode* Place(CPrimitive* primitive, double x, double y, double z)
    {
        auto* node = new CNode(primitive, &scene, true);
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, x, 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, y, 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, z, 0, 0, nullptr, false));
        return node;
    }
    void DrawFrame(int32_t frame)
    {
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.25, 0.25, -0.25, 0.25, 1.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.Render(-1, frame, 0, 0, false);
        glFinish();
    }
    C3DTemplate* Headline(CNode** node)
    {
        auto* headline = new C3DTemplate;
        *node = Place(headline, -0.35, -0.2, -3.0);
        headline->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 Hi}");
        EXPECT_GT((*node)->GetChildCount(), 0);
        return headline;
    }

    orvia::test::FakeSceneOutput output;
    CSceneGraph scene{false};
};

TEST_F(EdgeEffectImages, FireAtFrameThirty)
{
    auto* emitter = new ParticleEmitterPrimitive;
    CNode* node = Place(emitter, 0.0, 0.0, -4.0);
    const orvia::effects::ParticleSettings fire = orvia::effects::FillParticlePreset(orvia::effects::kPresetFire);
    auto made = std::make_unique<CParticleSystem>(emitter, &fire);
    CParticleSystem* particles = made.get();
    particles->SeedRandom(1);
    emitter->InsertObjectEffect(std::move(made), -1);
    node->GetActiveTransformation()->SetCurrentFrame(0);
    particles->SetKey(orvia::effects::kParticleAll);
    ASSERT_EQ(particles->GetStartFrame(), 0);
    for (int32_t frame = 0; frame <= 30; ++frame) {
        node->GetActiveTransformation()->SetCurrentFrame(frame);
        DrawFrame(frame);
    }
    EXPECT_EQ(particles->GetDrawnCount(), 500);
    orvia::test::ExpectSurfaceMatchesReference("effects/particles-fire", 3);

    // Picking: the particles of a drawn object take no part; those of an
    // object that is not drawn pick its node.
    GLuint hits[64] = {};
    glSelectBuffer(64, hits);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    DrawFrame(30);
    EXPECT_EQ(particles->GetDrawnCount(), 0);
    particles->SetDrawObjectFlag(false);
    DrawFrame(30);
    EXPECT_EQ(particles->GetDrawnCount(), 500);
    glRenderMode(GL_RENDER);
}

TEST_F(EdgeEffectImages, ANodeThatStartsLaterEmitsFromItsFirstKey)
{
    auto* emitter = new ParticleEmitterPrimitive;
    CNode* node = Place(emitter, 0.0, 0.0, -4.0);
    ASSERT_TRUE(node->SetStartFrame(50, false));
    const orvia::effects::ParticleSettings smoke = orvia::effects::FillParticlePreset(orvia::effects::kPresetSmoke);
    auto made = std::make_unique<CParticleSystem>(emitter, &smoke);
    CParticleSystem* particles = made.get();
    emitter->InsertObjectEffect(std::move(made), -1);
    node->GetActiveTransformation()->SetCurrentFrame(50);
    ASSERT_EQ(emitter->GetCurrentFrame(), 50);
    particles->SetKey(orvia::effects::kParticleAll);
    EXPECT_EQ(particles->GetStartFrame(), 50);
    DrawFrame(50);
    EXPECT_EQ(particles->GetDrawnCount(), 200);
}

TEST_F(EdgeEffectImages, WhileTheSceneRunsOffAirOnlyFrameCallsAndSecondFieldsStep)
{
    auto* emitter = new ParticleEmitterPrimitive;
    CNode* node = Place(emitter, 0.0, 0.0, -4.0);
    const orvia::effects::ParticleSettings fire = orvia::effects::FillParticlePreset(orvia::effects::kPresetFire);
    auto made = std::make_unique<CParticleSystem>(emitter, &fire);
    CParticleSystem* particles = made.get();
    emitter->InsertObjectEffect(std::move(made), -1);
    node->GetActiveTransformation()->SetCurrentFrame(0);
    particles->SetKey(orvia::effects::kParticleAll);
    DrawFrame(0);
    scene.SetPlayStateWord(0x1);
    auto stepped = [&](int32_t field) {
        emitter->field = field;
        const std::vector<CParticleSystem::Particle> before = particles->GetParticles();
        DrawFrame(0);
        return std::memcmp(before.data(), particles->GetParticles().data(),
                           before.size() * sizeof(CParticleSystem::Particle)) != 0;
    };
    struct Case
    {
        bool playing;
        bool fields;
        int32_t field;
        bool steps;
    };
    const Case cases[] = {
        {false, false, 1, false}, {false, false, 0, true}, {false, false, 2, true},
        {true, true, 1, false},   {true, false, 1, true},
    };
    for (const Case& c : cases) {
        output.playing = c.playing;
        output.usesFields = c.fields;
        EXPECT_EQ(stepped(c.field), c.steps) << c.playing << c.fields << c.field;
    }
    scene.SetPlayStateWord(0);
    output.playing = false;
    output.usesFields = false;
}

TEST_F(EdgeEffectImages, OnAThreeDTextEachGlyphDrawsItsShareWithoutDragOrForce)
{
    CNode* node = nullptr;
    C3DTemplate* headline = Headline(&node);
    ASSERT_EQ(node->GetChildCount(), 2);
    orvia::effects::ParticleSettings fire = orvia::effects::FillParticlePreset(orvia::effects::kPresetFire);
    fire.forceY = 1.0f;
    auto made = std::make_unique<CParticleSystem>(headline, &fire);
    CParticleSystem* particles = made.get();
    particles->SeedRandom(7);
    headline->InsertObjectEffect(std::move(made), -1);
    node->GetActiveTransformation()->SetCurrentFrame(0);
    particles->SetKey(orvia::effects::kParticleAll);
    for (int32_t frame = 0; frame <= 5; ++frame) {
        node->GetActiveTransformation()->SetCurrentFrame(frame);
        DrawFrame(frame);
    }
    // The last glyph drew the second half of the particles.
    EXPECT_EQ(particles->GetDrawnCount(), 250);
    EXPECT_EQ(particles->GetDrawnFirst(), 250);
    // No force reached a velocity: every one is still a birth speed.
    for (const CParticleSystem::Particle& particle : particles->GetParticles()) {
        EXPECT_LE(particle.vy, fire.speedY + 1e-4f);
    }
}

TEST_F(EdgeEffectImages, EdgeRaysFromAPositionalLight)
{
    CNode* node = nullptr;
    C3DTemplate* headline = Headline(&node);
    auto made = std::make_unique<CEdgeRays>(headline);
    CEdgeRays* rays = made.get();
    headline->InsertObjectEffect(std::move(made), -1);
    // Without a positional light a glyph gives no rays; with one it does.
    CPrimitive* glyph = node->GetNextChild(nullptr)->GetPrimitive();
    rays->SetTarget(glyph);
    orvia::VboEdges quads;
    DrawFrame(0);
    EXPECT_FALSE(rays->ComputeRays(&quads));
    auto* light = new CPositionalLightPrimitive;
    Place(light, 0.3, 0.6, -3.0);
    rays->SetTarget(glyph);
    EXPECT_TRUE(rays->ComputeRays(&quads));
    EXPECT_GT(quads.count, 0);
    EXPECT_EQ(quads.vertices.size(), static_cast<size_t>(quads.count) * 16);
    rays->SetColour(1.0f, 0.8f, 0.2f);
    rays->SetIntensity(0.6f);
    rays->SetKey(CEdgeRays::kAllGroups);
    DrawFrame(0);
    orvia::test::ExpectSurfaceMatchesReference("effects/edge-rays", 3);
}

TEST_F(EdgeEffectImages, SketchLinesOfAText)
{
    CNode* node = nullptr;
    C3DTemplate* headline = Headline(&node);
    auto made = std::make_unique<CSketchEffect>(headline);
    CSketchEffect* sketch = made.get();
    headline->InsertObjectEffect(std::move(made), -1);
    sketch->SetColour(1.0f, 0.0f, 0.0f);
    sketch->SetDetail(0.5f);
    sketch->SetKey(CSketchEffect::kAllGroups);
    DrawFrame(0);
    EXPECT_GT(sketch->GetExtractionCount(), 0);
    orvia::test::ExpectSurfaceMatchesReference("effects/sketch", 3);
}

TEST_F(EdgeEffectImages, AShadowCasterDrawsItsObjectUntexturedAndLeavesNoThreeDTextureOn)
{
    auto* emitter = new ParticleEmitterPrimitive;
    Place(emitter, 0.0, 0.0, -4.0);
    auto made = std::make_unique<CStencilShadowCaster>(emitter);
    ASSERT_TRUE(made->Initialize());
    EXPECT_TRUE(made->HasProgram());
    EXPECT_NE(made->GetNoiseTexture(), 0u);
    emitter->InsertObjectEffect(std::move(made), -1);
    glEnable(GL_TEXTURE_3D);
    DrawFrame(0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_3D));
    // The object drew without its own textures, and has them back after.
    ASSERT_GT(emitter->draws, 0);
    EXPECT_FALSE(emitter->texturedWhenDrawn);
    EXPECT_TRUE(emitter->IsTexturing());

    // A caster read from a message has no program: the object draws as it is.
    auto* loaded = new ParticleEmitterPrimitive;
    Place(loaded, 0.5, 0.0, -4.0);
    loaded->InsertObjectEffect(std::make_unique<CStencilShadowCaster>(loaded), -1);
    DrawFrame(0);
    ASSERT_GT(loaded->draws, 0);
    EXPECT_TRUE(loaded->texturedWhenDrawn);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
}

} // namespace
