// The picture card (type 42): its square and material as built, the shader
// each environment index asks for, its stored tail (with and without an
// image effect, through the factory's registration), and, drawn for real
// through a message's scene passes, its layers composited into its own
// target and shown in each of its four blend modes; the target is made
// again at a new size.

#include "MeshPrimitiveTestSupport.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/glsl/BlinnPhongShader.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/primitive/MeshPrimitiveRegistration.h"
#include "models3d/primitive/MeshTextureLayers.h"
#include "models3d/primitive/PicturePrimitive.h"
#include "objects2d/ports/ImageEffectAttachment.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <cstring>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;
using orvia::test::stream::Bytes;
using namespace orvia::test::camlight;
using namespace orvia::test::mesh;

class PictureCard : public orvia::test::SceneTest
{
protected:
    void SetUp() override { orvia::RegisterMeshPrimitives(); }
    void TearDown() override
    {
        for (int32_t type : {ptype::WavefrontObject, ptype::StudioObject, ptype::ColladaObject, ptype::PictureObject})
            orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(type, nullptr);
    }
    MeshFolder m_folder;
    orvia::PromptCollector m_prompts;
};

TEST_F(PictureCard, TheBuiltSquareAndItsMaterial)
{
    CPicturePrimitive card(true);
    ASSERT_TRUE(card.IsLoaded());
    const orvia::MeshModel& model = *card.GetModel();
    const std::vector<float> corners = {-1, 1, 0, -1, -1, 0, 1, 1, 0, 1, -1, 0};
    EXPECT_EQ(std::vector<float>(model.vertices.begin() + 3, model.vertices.end()), corners);
    const std::vector<float> coords = {0, 1, 0, 0, 1, 1, 1, 0};
    EXPECT_EQ(std::vector<float>(model.texCoords.begin() + 2, model.texCoords.end()), coords);
    ASSERT_EQ(model.TriangleCount(), 2u);
    const uint32_t expected[2][3] = {{1, 2, 3}, {3, 2, 4}};
    for (int t = 0; t < 2; ++t) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(model.triangles[t].vertex[c], expected[t][c]);
            EXPECT_EQ(model.triangles[t].normal[c], expected[t][c]);
            EXPECT_EQ(model.triangles[t].texCoord[c], expected[t][c]);
        }
    }
    for (uint32_t n = 1; n <= 4; ++n)
        EXPECT_FLOAT_EQ(model.normals[n * 3 + 2], 1.0f) << "corner " << n << " faces +z";
    ASSERT_EQ(model.GroupCount(), 1u);
    EXPECT_EQ(model.groups[0]->name, "Default");
    EXPECT_EQ(model.groups[0]->triangles, (std::vector<uint32_t>{0, 1}));
    const orvia::MaterialLayer* material = card.GetGroupMaterialLayer(0, 0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->name, "Default");
    EXPECT_EQ((std::array{material->diffuse[0], material->diffuse[1], material->diffuse[2], material->diffuse[3]}),
              (std::array{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ((std::array{material->specular[0], material->specular[1], material->specular[2]}),
              (std::array{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(model.shininess, 64.0f);
    EXPECT_EQ(model.texturedLayerCounts, (std::vector<uint8_t>{0}));

    CPrimitive& primitive = card;
    double width = 0.0;
    double height = 0.0;
    primitive.GetTwoValues(&width, &height);
    EXPECT_EQ((std::pair{width, height}), (std::pair{2.0, 2.0}));
    EXPECT_FALSE(primitive.IsReadyToDraw(1)) << "no textured layer yet";
    EXPECT_TRUE(primitive.IsReadyToDraw(0));
    EXPECT_FALSE(primitive.GetLighting()) << "a card starts unlit";
    C3DObjectPrimitive& mesh = card;
    EXPECT_FALSE(mesh.ReplaceModelFromFile(m_folder.WriteCube(), false, true)) << "a card keeps its square";
    EXPECT_EQ(card.GetModel()->TriangleCount(), 2u);
}

// Environment index 0 decal, 1 the default shader, 2 fade, 4 replace; 3 and
// values above 4 ask for no shader and change nothing.
TEST_F(PictureCard, EachEnvironmentIndexChoosesItsShader)
{
    CPicturePrimitive card(true);
    CPrimitive& primitive = card;
    const struct
    {
        int32_t environment;
        int32_t mode;
    } cases[] = {
        {0, CBlinnPhongShader::ModeDecal},  {2, CBlinnPhongShader::ModeFade}, {3, CBlinnPhongShader::ModeFade},
        {4, CBlinnPhongShader::ModeReplace}, {7, CBlinnPhongShader::ModeReplace},
        {1, CBlinnPhongShader::ModeBlend},  {3, CBlinnPhongShader::ModeBlend},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        ASSERT_TRUE(primitive.SetSurfaceInt(CPicturePrimitive::kEnvironmentProperty, 1, 0, c.environment));
        EXPECT_EQ(card.GetShaderMode(), c.mode);
    }
}

class PictureFakeImageEffect : public orvia::IImageEffect
{
public:
    static constexpr int32_t kKind = 5;
    int32_t GetKind() const override { return kKind; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    bool IsActive() const override { return active; }
    void SetPrimitive(CPrimitive* primitive) override { owner = primitive; }
    void Enable(CAnimationState*, bool) override { ++enables; }
    bool Render(CAnimationState*, const int32_t*, int32_t) override
    {
        ++renders;
        return drawsItself;
    }
    bool Refresh() override { return false; }

    int32_t value = 0;
    CPrimitive* owner = nullptr;
    bool active = false;
    bool drawsItself = false;
    int enables = 0;
    int renders = 0;
};

class PictureEffectMaker : public orvia::IImageEffectMaker
{
public:
    std::unique_ptr<orvia::IImageEffect> Create(int32_t kind) override
    {
        return kind == PictureFakeImageEffect::kKind ? std::make_unique<PictureFakeImageEffect>() : nullptr;
    }
};

uint32_t TailWord(const Bytes& bytes, size_t at)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

// The tail after the mesh's form: version 2, the effects ended by -1, the
// two scale factors; read back through the factory's registration.
TEST_F(PictureCard, TheStoredTailReadsBackThroughTheFactory)
{
    CPicturePrimitive card(true);
    card.SetScale(0.5f, 0.25f);
    // A layer's environment is stored with its texture.
    ASSERT_TRUE(card.SetSurfaceInt(14, 1, 0, 6));
    card.GetGroupMaterialLayer(0, 0)->textureFile = QStringLiteral("Score");
    card.GetGroupMaterialLayer(0, 0)->environmentIndex = CPicturePrimitive::kEnvironmentReplace;
    card.SetGeometryInMessage(false);
    const Bytes bytes = StorePrimitive(card);
    ASSERT_GE(bytes.size(), 16u);
    const size_t tail = bytes.size() - 16;
    EXPECT_EQ(TailWord(bytes, tail), 2u);
    EXPECT_EQ(TailWord(bytes, tail + 4), 0xFFFFFFFFu) << "no effect";
    float scales[2];
    std::memcpy(scales, bytes.data() + tail + 8, sizeof scales);
    EXPECT_EQ((std::pair{scales[0], scales[1]}), (std::pair{0.5f, 0.25f}));

    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(ptype::PictureObject);
    auto* loaded = dynamic_cast<CPicturePrimitive*>(made.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(LoadPrimitive(*loaded, bytes), -1);
    EXPECT_TRUE(loaded->IsLoaded()) << "a card stores its square whatever it was told";
    EXPECT_EQ(loaded->GetModel()->TriangleCount(), 2u);
    EXPECT_EQ((std::pair{loaded->GetScaleX(), loaded->GetScaleY()}), (std::pair{0.5f, 0.25f}));
    EXPECT_EQ(loaded->GetShaderMode(), CBlinnPhongShader::ModeReplace) << "the shader is chosen again";
    const Bytes again = StorePrimitive(*loaded);
    CPicturePrimitive third;
    ASSERT_EQ(LoadPrimitive(third, again), -1);
    EXPECT_EQ(StorePrimitive(third), again) << "a read card stores the same again";
}

TEST_F(PictureCard, AStoredImageEffectNeedsAMakerThatKnowsItsKind)
{
    CPicturePrimitive card(true);
    auto effect = std::make_unique<PictureFakeImageEffect>();
    effect->value = 77;
    card.SetImageEffect(std::move(effect));
    const Bytes bytes = StorePrimitive(card);

    CPicturePrimitive without;
    EXPECT_EQ(LoadPrimitive(without, bytes), CArchiveException::badIndex) << "no maker knows kind 5";

    PictureEffectMaker maker;
    orvia::ScopedService<orvia::IImageEffectMaker> service(&maker);
    CPicturePrimitive with;
    ASSERT_EQ(LoadPrimitive(with, bytes), -1);
    auto* read = dynamic_cast<PictureFakeImageEffect*>(with.GetImageEffect());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->value, 77);
    EXPECT_EQ(read->owner, &with) << "attached to the card";
    const Bytes again = StorePrimitive(with);
    CPicturePrimitive third;
    ASSERT_EQ(LoadPrimitive(third, again), -1);
    EXPECT_EQ(StorePrimitive(third), again);
}

// ---------------------------------------------------------------------------
// Drawn

constexpr int kCardImageWidth = 160;
constexpr int kCardImageHeight = 90;
constexpr int kCardImageTolerance = 8;

class PictureCardOnAir : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    PictureCardOnAir() : HostGLSurfaceTest(kCardImageWidth, kCardImageHeight) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        orvia::RegisterCameraAndLightPrimitives();
        orvia::RegisterMeshPrimitives();
    }
    void TearDown() override
    {
        if (m_scene) {
            m_scene->SetDefaultFrameBuffer(nullptr);
            m_scene.reset();
        }
        for (int32_t type : {ptype::OrthographicCamera, ptype::PerspectiveCamera, ptype::ColladaCamera,
                             ptype::CameraTarget, ptype::GlobalLight, ptype::DirectionalLight,
                             ptype::PositionalLight, ptype::SpotLight, ptype::ColladaDirectionalLight,
                             ptype::ColladaSpotLight, ptype::WavefrontObject, ptype::StudioObject,
                             ptype::ColladaObject, ptype::PictureObject}) {
            orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(type, nullptr);
        }
        orvia::SetCurrentContextType(ContextTypeWin);
        HostGLSurfaceTest::TearDown();
    }

    // A message with a magenta card in front of the camera, stored and read
    // back; its material shows a live object whose target holds yellow.
    void LoadMessageWithCard(int32_t environment)
    {
        CSceneGraph source(true);
        auto* card = new CPicturePrimitive(true);
        orvia::MaterialLayer* material = card->GetGroupMaterialLayer(0, 0);
        material->diffuse[1] = 0.0f;
        material->layerOpacity = 0.25f;
        material->environmentIndex = environment;
        // The material shows a live object (stored with its environment).
        ASSERT_TRUE(card->SetSurfaceInt(14, 1, 0, 6));
        material->textureFile = QStringLiteral("Score");
        CNode* node = AddNode(source, card, QStringLiteral("Card"));
        ASSERT_NE(node, nullptr);
        Key(node, attr::ZPosition, -4.0);
        const Bytes bytes = orvia::test::stream::Store([&source](CArchive& ar) { source.SerializeMessage(ar); });

        m_scene = std::make_unique<CSceneGraph>(false);
        ASSERT_EQ(orvia::test::stream::Load(bytes, [this](CArchive& ar) { m_scene->LoadScene(ar, -1); }), -1);
        m_scene->SetDefaultFrameBuffer(&m_output);
        for (CNode* n = m_scene->GetNextNode(nullptr); n; n = m_scene->GetNextNode(n)) {
            n->InvalidateStateCaches();
            if (auto* found = dynamic_cast<CPicturePrimitive*>(n->GetPrimitive())) {
                m_card = found;
                m_cardNode = n;
            }
        }
        ASSERT_NE(m_card, nullptr);
    }
    // What a 3D template would draw into the card's layer: plain yellow.
    void DrawIntoTheLayer(float red = 1.0f, float green = 1.0f, float blue = 0.0f)
    {
        orvia::CFrameBufferObject* target = orvia::CFrameBuffer::GetObjectFbo(m_cardNode, 1, 0);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->CreateWithSize(8, 8, orvia::CFrameBufferObject::kColourTexture));
        ASSERT_TRUE(target->Bind());
        glClearColor(red, green, blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        target->Unbind();
    }
    void RenderFrame(int width = kCardImageWidth, int height = kCardImageHeight)
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, width, height);
        gl->ClearColor(0.05f, 0.05f, 0.1f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Disable(GL_CULL_FACE, nullptr);
        gl->Enable(GL_DEPTH_TEST, nullptr);
        gl->DepthFunc(GL_LEQUAL);
        m_scene->EnableNodes(-1, 0, 0, true);
        m_scene->Render(-1, 0, 0, 0, false);
        gl->Finish();
    }
    static std::array<int, 3> Centre()
    {
        std::array<GLubyte, 4> rgba{};
        glReadPixels(kCardImageWidth / 2, kCardImageHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2]};
    }

    CameraViewOutput m_output;
    std::unique_ptr<CSceneGraph> m_scene;
    CPicturePrimitive* m_card = nullptr;
    CNode* m_cardNode = nullptr;
    EmptySections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
    orvia::CMeshTextureLayers m_layers;
    orvia::ScopedService<orvia::IObjectTextureLayers> m_layersService{&m_layers};
    orvia::PromptCollector m_prompts;
};

// The card's picture (yellow) over its magenta material: decal and replace
// show the picture, modulate multiplies it to red, blend mixes a quarter of
// it into the material.
TEST_F(PictureCardOnAir, TheCardShowsItsLayersInEachBlendMode)
{
    ASSERT_TRUE(Ready());
    const struct
    {
        int32_t environment;
        const char* reference;
        std::array<int, 3> centre;
    } cases[] = {
        {CPicturePrimitive::kEnvironmentDecal, "models3d/picture_card_decal", {255, 255, 0}},
        {CPicturePrimitive::kEnvironmentDefault, "models3d/picture_card_modulate", {255, 0, 0}},
        {CPicturePrimitive::kEnvironmentBlend, "models3d/picture_card_blend", {255, 64, 191}},
        {CPicturePrimitive::kEnvironmentReplace, "models3d/picture_card_replace", {255, 255, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        LoadMessageWithCard(c.environment);
        DrawIntoTheLayer();
        EXPECT_TRUE(m_card->IsReadyToDraw(1));
        RenderFrame();
        ASSERT_NE(m_card->GetTarget(), nullptr);
        const std::array<int, 3> centre = Centre();
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(centre[k], c.centre[k], kCardImageTolerance) << "channel " << k;
        orvia::test::ExpectSurfaceMatchesReference(c.reference, kCardImageTolerance);
        m_scene->SetDefaultFrameBuffer(nullptr);
        m_scene.reset();
        m_card = nullptr;
    }
}

// Without an output's video size the target takes the viewport's: drawn at
// another size it is made again at that size.
TEST_F(PictureCardOnAir, TheTargetIsMadeAgainAtANewSize)
{
    ASSERT_TRUE(Ready());
    LoadMessageWithCard(CPicturePrimitive::kEnvironmentReplace);
    DrawIntoTheLayer();
    RenderFrame();
    ASSERT_NE(m_card->GetTarget(), nullptr);
    EXPECT_EQ((std::pair{m_card->GetTarget()->Width(), m_card->GetTarget()->Height()}),
              (std::pair{kCardImageWidth, kCardImageHeight}));
    RenderFrame(kCardImageWidth / 2, kCardImageHeight / 2);
    EXPECT_EQ((std::pair{m_card->GetTarget()->Width(), m_card->GetTarget()->Height()}),
              (std::pair{kCardImageWidth / 2, kCardImageHeight / 2}));
    uint32_t texture = 0;
    CPrimitive* primitive = m_card;
    ASSERT_TRUE(primitive->GetTextureId(&texture));
    EXPECT_EQ(texture, m_card->GetTarget()->GetAttachmentTexture(GL_COLOR_ATTACHMENT0));
}

// The card's target is a frame-buffer object, which belongs to the context
// that made it: drawn on a second context of the group (an output's after
// the canvas view's) the card makes its own target there and shows the
// picture of that frame, not what the first context's target held.
TEST_F(PictureCardOnAir, OnASecondContextTheCardMakesItsOwnTargetAndShowsThePicture)
{
    ASSERT_TRUE(Ready());
    LoadMessageWithCard(CPicturePrimitive::kEnvironmentReplace);
    DrawIntoTheLayer();
    RenderFrame();
    ASSERT_NE(m_card->GetTarget(), nullptr);
    const uint64_t firstOwner = m_card->GetTarget()->GetOwnerContext();
    std::array<int, 3> centre = Centre();
    EXPECT_NEAR(centre[1], 255, kCardImageTolerance) << "yellow on the first context";

    std::string error;
    std::unique_ptr<orvia::EglContext> second =
        orvia::EglContext::Create(kCardImageWidth, kCardImageHeight, {}, &error);
    ASSERT_NE(second, nullptr) << error;
    ASSERT_TRUE(second->MakeCurrent());
    DrawIntoTheLayer(0.0f, 1.0f, 1.0f);
    RenderFrame();
    ASSERT_NE(m_card->GetTarget(), nullptr);
    EXPECT_NE(firstOwner, second->Id());
    EXPECT_EQ(m_card->GetTarget()->GetOwnerContext(), second->Id()) << "made again on the context that draws";
    centre = Centre();
    const std::array<int, 3> cyan{0, 255, 255};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(centre[k], cyan[k], kCardImageTolerance) << "channel " << k;
    // The scene's objects go while the second context is current.
    m_scene->SetDefaultFrameBuffer(nullptr);
    m_scene.reset();
    m_card = nullptr;
    second->DoneCurrent();
}

// A card whose material shows nothing draws the placeholder picture into
// its target (light grey with dark letters), and on air too.
TEST_F(PictureCardOnAir, ACardWithoutAPictureShowsThePlaceholder)
{
    ASSERT_TRUE(Ready());
    LoadMessageWithCard(CPicturePrimitive::kEnvironmentReplace);
    ASSERT_TRUE(m_card->SetSurfaceInt(14, 1, 0, 0)) << "no live object after all";
    m_card->GetGroupMaterialLayer(0, 0)->textureFile.clear();
    m_card->GetModel()->texturedLayerCounts[0] = 0;
    RenderFrame();
    ASSERT_NE(m_card->GetTarget(), nullptr);
    orvia::Image picture;
    ASSERT_TRUE(m_card->GetTarget()->Read(&picture));
    ASSERT_GT(picture.width, 0);
    const uint8_t* corner = picture.pixels.data();  // top left: no letters there
    EXPECT_GT(corner[0], 150);
    EXPECT_EQ(corner[0], corner[1]) << "a grey";
    EXPECT_EQ(corner[1], corner[2]);
    EXPECT_GT(Centre()[1], 60) << "on air it is not the magenta material";
}

// An active image effect that draws the picture itself leaves the card's
// own draw out; one that draws nothing leaves the card drawn as usual.
TEST_F(PictureCardOnAir, AnActiveImageEffectDrawsThePictureInstead)
{
    ASSERT_TRUE(Ready());
    LoadMessageWithCard(CPicturePrimitive::kEnvironmentReplace);
    DrawIntoTheLayer();
    auto owned = std::make_unique<PictureFakeImageEffect>();
    PictureFakeImageEffect* effect = owned.get();
    effect->active = true;
    effect->drawsItself = true;
    m_card->SetImageEffect(std::move(owned));
    RenderFrame();
    EXPECT_GE(effect->enables, 1) << "enabled with the card";
    EXPECT_EQ(effect->renders, 1);
    EXPECT_LT(Centre()[1], 60) << "the card itself drew nothing";
    effect->drawsItself = false;
    RenderFrame();
    EXPECT_EQ(effect->renders, 2);
    EXPECT_GT(Centre()[1], 200) << "the card's yellow picture";
}

// A lit card draws through the lit shader of its blend (here replace): the
// program is made on the drawing context the first time and the card still
// shows its picture.
TEST_F(PictureCardOnAir, ALitCardDrawsThroughItsShader)
{
    ASSERT_TRUE(Ready());
    LoadMessageWithCard(CPicturePrimitive::kEnvironmentReplace);
    DrawIntoTheLayer();
    m_card->SetLighting(true);
    RenderFrame();
    EXPECT_EQ(m_card->GetShaderMode(), CBlinnPhongShader::ModeReplace);
    const std::array<int, 3> centre = Centre();
    EXPECT_GT(centre[0], 100) << "the picture's red and green, lit";
    EXPECT_GT(centre[1], 100);
    EXPECT_LT(centre[2], 60);
    EXPECT_EQ(m_prompts.Count(), 0u) << "the program compiled and linked";
}

} // namespace
