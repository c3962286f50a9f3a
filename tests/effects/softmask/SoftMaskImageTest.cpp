// The soft mask drawing a scene on llvmpipe (64 x 64): a group of three
// coloured bands masked by the group's soft mask, drawn by the scene's
// render pass; the frame-buffer object shared per thread; the shared
// programs counted per effect; and the masked objects drawn as they are
// when there is no program to mask them with.

#include "effects/EffectGLTestSupport.h"
#include "effects/EffectTestSupport.h"

#include "effects/softmask/SoftMaskEffect.h"
#include "effects/softmask/SoftMaskShading.h"
#include "effects/softmask/SoftMaskTarget.h"
#include "gl/glsl/GLSLProgram.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/messaging/MessageQueue.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/ReferenceImage.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::test::effects::EffectGLTest;
using namespace orvia::effects::softmask;

constexpr int kMaskSize = 64;

// A vertical band of one colour: x from `left` to `right` in -1..1.
class BandPrimitive : public orvia::test::TestPrimitive
{
public:
    BandPrimitive(float left, float right, std::array<float, 3> colour, int32_t type = orvia::ptype::Image2D)
        : TestPrimitive(type), m_left(left), m_right(right), m_colour(colour)
    {
    }
    void Render(CAnimationState*, const int32_t*, int32_t) override
    {
        ++draws;
        multisampleSeen = GetMultisampleMode();
        drawObjectSeen = GetDrawObject();
        alphaTestSeen = glIsEnabled(GL_ALPHA_TEST) == GL_TRUE;
        glDisable(GL_TEXTURE_2D);
        glColor4f(m_colour[0], m_colour[1], m_colour[2], 1.0f);
        glBegin(GL_QUADS);
        glVertex3f(m_left, -1.0f, 0.0f);
        glVertex3f(m_right, -1.0f, 0.0f);
        glVertex3f(m_right, 1.0f, 0.0f);
        glVertex3f(m_left, 1.0f, 0.0f);
        glEnd();
    }
    int draws = 0;
    int32_t multisampleSeen = -1;
    bool drawObjectSeen = false;
    bool alphaTestSeen = false;

private:
    float m_left;
    float m_right;
    std::array<float, 3> m_colour;
};

class SoftMaskImages : public EffectGLTest
{
protected:
    SoftMaskImages() : EffectGLTest(kMaskSize) {}

    void SetUp() override
    {
        EffectGLTest::SetUp();
        if (!Ready()) {
            return;
        }
        scene.SetDefaultFrameBuffer(&output);
        group = new orvia::test::TestPrimitive(0);
        groupNode = new CNode(group, &scene, true);
        ASSERT_GE(scene.AddLink(groupNode, nullptr, -1, true), 0);
        const float edges[4] = {-1.0f, -1.0f / 3.0f, 1.0f / 3.0f, 1.0f};
        const std::array<float, 3> colours[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i) {
            bands[i] = new BandPrimitive(edges[i], edges[i + 1], colours[i]);
            auto* child = new CNode(bands[i], &scene, true);
            ASSERT_GE(scene.AddLink(child, groupNode, -1, true), 0);
        }
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glViewport(0, 0, kMaskSize, kMaskSize);
    }
    void TearDown() override
    {
        if (Ready()) {
            orvia::MessageQueue::ForCurrentThread()->DispatchAvailable();
            scene.Clear(CSceneGraph::kClearAll);
            scene.SetDefaultFrameBuffer(nullptr);
        }
        EffectGLTest::TearDown();
    }

    CSoftMaskEffect* AddMask(float direction, float progress)
    {
        std::unique_ptr<orvia::IObjectEffect> made(group->CreateObjectEffect(orvia::effects::kSoftMask));
        auto* mask = dynamic_cast<CSoftMaskEffect*>(made.get());
        if (!mask || !made->Initialize()) {
            ADD_FAILURE() << "no soft mask";
            return nullptr;
        }
        group->AddEffect(std::move(made));
        CSoftMaskEffect::Values values;
        values.direction = direction;
        values.progress = progress;
        mask->SetValues(values);
        mask->SetKey(CSoftMaskEffect::kDirection, groupNode->GetStartFrame());
        mask->SetKey(CSoftMaskEffect::kProgress, groupNode->GetStartFrame());
        return mask;
    }

    // Clears to grey and renders the scene's frame 0.
    std::vector<GLubyte> Frame()
    {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        scene.Render(-1, 0, 0, 0, false);
        glFinish();
        std::vector<GLubyte> pixels(kMaskSize * kMaskSize * 4);
        glReadPixels(0, 0, kMaskSize, kMaskSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static std::array<int, 3> At(const std::vector<GLubyte>& pixels, int x, int y)
    {
        const size_t i = (static_cast<size_t>(y) * kMaskSize + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    orvia::test::effects::InstalledEffects effects;
    orvia::test::FakeSceneOutput output;
    CSceneGraph scene{false};
    orvia::test::TestPrimitive* group = nullptr;
    CNode* groupNode = nullptr;
    BandPrimitive* bands[3] = {};
};

using Rgb = std::array<int, 3>;
const Rgb kGrey = {128, 128, 128};

TEST_F(SoftMaskImages, ThreeObjectsWithoutAMaskDrawAsThey)
{
    const auto pixels = Frame();
    EXPECT_EQ(At(pixels, 5, 32), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(pixels, 32, 32), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(pixels, 58, 32), (Rgb{0, 0, 255}));
}

TEST_F(SoftMaskImages, MaskAtTheCentreRevealsTheLeftHalf)
{
    CSoftMaskEffect* mask = AddMask(0.0f, 0.0f);
    ASSERT_NE(mask, nullptr);
    const auto pixels = Frame();
    // Behind the line (x < 0.5) the three objects show, past it the background.
    EXPECT_EQ(At(pixels, 5, 32), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(pixels, 28, 10), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(pixels, 36, 10), kGrey);
    EXPECT_EQ(At(pixels, 58, 50), kGrey);
    EXPECT_EQ(mask->GetTargets().size(), 3u);
    // The objects were drawn once each, by the mask; after the frame they
    // are back in the normal drawing.
    for (BandPrimitive* band : bands) {
        EXPECT_EQ(band->draws, 1);
        EXPECT_EQ(band->GetPassSuppression(), 1u);
    }
}

// Under the scene's own camera the composite's depth range is the camera's
// near and far planes; the picture it masks is the same as with the
// camera's default planes. With Force Optimal Depth each object drawn by
// the mask has its depth settings back as they were before the frame.
TEST_F(SoftMaskImages, UnderTheScenesCameraTheCompositeUsesItsPlanes)
{
    auto* camera = new COrthographicCameraPrimitive();
    auto* cameraNode = new CNode(camera, &scene, true);
    ASSERT_GE(scene.AddLink(cameraNode, nullptr, -1, true), 0);
    ASSERT_EQ(scene.GetCamera(), camera);
    CSoftMaskEffect* mask = AddMask(0.0f, 0.0f);
    ASSERT_NE(mask, nullptr);
    mask->SetOption(kOptionCompositeDepth, true);
    mask->SetOption(kOptionForceOptimalDepth, true);
    bands[1]->SetDepthTest(false);
    bands[1]->SetDepthWrite(false);

    camera->SetNearPlane(0.01f);
    camera->SetFarPlane(1000.0f);
    glEnable(GL_DEPTH_TEST);
    const auto defaults = Frame();
    EXPECT_DOUBLE_EQ(mask->GetCompositeNear(), 0.01f);
    EXPECT_DOUBLE_EQ(mask->GetCompositeFar(), 1000.0f);
    camera->SetNearPlane(0.5f);
    camera->SetFarPlane(50.0f);
    const auto own = Frame();
    glDisable(GL_DEPTH_TEST);
    EXPECT_DOUBLE_EQ(mask->GetCompositeNear(), 0.5);
    EXPECT_DOUBLE_EQ(mask->GetCompositeFar(), 50.0);
    EXPECT_EQ(own, defaults);
    EXPECT_NE(At(own, 58, 50), At(own, 5, 32)) << "the mask hides the right half";

    EXPECT_FALSE(bands[1]->GetDepthTest());
    EXPECT_FALSE(bands[1]->GetDepthWrite());
    EXPECT_TRUE(bands[0]->GetDepthTest());
    for (BandPrimitive* band : bands) {
        EXPECT_EQ(band->GetPassSuppression(), 1u);
    }
}

// Each object the mask draws does so with its multisample word set by its
// kind (an object 0, a text window 2 with the alpha test on, a 3D template
// 3) and its own drawing on, and has its word back after the frame.
TEST_F(SoftMaskImages, TargetsDrawWithTheirKindsSettingsAndGetThemBack)
{
    // The fixture's group stays unmasked; a second group holds one target
    // of each kind under its own mask.
    auto* masked = new orvia::test::TestPrimitive(0);
    auto* maskedNode = new CNode(masked, &scene, true);
    ASSERT_GE(scene.AddLink(maskedNode, nullptr, -1, true), 0);
    struct Case
    {
        int32_t type;
        int32_t multisample;
        bool alphaTest;
        BandPrimitive* target;
    };
    Case cases[] = {{orvia::ptype::Image2D, 0, false, nullptr},
                    {orvia::ptype::TextWindow, 2, true, nullptr},
                    {orvia::ptype::Template3D, 3, false, nullptr}};
    for (Case& c : cases) {
        c.target = new BandPrimitive(-1.0f, 1.0f, {1, 1, 1}, c.type);
        c.target->SetMultisampleMode(1);
        ASSERT_GE(scene.AddLink(new CNode(c.target, &scene, true), maskedNode, -1, true), 0);
    }
    std::unique_ptr<orvia::IObjectEffect> made(masked->CreateObjectEffect(orvia::effects::kSoftMask));
    ASSERT_NE(dynamic_cast<CSoftMaskEffect*>(made.get()), nullptr);
    ASSERT_TRUE(made->Initialize());
    masked->AddEffect(std::move(made));

    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_GT(c.target->draws, 0);
        EXPECT_EQ(c.target->multisampleSeen, c.multisample);
        EXPECT_TRUE(c.target->drawObjectSeen);
        EXPECT_EQ(c.target->alphaTestSeen, c.alphaTest);
        EXPECT_EQ(c.target->GetMultisampleMode(), 1);
        EXPECT_EQ(c.target->GetPassSuppression(), 1u);
    }
}

TEST_F(SoftMaskImages, MaskAtHalfProgressUpwardsShowsEverything)
{
    CSoftMaskEffect* mask = AddMask(90.0f, 50.0f);
    ASSERT_NE(mask, nullptr);
    const auto pixels = Frame();
    EXPECT_EQ(At(pixels, 5, 60), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(pixels, 32, 2), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(pixels, 58, 61), (Rgb{0, 0, 255}));
    const Vec2 point = mask->GetMaskPoint();
    EXPECT_NEAR(point.y, 1.0f, 1e-5);
}

// The reference picture of a mask half way up over the three objects with a
// soft edge (tests/data/effects/softmask_three_objects.png).
TEST_F(SoftMaskImages, SoftEdgeHalfWayOverThreeObjects)
{
    CSoftMaskEffect* mask = AddMask(90.0f, 0.0f);
    ASSERT_NE(mask, nullptr);
    CSoftMaskEffect::Values values = mask->GetValues();
    values.direction = 90.0f;
    values.width = 0.25f;
    mask->SetValues(values);
    mask->SetKey(CSoftMaskEffect::kWidth, groupNode->GetStartFrame());
    Frame();
    orvia::test::ExpectSurfaceMatchesReference("effects/softmask_three_objects", 2);
}

TEST_F(SoftMaskImages, MaskDrawnAfterTheSceneGivesTheSamePicture)
{
    CSoftMaskEffect* mask = AddMask(0.0f, 0.0f);
    ASSERT_NE(mask, nullptr);
    mask->SetPostRender(true);
    const auto pixels = Frame();
    EXPECT_EQ(At(pixels, 5, 32), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(pixels, 58, 50), kGrey);
}

TEST_F(SoftMaskImages, OneFrameBufferObjectPerThreadUntilItsLastUser)
{
    CSoftMaskEffect* first = AddMask(0.0f, 0.0f);
    ASSERT_NE(first, nullptr);
    CSoftMaskTarget* target = CSoftMaskEffect::ThreadTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Width(), kMaskSize);
    EXPECT_EQ(target->Name(), QStringLiteral("%1 - Soft Mask").arg(QString::fromStdString(groupNode->GetName())));
    // A second mask on another object of the thread uses the same object.
    auto* other = new orvia::test::TestPrimitive(0);
    auto* otherNode = new CNode(other, &scene, true);
    ASSERT_GE(scene.AddLink(otherNode, nullptr, -1, true), 0);
    std::unique_ptr<orvia::IObjectEffect> second(other->CreateObjectEffect(orvia::effects::kSoftMask));
    ASSERT_TRUE(second->Initialize());
    EXPECT_EQ(CSoftMaskEffect::ThreadTarget(), target);
    EXPECT_EQ(CSoftMaskEffect::SharedInstanceCount(), 2);
    // A new viewport size makes it again at the next draw.
    const int32_t generation = target->Generation();
    glViewport(0, 0, 32, 32);
    first->Apply(0, 0);
    EXPECT_EQ(target->Width(), 32);
    EXPECT_GT(target->Generation(), generation);
    glViewport(0, 0, kMaskSize, kMaskSize);
    // The thread drawing on another context of the group: the object is made
    // again there (a frame-buffer object is not shared), and again back on
    // the first context.
    orvia::EglContext* firstContext = orvia::EglContext::Current();
    ASSERT_NE(firstContext, nullptr);
    std::string error;
    std::unique_ptr<orvia::EglContext> otherContext = orvia::EglContext::Create(kMaskSize, kMaskSize, {}, &error);
    ASSERT_NE(otherContext, nullptr) << error;
    ASSERT_TRUE(otherContext->MakeCurrent());
    glViewport(0, 0, kMaskSize, kMaskSize);
    EXPECT_FALSE(target->IsOnCurrentContext());
    const int32_t firstGeneration = target->Generation();
    first->Apply(0, 0);
    EXPECT_GT(target->Generation(), firstGeneration) << "made again on the other context";
    EXPECT_TRUE(target->IsOnCurrentContext());
    const int32_t otherGeneration = target->Generation();
    first->Apply(0, 0);
    EXPECT_EQ(target->Generation(), otherGeneration) << "kept while the context stays";
    ASSERT_TRUE(firstContext->MakeCurrent());
    first->Apply(0, 0);
    EXPECT_GT(target->Generation(), otherGeneration) << "made again back on the first context";
    EXPECT_TRUE(target->IsOnCurrentContext());
    // The first user's release keeps it; the last one deletes it.
    first->ReleaseResources();
    EXPECT_EQ(CSoftMaskEffect::ThreadTarget(), target);
    second.reset();
    EXPECT_EQ(CSoftMaskEffect::ThreadTarget(), nullptr);
    EXPECT_EQ(CSoftMaskEffect::SharedInstanceCount(), 1);
}

TEST_F(SoftMaskImages, EveryProgramBuildsAndEachOptionDraws)
{
    CSoftMaskEffect* mask = AddMask(0.0f, 0.0f);
    ASSERT_NE(mask, nullptr);
    for (int index = 0; index < kProgramCount; ++index) {
        ASSERT_NE(CSoftMaskEffect::SharedProgram(index), nullptr) << ProgramName(index).data();
        EXPECT_STREQ(CSoftMaskEffect::SharedProgram(index)->GetName(), ProgramName(index).data());
    }
    struct Case
    {
        uint32_t options;
        int32_t modeIndex;
    };
    for (const Case c : {Case{kOptionCompositeDepth, 0}, Case{kOptionAverageColour, 0},
                         Case{kOptionAverageColour, 2}, Case{kOptionAverageColour | kOptionCompositeDepth, 1}}) {
        SCOPED_TRACE(c.options);
        mask->SetOption(kOptionCompositeDepth, (c.options & kOptionCompositeDepth) != 0);
        mask->SetOption(kOptionAverageColour, (c.options & kOptionAverageColour) != 0);
        mask->SetColourModeIndex(c.modeIndex);
        // The objects' depth is composited only when they were drawn with it.
        const bool depth = (c.options & kOptionCompositeDepth) != 0;
        if (depth) {
            glEnable(GL_DEPTH_TEST);
        }
        const auto pixels = Frame();
        glDisable(GL_DEPTH_TEST);
        // Behind the line the objects show in every variant.
        EXPECT_EQ(At(pixels, 5, 32), (Rgb{255, 0, 0}));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(SoftMaskImages, WithoutAProgramTheObjectsAreDrawnAsTheyAre)
{
    // Made but never set up: the programs are not built and nothing counts.
    std::unique_ptr<orvia::IObjectEffect> made(group->CreateObjectEffect(orvia::effects::kSoftMask));
    ASSERT_NE(made, nullptr);
    group->AddEffect(std::move(made));
    ASSERT_EQ(CSoftMaskEffect::SharedInstanceCount(), 0);
    const auto pixels = Frame();
    EXPECT_EQ(At(pixels, 5, 32), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(pixels, 58, 50), (Rgb{0, 0, 255}));
    // Its destructor takes no count from the share it never joined.
    auto* keeper = new orvia::test::TestPrimitive(0);
    auto* keeperNode = new CNode(keeper, &scene, true);
    ASSERT_GE(scene.AddLink(keeperNode, nullptr, -1, true), 0);
    std::unique_ptr<orvia::IObjectEffect> held(keeper->CreateObjectEffect(orvia::effects::kSoftMask));
    ASSERT_TRUE(held->Initialize());
    EXPECT_EQ(CSoftMaskEffect::SharedInstanceCount(), 1);
    group->RemoveEffectAt(0);
    EXPECT_EQ(CSoftMaskEffect::SharedInstanceCount(), 1);
    EXPECT_NE(CSoftMaskEffect::SharedProgram(kProgramNoDepth), nullptr);
}

} // namespace
