// The 3D edge and border effect drawn by the scene's render pass on
// llvmpipe (128 x 64): "VAW" with a soft edge (Steps 2, Taps 5, Softness 5),
// with a hard edge at Strength 1.0 with and without the obtuse-angle fix,
// and a soft border whose gradient an image modulates; the GL work a static
// edge costs per frame and what each kind of change redraws; where and how
// far a hard edge draws. ORVIA_UPDATE_REFERENCES=1 writes the pictures anew
// (tests/data/templates3d/).

#include "templates3d/Templates3dTestSupport.h"

#include "gl/GlewContext.h"
#include "gl/TGLMatrix.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/messaging/MessageQueue.h"
#include "render/TextureManager.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/edge/EdgeBorder.h"
#include "templates3d/edge/EdgeBorderGpu.h"
#include "templates3d/template/Template3D.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace orvia::test {
namespace {

using namespace orvia::edge;

constexpr int kWidth = 128;
constexpr int kHeight = 64;
constexpr int kTolerance = 8;
constexpr double kHalfWidth = 1.1;
constexpr double kHalfHeight = 0.55;

class EdgeImageCamera : public TestPrimitive, public ICameraRole
{
public:
    EdgeImageCamera() : TestPrimitive(ptype::PerspectiveCamera) { SetMask(ptype::kMaskCamera); }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        TGLMatrix<double> projection;
        projection.Frustum(-kHalfWidth, kHalfWidth, -kHalfHeight, kHalfHeight, 1.0, 10.0);
        projection.GetMatrix(matrix);
        return true;
    }
};

class EdgeBorderImages : public HostGLSurfaceTest<>
{
protected:
    EdgeBorderImages() : HostGLSurfaceTest<>(kWidth, kHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest<>::SetUp();
        if (!Ready())
            return;
        m_tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(m_tables->MakeCurrent(true));
        m_output.canvasStandard = CS::ForSize(kWidth, kHeight);
        m_scene.SetDefaultFrameBuffer(&m_output);
        ASSERT_GE(m_scene.AddLink(new CNode(new EdgeImageCamera, &m_scene, true), nullptr, -1, true), 0);
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        ASSERT_TRUE(m_node->SetEndFrame(100, false, false));

        m_template->Editor().SetOption(C3DTemplateEditor::kJustifyClip, 1);
        m_template->Editor().SetOption(C3DTemplateEditor::kFrameLaidOut, 1);
        m_template->Editor().SetBox(0.0, 4.0, 0.0, -1.0);
        m_template->SetJustification(0x50002, true);
        // The glyphs are drawn as one text (not objects of their own).
        m_template->SetAnimateElements(false);
    }
    void TearDown() override
    {
        MessageQueue::ForCurrentThread()->DispatchAvailable();
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        CCharacterPrimitive::ClearDefaultFontData();
        if (m_tables)
            m_tables->MakeCurrent(false);
        m_tables.reset();
        HostGLSurfaceTest<>::TearDown();
    }
    void Parse(const std::string& body)
    {
        const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs28 " + body + "}";
        ASSERT_EQ(m_template->ParseRtf(rtf.c_str()), S_OK);
    }
    // An edge effect joined to the template as the effects page adds one:
    // made ready, default keys, its values keyed at frame 0.
    C3DEdgeBorder& AddEdge(int32_t steps, bool fixObtuseAngle = false)
    {
        auto made = std::make_unique<C3DEdgeBorder>(m_template);
        C3DEdgeBorder& edge = *made;
        edge.SetSteps(steps);
        edge.SetFixObtuseAngle(fixObtuseAngle);
        edge.SetThreshold(fixObtuseAngle ? 1.5f : 1.0f);
        EXPECT_TRUE(edge.Initialize());
        m_template->InsertObjectEffect(std::move(made), -1);
        edge.CreateDefaultKeys(true);
        return edge;
    }
    static void Colour(C3DEdgeBorder& edge)
    {
        edge.SetCornerColour(0, CornerColour{0x0000FFFF, 255}); // yellow top-left
        edge.SetCornerColour(1, CornerColour{0x000080FF, 255});
        edge.SetCornerColour(2, CornerColour{0x000000FF, 255}); // red bottom-right
        edge.SetCornerColour(3, CornerColour{0x0000C0FF, 255});
    }
    void Key(C3DEdgeBorder& edge) { edge.SetKeys(kAllGroups, 0); }
    void Draw()
    {
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-kHalfWidth, kHalfWidth, -kHalfHeight, kHalfHeight, 1.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_scene.Render(-1, 0, 0, 0, false);
        glFinish();
    }
    void DrawAndCompare(const std::string& reference)
    {
        Draw();
        ExpectSurfaceMatchesReference("templates3d/" + reference, kTolerance);
    }

    FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;

private:
    std::unique_ptr<CGlewContext> m_tables;
};

TEST_F(EdgeBorderImages, ASoftEdgeOfTwoStepsAroundVAW)
{
    Parse("VAW");
    C3DEdgeBorder& edge = AddEdge(2);
    Colour(edge);
    edge.SetTaps(5);
    edge.SetSoftness(5.0f);
    edge.SetStrength(2.0f);
    Key(edge);
    DrawAndCompare("edge_soft_VAW");
    const GpuCounters& counters = edge.Gpu().counters;
    EXPECT_EQ(counters.blurPasses, 4);
    EXPECT_EQ(counters.lastPassSources, (std::vector<GLenum>{GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1,
                                                             GL_COLOR_ATTACHMENT2, GL_COLOR_ATTACHMENT1}));
    EXPECT_EQ(counters.composites, 1);
}

TEST_F(EdgeBorderImages, AStaticSoftEdgeCostsTwoBlurPassesAStepAndOneComposite)
{
    Parse("VAW");
    C3DEdgeBorder& edge = AddEdge(2);
    Colour(edge);
    Key(edge);
    Draw();
    const GpuCounters before = edge.Gpu().counters;
    ASSERT_EQ(before.gradientDraws, 1);
    ASSERT_EQ(before.kernelComputes, 1);
    Draw();
    const GpuCounters& after = edge.Gpu().counters;
    EXPECT_EQ(after.blurPasses - before.blurPasses, 4);
    EXPECT_EQ(after.composites - before.composites, 1);
    EXPECT_EQ(after.gradientDraws, before.gradientDraws) << "the gradient stays";
    EXPECT_EQ(after.kernelComputes, before.kernelComputes);
    EXPECT_EQ(after.strengthSends, before.strengthSends);

    struct Change
    {
        const char* what;
        void (*apply)(C3DEdgeBorder&);
        int32_t gradient, kernel, strength;
    };
    const Change changes[] = {
        {"Strength", [](C3DEdgeBorder& e) { e.SetStrength(1.5f); }, 0, 0, 1},
        {"a corner's alpha", [](C3DEdgeBorder& e) { e.SetCornerColour(2, 1, 0, 0, 0.5f); }, 1, 0, 0},
        {"Softness", [](C3DEdgeBorder& e) { e.SetSoftness(3.0f); }, 0, 1, 0},
    };
    for (const Change& change : changes) {
        const GpuCounters was = edge.Gpu().counters;
        change.apply(edge);
        Key(edge);
        Draw();
        const GpuCounters& now = edge.Gpu().counters;
        EXPECT_EQ(now.gradientDraws - was.gradientDraws, change.gradient) << change.what;
        EXPECT_EQ(now.kernelComputes - was.kernelComputes, change.kernel) << change.what;
        EXPECT_EQ(now.strengthSends - was.strengthSends, change.strength) << change.what;
    }
}

TEST_F(EdgeBorderImages, ChangingStepsKeepsOrRemakesTheTarget)
{
    Parse("VAW");
    C3DEdgeBorder& edge = AddEdge(2);
    const CFrameBufferObject* soft = edge.Gpu().target.get();
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(soft->GetName(), QStringLiteral("Soft Edge"));
    edge.SetSteps(3);
    EXPECT_EQ(edge.Gpu().target.get(), soft);
    EXPECT_EQ(edge.Gpu().counters.targetsMade, 1);
    edge.SetSteps(0);
    ASSERT_NE(edge.Gpu().target, nullptr);
    EXPECT_EQ(edge.Gpu().target->GetName(), QStringLiteral("Hard Edge"));
    EXPECT_EQ(edge.Gpu().counters.targetsMade, 2);
    EXPECT_EQ(edge.Gpu().state.width, 0) << "the blur state starts again";
    EXPECT_TRUE(edge.SetSizeIndex(4));
    EXPECT_EQ(edge.Gpu().target->Width(), 1024);
}

TEST_F(EdgeBorderImages, AHardEdgeAtStrengthOneFromTheEdgeBuffers)
{
    // A new template draws its glyphs as one text from a buffer, and its
    // hard edge from the effect's own two buffers: every ring filled, then
    // every outer line.
    Parse("VAW");
    ASSERT_TRUE(m_template->IsVertexBufferMode());
    C3DEdgeBorder& edge = AddEdge(0);
    Colour(edge);
    edge.SetStrength(1.0f);
    Key(edge);
    DrawAndCompare("edge_hard_VAW");
    const GpuCounters& counters = edge.Gpu().counters;
    EXPECT_EQ(counters.bufferGlyphs, 3);
    EXPECT_EQ(counters.bufferBuilds, 1);
    Draw();
    EXPECT_EQ(counters.bufferBuilds, 1) << "a static edge draws from the same buffers";
    edge.SetStrength(1.5f);
    Key(edge);
    Draw();
    Draw();
    EXPECT_EQ(counters.bufferBuilds, 2) << "a new Strength builds them once";
}

TEST_F(EdgeBorderImages, AHardEdgeAroundTheGlyphNodes)
{
    // Without vertex-buffer mode each glyph's ring draws with the glyph's
    // own transform, its outer line right after its fill.
    Parse("VAW");
    m_template->SetFlag(C3DTemplate::kVertexBufferMode, false);
    C3DEdgeBorder& edge = AddEdge(0);
    Colour(edge);
    edge.SetStrength(1.0f);
    Key(edge);
    DrawAndCompare("edge_hard_VAW_nodes");
    EXPECT_EQ(edge.Gpu().counters.glyphRingsDrawn, 3);
    EXPECT_EQ(edge.Gpu().counters.bufferBuilds, 0);
}

TEST_F(EdgeBorderImages, AHardEdgeFollowsItsTemplateOnBothWalks)
{
    Parse("VAW");
    C3DEdgeBorder& edge = AddEdge(0);
    Colour(edge);
    edge.SetStrength(0.3f);
    Key(edge);
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 0, 0.8, -1, 1, nullptr, false));
    DrawAndCompare("edge_hard_moved_buffers");
    m_template->SetFlag(C3DTemplate::kVertexBufferMode, false);
    DrawAndCompare("edge_hard_moved_nodes");
}

TEST_F(EdgeBorderImages, AMovedHardEdgeFillsTheFaceBehindTheGlyphsOnBothWalks)
{
    Parse("VAW");
    C3DEdgeBorder& edge = AddEdge(0);
    Colour(edge);
    edge.SetStrength(0.1f);
    edge.SetOffset(0, 0.06f);
    edge.SetOffset(1, -0.06f);
    Key(edge);
    DrawAndCompare("edge_hard_moved_face_buffers");
    m_template->SetFlag(C3DTemplate::kVertexBufferMode, false);
    DrawAndCompare("edge_hard_moved_face_nodes");
}

TEST_F(EdgeBorderImages, AHardEdgeWithTheObtuseAngleFix)
{
    // The glyphs build their rings with the fix when the effect joins.
    Parse("VAW");
    C3DEdgeBorder& edge = AddEdge(0, true);
    Colour(edge);
    edge.SetStrength(1.0f);
    Key(edge);
    DrawAndCompare("edge_hard_VAW_fixed");
}

TEST_F(EdgeBorderImages, AHardEdgeSkipsTheSpaceAndDrawsNothingWhenTransparent)
{
    Parse("A B");
    C3DEdgeBorder& edge = AddEdge(0);
    Colour(edge);
    Key(edge);
    Draw();
    EXPECT_EQ(edge.Gpu().counters.bufferGlyphs, 2) << "the space has no ring";
    const int32_t drawn = edge.Gpu().counters.bufferDraws;
    ASSERT_TRUE(m_node->SetKeyFrame(attr::Transparency, 0, 100.0, -1, 1, nullptr, false));
    Draw();
    EXPECT_EQ(edge.Gpu().counters.bufferDraws, drawn);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(EdgeBorderImages, APositiveZOffsetDrawsAfterTheGlyphsAndLaterEdgesDrawNearer)
{
    Parse("A");
    C3DEdgeBorder& first = AddEdge(0);
    C3DEdgeBorder& second = AddEdge(0);
    EXPECT_EQ(first.EdgeDepthRank(), 2);
    EXPECT_EQ(second.EdgeDepthRank(), 1) << "0.0005 nearer than the first";
    second.SetEnabled(false);
    second.SetKeys(kEnabledGroup, 0);
    first.SetOffset(2, 0.5f);
    Key(first);
    Draw();
    EXPECT_EQ(first.Gpu().counters.hardEdgeDraws, 1);
    first.SetTarget(m_template);
    first.RenderStage(0);
    EXPECT_EQ(first.Gpu().counters.hardEdgeDraws, 1) << "nothing before the glyphs";
    first.RenderStage(1);
    EXPECT_EQ(first.Gpu().counters.hardEdgeDraws, 2);
    EXPECT_EQ(second.Gpu().counters.hardEdgeDraws, 0) << "a disabled edge draws nothing";
}

TEST_F(EdgeBorderImages, APickingPassDrawsNeitherASoftNorAHardEdge)
{
    // The canvas picks by drawing the scene in selection mode: the glyphs
    // answer the pick, the edges draw nothing and make no target pass.
    Parse("A");
    C3DEdgeBorder& hard = AddEdge(0);
    Key(hard);
    C3DEdgeBorder& soft = AddEdge(1);
    Key(soft);
    std::array<GLuint, 256> hits{};
    glSelectBuffer(static_cast<GLsizei>(hits.size()), hits.data());
    glRenderMode(GL_SELECT);
    Draw();
    glRenderMode(GL_RENDER);
    EXPECT_EQ(hard.Gpu().counters.hardEdgeDraws, 0);
    EXPECT_EQ(soft.Gpu().counters.composites, 0);
    EXPECT_EQ(soft.Gpu().counters.blurPasses, 0);
    // Drawn again outside a pick, both draw (the hard edge also in the soft
    // edge's pass into its target).
    Draw();
    EXPECT_GT(hard.Gpu().counters.hardEdgeDraws, 0);
    EXPECT_EQ(soft.Gpu().counters.composites, 1);
}

TEST_F(EdgeBorderImages, AnImageModulatesTheSoftBorder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Green and white stripes four pixels wide.
    Image stripes(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* pixel = stripes.pixels.data() + y * stripes.stride + x * 4;
            const bool white = (x / 4) % 2 != 0;
            pixel[0] = white ? 255 : 0;
            pixel[1] = 255;
            pixel[2] = white ? 255 : 0;
            pixel[3] = 255;
        }
    }
    const QString file = folder.filePath(QStringLiteral("stripes.png"));
    ASSERT_TRUE(WritePng(file.toStdString(), stripes));
    Parse("VAW");
    C3DEdgeBorder& edge = AddEdge(1);
    edge.SetCornerColour(0, CornerColour{0x00FFFFFF, 255});
    edge.SetCornerColour(1, CornerColour{0x00FFFFFF, 255});
    edge.SetCornerColour(2, CornerColour{0x00FFFFFF, 255});
    edge.SetCornerColour(3, CornerColour{0x00FFFFFF, 255});
    edge.SetStrength(3.0f);
    ASSERT_TRUE(edge.SetImage(file));
    EXPECT_NE(edge.GetImageTexture(), 0u);
    std::vector<QString> files;
    edge.CollectTextures(files);
    EXPECT_EQ(files.size(), 1u);
    Key(edge);
    DrawAndCompare("edge_soft_image_VAW");
    EXPECT_TRUE(edge.SetImage(file.toUpper())) << "the same file in other case";
    EXPECT_FALSE(edge.SetImage(folder.filePath(QStringLiteral("missing.png"))));
    EXPECT_EQ(edge.GetImageTexture(), 0u);
}

// Moves a shader file away for the test's length.
class MissingShader
{
public:
    explicit MissingShader(const std::string& name)
        : m_path(orvia::ServiceOrDefault<PathService>().ProgramFolder() + "/Shaders/" + name), m_moved(m_path + ".away")
    {
        m_done = std::rename(m_path.c_str(), m_moved.c_str()) == 0;
    }
    ~MissingShader()
    {
        if (m_done)
            std::rename(m_moved.c_str(), m_path.c_str());
    }
    bool Done() const { return m_done; }

private:
    std::string m_path;
    std::string m_moved;
    bool m_done = false;
};

TEST_F(EdgeBorderImages, AProgramThatCannotBeMadeLeavesItsSlotEmptyAndDrawsNothing)
{
    Parse("VAW");
    const bool headless = orvia::ServiceOrDefault<PromptService>().IsHeadless();
    orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
    C3DEdgeBorder* edge = nullptr;
    {
        MissingShader away("3DEdgeMult.frag");
        ASSERT_TRUE(away.Done());
        auto made = std::make_unique<C3DEdgeBorder>(m_template);
        edge = made.get();
        edge->SetSteps(2);
        EXPECT_FALSE(edge->Initialize());
        EXPECT_NE(edge->Gpu().blur, nullptr);
        EXPECT_EQ(edge->Gpu().composite, nullptr) << "no half-made program stays in its slot";
        m_template->InsertObjectEffect(std::move(made), -1);
        edge->CreateDefaultKeys(true);
        Draw();
        EXPECT_EQ(edge->Gpu().counters.composites, 0);
        EXPECT_EQ(edge->Gpu().counters.blurPasses, 0);
    }
    // Once the file is back the next initialisation makes the missing program.
    EXPECT_TRUE(edge->Initialize());
    Draw();
    EXPECT_EQ(edge->Gpu().counters.composites, 1);
    orvia::ServiceOrDefault<PromptService>().SetHeadless(headless);
}

TEST(EdgeBufferCoordinates, CoordinatesWithinOneStepOfZeroOrOneSnap)
{
    EXPECT_EQ(SnapUnit(0.99999995f), 1.0f);
    EXPECT_EQ(SnapUnit(5e-08f), 0.0f);
    EXPECT_EQ(SnapUnit(-5e-08f), 0.0f);
    EXPECT_EQ(SnapUnit(0.9999f), 0.9999f);
    EXPECT_EQ(SnapUnit(0.5f), 0.5f);
}

} // namespace
} // namespace orvia::test
