// A message holding a 3D template with its glyph nodes and a free 3D
// character: stored as a message file through the canvas document, opened
// again into a canvas scene, where it draws the same picture through the
// scene's camera, and played on the virtual output, whose shared frames show
// the glyphs.

#include "templates3d/Templates3dTestSupport.h"

#include "core/types/TextObject.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "gl/CGL.h"
#include "gl/CS.h"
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
#include "scene/ports/SceneStreamSections.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/TempDir.h"
#include "support/scene/FakeSceneOutput.h"
#include "templates3d/Templates3dRegistration.h"
#include "templates3d/template/Template3D.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace orvia::test {
namespace {

constexpr int kCanvasWidth = 480;
constexpr int kCanvasHeight = 270;
constexpr int kCanvasTolerance = 2;

// Pixels brighter than the background.
int32_t LitPixels(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride)
{
    int32_t lit = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4;
            lit += (p[0] + p[1] + p[2]) > 120 ? 1 : 0;
        }
    }
    return lit;
}

class TemplateMessages : public EglFixture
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

    // "OK" in a template, and a bevelled "Q" standing alone.
    void Compose(CSceneGraph& scene)
    {
        auto* headline = new C3DTemplate;
        CNode* templateNode = Place(scene, headline, nullptr, -0.3, 0.1, -3.0);
        for (const auto& [code, x] : {std::pair{'O', 0.0}, std::pair{'K', 0.75}}) {
            auto* glyph = new CCharacterPrimitive(code, m_font, headline, CCharacterPrimitive::kNoGlyphId,
                                                  CCharacterPrimitive::kNoBuildParameter, 1.0, 0);
            glyph->Surfaces().Surface(0)->diffuse = {1.0f, 0.9f, 0.3f, 1.0f};
            Place(scene, glyph, templateNode, x, 0.0, 0.0);
        }
        // As the template's layout does once its glyphs are placed.
        headline->UpdateLayout();
        auto free = MakeCharacter('Q', m_font);
        Extrude(*free, 0.1, CTextObject::kBevel);
        free->Surfaces().Surface(0)->diffuse = {0.4f, 0.8f, 1.0f, 1.0f};
        Place(scene, free.release(), nullptr, -0.3, -0.8, -3.0);
    }

    Image DrawCanvas(CSceneGraph& scene)
    {
        // As a view does before it draws: an open lets the context go.
        EXPECT_TRUE(m_context->MakeCurrent());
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
        return image;
    }

    CFontData* m_font = nullptr;
    FakeSceneOutput m_canvasOutput;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    TempDir m_dir;
};

TEST_F(TemplateMessages, AMessageWith3DTextLoadsShowsOnTheCanvasAndPlaysOnAir)
{
    ORVIA_START_GL_OR_SKIP(kCanvasWidth, kCanvasHeight);
    const QString path = QString::fromStdString(m_dir.file("00000300.orv"));
    PromptCollector prompts;

    CSceneGraph source(true);
    source.SetDefaultFrameBuffer(&m_canvasOutput);
    Compose(source);
    const Image before = DrawCanvas(source);
    EXPECT_GT(LitPixels(before.pixels.data(), before.width, before.height, before.stride), 2000);
    {
        CTimelineDoc document(std::make_unique<OneSceneFrameBuffers>(&source, &m_canvasOutput));
        ASSERT_TRUE(document.SaveMessage(path));
    }
    source.SetDefaultFrameBuffer(nullptr);

    // Opened on the canvas: the template with its two glyphs, initialised by
    // the load, and the free character, all with their geometry.
    CSceneGraph canvas(true);
    canvas.SetDefaultFrameBuffer(&m_canvasOutput);
    {
        CTimelineDoc document(std::make_unique<OneSceneFrameBuffers>(&canvas, &m_canvasOutput));
        ASSERT_TRUE(document.OpenMessage(path));
    }
    EXPECT_EQ(prompts.Count(), 0u);
    int32_t templates = 0, characters = 0;
    for (CNode* node = canvas.GetNextNode(nullptr); node; node = canvas.GetNextNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (auto* headline = dynamic_cast<C3DTemplate*>(primitive)) {
            ++templates;
            EXPECT_TRUE(headline->IsInitialised());
            EXPECT_EQ(node->GetChildCount(), 2);
        }
        if (auto* character = dynamic_cast<CCharacterPrimitive*>(primitive)) {
            ++characters;
            EXPECT_FALSE(character->IsGeometryPending());
            EXPECT_NE(character->GetVertexBuffer(), nullptr);
        }
    }
    EXPECT_EQ(templates, 1);
    EXPECT_EQ(characters, 3);
    const Image after = DrawCanvas(canvas);
    Image difference;
    const ImageDifference result = CompareImages(after, before, kCanvasTolerance, &difference);
    EXPECT_TRUE(result.Matches()) << result.differingPixels << " pixels differ by up to " << result.maxChannelDifference;
    canvas.SetDefaultFrameBuffer(nullptr);

    // Played on the virtual output.
    m_context->DoneCurrent();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    QuietFrameEvents events;
    ScopedService<IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, 0);
    const int32_t number = static_cast<int32_t>(getpid() % 1000000) + 300;
    output.SetNumber(number);
    output.SetFrameRate(120.0);
    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& onAirScene = *item->GetScene();
    onAirScene.SetDefaultFrameBuffer(&output);
    {
        CTimelineDoc document(std::make_unique<OneSceneFrameBuffers>(&onAirScene, &output));
        ASSERT_TRUE(document.OpenMessage(path, &onAirScene));
    }
    CSceneManager& onAir = *output.GetOutputSceneManager();
    ASSERT_GE(onAir.AddScene(item, 0x6000, false), 0);
    ASSERT_TRUE(onAir.StartOutput());
    ASSERT_TRUE(onAir.FinishPlay(60000));
    EXPECT_EQ(output.GetErrorMessage(), QString());

    CSharedFrameReader reader;
    ASSERT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    ASSERT_EQ(reader.ReadNext(&pixels, &frame), CSharedFrameReader::Result::Frame);
    EXPECT_GT(LitPixels(pixels.data(), reader.GetWidth(), reader.GetHeight(), reader.GetWidth() * 4), 2000);
    output.StopPlayThreads();
}

} // namespace
} // namespace orvia::test
