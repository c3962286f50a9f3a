// A message whose objects carry object effects: a 3D template with a blue
// glow and a free 3D character with toon shading, stored as a message file
// through the canvas document, opened again into a canvas scene (the effects
// come back from the stored list with their settings and make their GL
// objects at the first draw), where it draws the same picture, and played on
// the virtual output, whose shared frames show the halo.

#include "templates3d/Templates3dTestSupport.h"

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "effects/ObjectEffectFactory.h"
#include "effects/glow/GLGlowShader.h"
#include "effects/shading/RefractionEffect.h"
#include "effects/shading/ToonShader.h"
#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/DualGL.h"
#include "gl/GlewContext.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "output/EglTestSupport.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/ImageCompare.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/TempDir.h"
#include "support/scene/FakeSceneOutput.h"
#include "templates3d/Templates3dRegistration.h"
#include "templates3d/template/Template3D.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <unistd.h>

namespace orvia::test::effect_messages {
namespace {

constexpr int kCanvasWidth = 480;
constexpr int kCanvasHeight = 270;
constexpr int kCanvasTolerance = 2;
constexpr int32_t kSoftness = 6;

// Pixels of the blue halo: blue well above red and green, brighter than the
// dark blue background. The glyphs are yellow and the character green, so
// neither counts.
int32_t HaloPixels(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride, bool bgra)
{
    int32_t halo = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4;
            const int red = bgra ? p[2] : p[0];
            const int green = p[1];
            const int blue = bgra ? p[0] : p[2];
            halo += (blue > 70 && blue > 2 * red + 30 && blue > 2 * green + 30) ? 1 : 0;
        }
    }
    return halo;
}

class EffectMessages : public EglFixture
{
protected:
    void SetUp() override
    {
        RegisterCameraAndLightPrimitives();
        RegisterTemplates3dPrimitives();
        m_font = AcquireFont("DejaVu Sans");
        ASSERT_NE(m_font, nullptr);
        m_canvasOutput.canvasStandard = CS(kCanvasWidth, kCanvasHeight, 1, 1, 0, 0, 25.0f);
    }
    void TearDown() override
    {
        CCharacterPrimitive::ClearDefaultFontData();
        ReleaseCachedFont(m_font);
        EglFixture::TearDown();
    }

    CNode* Place(CSceneGraph& scene, CPrimitive* primitive, CNode* parent, double x, double y, double z)
    {
        auto* node = new CNode(primitive, &scene, true);
        EXPECT_GE(scene.AddLink(node, parent, -1, true), 0);
        EXPECT_TRUE(node->SetKeyFrame(attr::XPosition, 0, x, 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(attr::YPosition, 0, y, 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(attr::ZPosition, 0, z, 0, 0, nullptr, false));
        return node;
    }

    // "OK" in a template with a blue glow keyed at frame 0, and a green "Q"
    // standing alone with toon shading; both effects made as the effects
    // page makes them (initialised, then attached).
    void Compose(CSceneGraph& scene, bool withEffects)
    {
        auto* headline = new C3DTemplate;
        Place(scene, headline, nullptr, -0.5, 0.1, -3.0);
        headline->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green230\\blue76;}\\f0\\cf1\\fs48 OK}");
        auto free = MakeCharacter('Q', m_font);
        free->Surfaces().Surface(0)->diffuse = {0.3f, 1.0f, 0.3f, 1.0f};
        CCharacterPrimitive* character = free.get();
        Place(scene, free.release(), nullptr, 0.9, -0.8, -3.0);
        if (!withEffects) {
            return;
        }
        auto glow = std::make_unique<CGLGlowShader>(headline);
        ASSERT_TRUE(glow->Initialize());
        glow->SetColour(0.0f, 0.3f, 1.0f);
        glow->SetSoftness(kSoftness);
        CGLGlowShader* attached = glow.get();
        ASSERT_EQ(headline->InsertObjectEffect(std::move(glow), -1), 0);
        attached->SetKey(CGLGlowShader::kAllGroups);
        auto toon = std::make_unique<CToonShader>(character);
        ASSERT_TRUE(toon->Initialize());
        ASSERT_EQ(character->InsertObjectEffect(std::move(toon), -1), 0);
    }

    Image DrawCanvas(CSceneGraph& scene)
    {
        // As a view does before it draws: an open lets the context go.
        EXPECT_TRUE(m_context->MakeCurrent());
        CGlewContext tables;
        EXPECT_TRUE(tables.MakeCurrent(true));
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kCanvasWidth, kCanvasHeight);
        gl->ClearColor(0.0f, 0.0f, 0.1f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->Enable(GL_DEPTH_TEST, nullptr);
        scene.EnableNodes(-1, 0, 0, true);
        scene.Render(-1, 0, 0, 0, false);
        gl->Finish();
        Image image;
        std::string error;
        EXPECT_TRUE(FrameReadback::ReadSurface(&image, &error)) << error;
        tables.MakeCurrent(false);
        return image;
    }

    static int32_t Halo(const Image& image)
    {
        return HaloPixels(image.pixels.data(), image.width, image.height, image.stride, false);
    }

    // The box of the scene's 3D template, which the glow draws around.
    static std::array<float, 6> TemplateBox(CSceneGraph& scene)
    {
        std::array<float, 6> box{};
        for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
            if (auto* headline = dynamic_cast<C3DTemplate*>(node->GetPrimitive())) {
                headline->GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
            }
        }
        return box;
    }

    // The effects of the scene's primitives, by kind, in scene order.
    static std::vector<int32_t> EffectKinds(CSceneGraph& scene)
    {
        std::vector<int32_t> kinds;
        for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
            CPrimitive* primitive = node->GetPrimitive();
            for (int32_t i = 0; primitive && i < primitive->GetEffectCount(); ++i) {
                kinds.push_back(primitive->GetEffectAt(i)->GetKind());
            }
        }
        return kinds;
    }

    CFontData* m_font = nullptr;
    FakeSceneOutput m_canvasOutput;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    // The application installs the effect classes at start-up.
    CObjectEffectFactory m_effectClasses;
    ScopedService<IObjectEffectFactory> m_effectService{&m_effectClasses};
    TempDir m_dir;
};

TEST_F(EffectMessages, AMessageWithAGlowAndAToonOpensShowsOnTheCanvasAndPlaysOnAir)
{
    ORVIA_START_GL_OR_SKIP(kCanvasWidth, kCanvasHeight);
    const QString path = QString::fromStdString(m_dir.file("00000310.orv"));
    PromptCollector prompts;

    // Without effects no pixel is halo blue; with them the glow shows.
    Image plain;
    {
        CSceneGraph bare(true);
        bare.SetDefaultFrameBuffer(&m_canvasOutput);
        Compose(bare, false);
        plain = DrawCanvas(bare);
        bare.SetDefaultFrameBuffer(nullptr);
    }
    EXPECT_EQ(Halo(plain), 0);

    CSceneGraph source(true);
    source.SetDefaultFrameBuffer(&m_canvasOutput);
    Compose(source, true);
    const Image before = DrawCanvas(source);
    EXPECT_GT(Halo(before), 500);
    const std::array<float, 6> laidOut = TemplateBox(source);
    ASSERT_LT(laidOut[0], laidOut[1]);
    {
        CTimelineDoc document(std::make_unique<OneSceneFrameBuffers>(&source, &m_canvasOutput));
        ASSERT_TRUE(document.SaveMessage(path));
    }
    source.SetDefaultFrameBuffer(nullptr);

    // Opened on the canvas: the effects are back on their objects with
    // their settings, and the picture is the one the message was saved
    // with (the toon's bands, the glow's halo).
    CSceneGraph canvas(true);
    canvas.SetDefaultFrameBuffer(&m_canvasOutput);
    {
        CTimelineDoc document(std::make_unique<OneSceneFrameBuffers>(&canvas, &m_canvasOutput));
        ASSERT_TRUE(document.OpenMessage(path));
    }
    EXPECT_EQ(EffectKinds(canvas), (std::vector<int32_t>{1, 7}));
    // The template keeps its stored glyph nodes and measures its box over
    // them: the halo surrounds the same text.
    const std::array<float, 6> loaded = TemplateBox(canvas);
    for (size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_NEAR(loaded[i], laidOut[i], 1e-5f) << i;
    }
    for (CNode* node = canvas.GetNextNode(nullptr); node; node = canvas.GetNextNode(node)) {
        if (auto* headline = dynamic_cast<C3DTemplate*>(node->GetPrimitive())) {
            auto* glow = dynamic_cast<CGLGlowShader*>(headline->GetEffectAt(0));
            ASSERT_NE(glow, nullptr);
            EXPECT_EQ(glow->GetSoftness(), kSoftness);
            EXPECT_EQ(glow->GetKeys().size(), 1u);
            EXPECT_EQ(glow->GetIndex(), 1);
        }
    }
    const Image after = DrawCanvas(canvas);
    EXPECT_EQ(prompts.Count(), 0u);
    Image difference;
    const ImageDifference result = CompareImages(after, before, kCanvasTolerance, &difference);
    EXPECT_TRUE(result.Matches()) << result.differingPixels << " pixels differ by up to " << result.maxChannelDifference;
    canvas.SetDefaultFrameBuffer(nullptr);

    // Played on the virtual output: the frame on air shows the halo.
    m_context->DoneCurrent();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    QuietFrameEvents events;
    ScopedService<IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, 0);
    const int32_t number = static_cast<int32_t>(getpid() % 1000000) + 310;
    output.SetNumber(number);
    output.SetFrameRate(120.0);
    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& onAirScene = *item->GetScene();
    onAirScene.SetDefaultFrameBuffer(&output);
    {
        CTimelineDoc document(std::make_unique<OneSceneFrameBuffers>(&onAirScene, &output));
        ASSERT_TRUE(document.OpenMessage(path, &onAirScene));
    }
    EXPECT_EQ(EffectKinds(onAirScene), (std::vector<int32_t>{1, 7}));
    CSceneManager& onAir = *output.GetOutputSceneManager();
    ASSERT_GE(onAir.AddScene(item, 0x6000, false), 0);
    ASSERT_TRUE(onAir.StartOutput());
    ASSERT_TRUE(onAir.FinishPlay(60000));
    EXPECT_EQ(output.GetErrorMessage(), QString());

    CSharedFrameReader reader;
    ASSERT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    CSharedFrameReader::Result read = CSharedFrameReader::Result::Missed;
    while (read == CSharedFrameReader::Result::Missed) {
        read = reader.ReadNext(&pixels, &frame);
    }
    ASSERT_EQ(read, CSharedFrameReader::Result::Frame);
    const bool bgra = reader.GetPixelFormat() == GL_BGRA;
    EXPECT_GT(HaloPixels(pixels.data(), reader.GetWidth(), reader.GetHeight(), reader.GetStride(), bgra), 500);
    EXPECT_EQ(prompts.Count(), 0u);
    output.StopPlayThreads();
}

// A refraction that notes each primitive its after-the-nodes step draws.
class WatchedRefraction : public CRefractionEffect
{
public:
    WatchedRefraction(CPrimitive* owner, bool perChild) : CRefractionEffect(owner), m_perChild(perChild) {}
    bool AppliesPerChild() const override { return m_perChild; }
    void PostRenderScene() override
    {
        drawn.push_back(GetTarget());
        CRefractionEffect::PostRenderScene();
    }
    std::vector<CPrimitive*> drawn;

private:
    bool m_perChild;
};

// Refraction on a 3D text draws in the scene's pass after its nodes: once
// per glyph when it applies per child, else once for the template; a glow
// of the same template (not an after-the-nodes effect) adds no draw there.
TEST_F(EffectMessages, RefractionOnA3DTextDrawsAfterTheNodesOncePerGlyphOrOnceForTheTemplate)
{
    ORVIA_START_GL_OR_SKIP(kCanvasWidth, kCanvasHeight);
    for (const bool perChild : {true, false}) {
        SCOPED_TRACE(perChild ? "per glyph" : "for the template");
        CSceneGraph scene(true);
        scene.SetDefaultFrameBuffer(&m_canvasOutput);
        auto* headline = new C3DTemplate;
        CNode* node = Place(scene, headline, nullptr, -0.5, 0.1, -3.0);
        headline->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 OK}");
        auto glow = std::make_unique<CGLGlowShader>(headline);
        ASSERT_TRUE(glow->Initialize());
        ASSERT_EQ(headline->InsertObjectEffect(std::move(glow), -1), 0);
        auto refraction = std::make_unique<WatchedRefraction>(headline, perChild);
        ASSERT_TRUE(refraction->Initialize());
        WatchedRefraction* watched = refraction.get();
        ASSERT_EQ(headline->InsertObjectEffect(std::move(refraction), -1), 1);

        (void)DrawCanvas(scene);

        std::vector<CPrimitive*> expected;
        if (perChild) {
            for (CNode* glyph = node->GetNextChild(nullptr); glyph; glyph = node->GetNextChild(glyph)) {
                expected.push_back(glyph->GetPrimitive());
            }
            ASSERT_EQ(expected.size(), 2u);
        } else {
            expected.push_back(headline);
        }
        EXPECT_EQ(watched->drawn, expected);
        EXPECT_EQ(watched->GetTarget(), headline);
        scene.SetDefaultFrameBuffer(nullptr);
    }
}

} // namespace
} // namespace orvia::test::effect_messages
