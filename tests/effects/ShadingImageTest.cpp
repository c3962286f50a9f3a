// Pictures of the shading effects on llvmpipe (64 x 64): toon and metallic
// paint on a lit disc, the colour shift's tint on a grey ramp, and
// refraction over a striped background; each drawn through its primitive
// as a scene draws it.

#include "EffectGLTestSupport.h"
#include "EffectTestSupport.h"

#include "effects/colorshift/ColorShiftShader.h"
#include "effects/shading/MetallicPaint.h"
#include "effects/shading/RefractionEffect.h"
#include "effects/shading/ToonShader.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/GLHeaders.h"
#include "platform/messaging/MessageQueue.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/ReferenceImage.h"
#include "support/scene/FakeSceneOutput.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

using orvia::test::effects::EffectGLTest;

constexpr int kRings = 16;
constexpr int kSegments = 32;

// A hemisphere facing the viewer, lit by light 0 from the upper left.
class DiscPrimitive : public CPrimitive
{
public:
    void Render(CAnimationState*, const int32_t*, int32_t) override
    {
        glColor4f(0.8f, 0.1f, 0.1f, 1.0f);
        for (int ring = 0; ring < kRings; ++ring) {
            glBegin(GL_QUAD_STRIP);
            for (int segment = 0; segment <= kSegments; ++segment) {
                for (int step = 1; step >= 0; --step) {
                    const double polar = (ring + step) * (M_PI / 2.0) / kRings;
                    const double around = segment * 2.0 * M_PI / kSegments;
                    const double x = std::sin(polar) * std::cos(around);
                    const double y = std::sin(polar) * std::sin(around);
                    const double z = std::cos(polar);
                    glNormal3d(x, y, z);
                    glVertex3d(0.8 * x, 0.8 * y, 0.8 * z);
                }
            }
            glEnd();
        }
    }
};

void Stripes()
{
    for (int stripe = 0; stripe < 8; ++stripe) {
        glColor3f(stripe % 2 ? 1.0f : 0.0f, 0.3f, stripe % 2 ? 0.0f : 1.0f);
        const float x = -1.0f + stripe * 0.25f;
        glRectf(x, -1.0f, x + 0.25f, 1.0f);
    }
}

class ShadingImages : public EffectGLTest
{
protected:
    void SetUp() override
    {
        EffectGLTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -2, 2);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat light[] = {-1.0f, 1.0f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The primitive in a node of its own, with the effect attached.
    template <class Effect>
    Effect* Attach(CPrimitive* primitive)
    {
        nodes.emplace_back(new CNode(primitive, nullptr, true));
        nodes.back()->AddRef();
        auto effect = std::make_unique<Effect>(primitive);
        Effect* attached = effect.get();
        EXPECT_TRUE(effect->Initialize());
        primitive->InsertObjectEffect(std::move(effect), -1);
        return attached;
    }
    void TearDown() override
    {
        for (CNode* node : nodes) {
            node->Release();
        }
        EffectGLTest::TearDown();
    }
    static void Draw(CPrimitive& primitive)
    {
        const int32_t frame = 0;
        primitive.Draw(nullptr, &frame, 0);
        glFinish();
    }

    std::vector<CNode*> nodes;
};

TEST_F(ShadingImages, ToonBands)
{
    auto* disc = new DiscPrimitive;
    Attach<CToonShader>(disc);
    Draw(*disc);
    orvia::test::ExpectSurfaceMatchesReference("effects/toon", 2);
}

TEST_F(ShadingImages, MetallicPaint)
{
    auto* disc = new DiscPrimitive;
    Attach<CMetallicPaint>(disc);
    Draw(*disc);
    orvia::test::ExpectSurfaceMatchesReference("effects/metallic-paint", 2);
}

TEST_F(ShadingImages, RefractionOverAStripedBackground)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    Stripes();
    auto* disc = new DiscPrimitive;
    CRefractionEffect* refraction = Attach<CRefractionEffect>(disc);
    refraction->SetCorrection(0.5f);
    // The scene's passes: before the nodes (left out of the normal draw), the
    // node's own draw, after the nodes (drawn through the screen copy).
    disc->PrepareFrameEffects(0);
    Draw(*disc);
    disc->ApplyNodeEffects(disc->GetOwnerNode());
    glFinish();
    orvia::test::ExpectSurfaceMatchesReference("effects/refraction", 2);
}

TEST_F(ShadingImages, ColourShiftTintsARampTowardsTheImageColour)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    // The picture on unit 0: a grey ramp from black to white.
    GLubyte ramp[64 * 4];
    for (int x = 0; x < 64; ++x) {
        const auto level = static_cast<GLubyte>(x * 255 / 63);
        ramp[x * 4 + 0] = ramp[x * 4 + 1] = ramp[x * 4 + 2] = level;
        ramp[x * 4 + 3] = 255;
    }
    GLuint picture = 0;
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, ramp);
    glEnable(GL_TEXTURE_2D);
    auto* image = new C2DObjectPrimitive;
    image->m_fTint = {0.9f, 0.6f, 0.1f};
    nodes.emplace_back(new CNode(image, nullptr, true));
    nodes.back()->AddRef();
    auto shift = std::make_unique<CColorShiftShader>(image);
    ASSERT_TRUE(shift->Initialize());
    shift->SetSaturationBias(-60);
    CColorShiftShader* attached = shift.get();
    image->InsertObjectEffect(std::move(shift), -1);
    // The image's own hooks around a textured quad, as its draw runs them.
    attached->PreRender(0, 0);
    EXPECT_EQ(attached->GetLookupColour()[0], 0.9f);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-0.75f, -0.5f);
    glTexCoord2f(1, 0);
    glVertex2f(0.75f, -0.5f);
    glTexCoord2f(1, 1);
    glVertex2f(0.75f, 0.5f);
    glTexCoord2f(0, 1);
    glVertex2f(-0.75f, 0.5f);
    glEnd();
    attached->PostRender(0, 0);
    glFinish();
    orvia::test::ExpectSurfaceMatchesReference("effects/tint", 2);
    glDeleteTextures(1, &picture);
}

} // namespace

namespace {

std::vector<GLubyte> ReadPicture()
{
    std::vector<GLubyte> pixels(64 * 64 * 4);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// An effect its object does not take (a colour shift on a 3D object): the
// effects page's way in (created, set up, attached only when that
// succeeds) attaches nothing; one that comes with a message stays in the
// list, so that the message saves as it came, and draws nothing of its
// own: the object draws as it does without it.
TEST_F(ShadingImages, AnEffectItsObjectDoesNotTakeLeavesTheObjectAsItIs)
{
    orvia::test::effects::InstalledEffects effects;
    auto* plain = new DiscPrimitive;
    nodes.emplace_back(new CNode(plain, nullptr, true));
    nodes.back()->AddRef();
    EXPECT_EQ(plain->AddObjectEffect(orvia::effects::kColorShift), nullptr);
    EXPECT_EQ(plain->GetEffectCount(), 0);
    Draw(*plain);
    const std::vector<GLubyte> without = ReadPicture();

    auto* loaded = new DiscPrimitive;
    nodes.emplace_back(new CNode(loaded, nullptr, true));
    nodes.back()->AddRef();
    const orvia::test::effects::Bytes stored = orvia::test::effects::Store([](CArchive& ar) {
        CColorShiftShader shift(nullptr);
        shift.SetSaturationBias(-200);
        shift.Serialize(ar);
    });
    std::unique_ptr<orvia::IObjectEffect> effect(loaded->CreateObjectEffect(orvia::effects::kColorShift));
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(orvia::test::effects::Load(
                  stored, [&](CArchive& ar) { dynamic_cast<orvia::IRecordPart&>(*effect).Serialize(ar); }),
              -1);
    loaded->InsertObjectEffect(std::move(effect), -1);
    ASSERT_EQ(loaded->GetEffectCount(), 1);
    EXPECT_EQ(CColorShiftShader::SharedInstanceCount(), 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Draw(*loaded);
    EXPECT_EQ(ReadPicture(), without);
    EXPECT_TRUE(m_prompts.Records().empty());
}

// The object draws without its textures while a refraction is attached
// (made by the effects page's way in, from the installed kinds), and with
// them again once the refraction is removed.
TEST_F(ShadingImages, RefractionTurnsItsObjectsTexturesOffWhileAttached)
{
    orvia::test::effects::InstalledEffects effects;
    auto* disc = new DiscPrimitive;
    nodes.emplace_back(new CNode(disc, nullptr, true));
    nodes.back()->AddRef();
    EXPECT_TRUE(disc->IsTexturing());
    ASSERT_NE(disc->AddObjectEffect(orvia::effects::kToon), nullptr);
    EXPECT_TRUE(disc->IsTexturing());
    ASSERT_NE(disc->AddObjectEffect(orvia::effects::kRefraction), nullptr);
    EXPECT_FALSE(disc->IsTexturing());
    EXPECT_EQ(disc->RemoveEffectAt(1), 0);
    EXPECT_TRUE(disc->IsTexturing());
    EXPECT_EQ(disc->GetEffectCount(), 1);
}

// The after-the-nodes step copies the screen, except while the output
// draws the field its field order names: then the copy made for the
// frame's other field stays. The copy is seen in the screen texture's
// corner, which the object does not cover: the cleared green when copied,
// the red put there before when kept.
TEST_F(ShadingImages, RefractionKeepsTheScreenCopyForTheFieldItsOutputsOrderNames)
{
    struct Case {
        int32_t field;
        bool fieldOneFirst;
        bool copied;
    };
    const Case cases[] = {
        {0, true, true}, {1, true, false}, {2, true, true}, {0, false, true}, {1, false, true}, {2, false, false},
    };
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    orvia::test::FakeSceneOutput output;
    CSceneGraph scene{false};
    scene.SetDefaultFrameBuffer(&output);
    auto* disc = new DiscPrimitive;
    CNode* node = new CNode(disc, &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    auto refraction = std::make_unique<CRefractionEffect>(disc);
    ASSERT_TRUE(refraction->Initialize());
    disc->InsertObjectEffect(std::move(refraction), -1);
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << "field " << row.field << (row.fieldOneFirst ? ", field one first" : ""));
        output.currentField = row.field;
        output.fieldOneFirst = row.fieldOneFirst;
        std::vector<GLubyte> before(64 * 64 * 4, 0);
        for (size_t texel = 0; texel < before.size(); texel += 4) {
            before[texel] = 255;     // red
            before[texel + 3] = 255; // opaque
        }
        glBindTexture(GL_TEXTURE_RECTANGLE, CRefractionEffect::SharedScreenTexture());
        glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, before.data());
        glBindTexture(GL_TEXTURE_RECTANGLE, 0);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        disc->PrepareFrameEffects(0);
        Draw(*disc);
        disc->ApplyNodeEffects(node);
        glFinish();
        std::vector<GLubyte> copy(64 * 64 * 4, 0);
        glBindTexture(GL_TEXTURE_RECTANGLE, CRefractionEffect::SharedScreenTexture());
        glGetTexImage(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, GL_UNSIGNED_BYTE, copy.data());
        glBindTexture(GL_TEXTURE_RECTANGLE, 0);
        EXPECT_EQ(copy[0], row.copied ? 0 : 255);
        EXPECT_EQ(copy[1], row.copied ? 255 : 0);
    }
    orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
    scene.Clear(CSceneGraph::kClearAll);
    scene.SetDefaultFrameBuffer(nullptr);
}

} // namespace
