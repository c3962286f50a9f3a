// A hard edge on air on llvmpipe (128 x 64): a crawl drawn by the scene's
// render pass through its text manager and batched buffer, its edge drawn
// from the effect's buffers with each unit's position, rebuilt as units
// enter and retire; without the batched buffer, glyph by glyph. ORVIA_UPDATE_REFERENCES=1 writes the picture anew
// (tests/data/templates3d/).

#include "templates3d/Templates3dTestSupport.h"

#include "gl/GlewContext.h"
#include "gl/TGLMatrix.h"
#include "platform/egl/GLHeaders.h"
#include "platform/messaging/MessageQueue.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateVBO.h"
#include "templates3d/textmgr/RenderUnit.h"
#include "templates3d/textmgr/TextManager.h"
#include "templates3d/edge/EdgeBorder.h"
#include "templates3d/edge/EdgeBorderGpu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvia::test {
namespace {

constexpr int kEdgeOnAirWidth = 128;
constexpr int kEdgeOnAirHeight = 64;
constexpr int kEdgeOnAirTolerance = 8;
constexpr double kEdgeOnAirHalfWidth = 1.1;
constexpr double kEdgeOnAirHalfHeight = 0.55;
constexpr uint32_t kEdgeOnAirSceneRunning = 0x4u;
constexpr double kEdgeOnAirWorldPerPixel = 0.004;

class EdgeOnAirCamera : public TestPrimitive, public ICameraRole
{
public:
    EdgeOnAirCamera() : TestPrimitive(ptype::PerspectiveCamera) { SetMask(ptype::kMaskCamera); }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        TGLMatrix<double> projection;
        projection.Frustum(-kEdgeOnAirHalfWidth, kEdgeOnAirHalfWidth, -kEdgeOnAirHalfHeight, kEdgeOnAirHalfHeight, 1.0, 10.0);
        projection.GetMatrix(matrix);
        return true;
    }
};

class EdgeOnAir : public HostGLSurfaceTest<>
{
protected:
    EdgeOnAir() : HostGLSurfaceTest<>(kEdgeOnAirWidth, kEdgeOnAirHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest<>::SetUp();
        if (!Ready())
            return;
        m_tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(m_tables->MakeCurrent(true));
        m_output.canvasStandard = CS::ForSize(kEdgeOnAirWidth, kEdgeOnAirHeight);
        m_output.fieldPlay = true;
        m_output.fieldOneFirst = true;
        m_scene.SetDefaultFrameBuffer(&m_output);
        ASSERT_GE(m_scene.AddLink(new CNode(new EdgeOnAirCamera, &m_scene, true), nullptr, -1, true), 0);
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        ASSERT_TRUE(m_node->SetEndFrame(600, false, false));
        m_template->SetWorldPerPixel(kEdgeOnAirWorldPerPixel);
        m_template->Editor().SetBox(-1.5, 1.5, 0.6, -0.6);
        m_template->Editor().SetFrameRate(30.0f);
        m_template->Editor().SetOption(C3DTemplateEditor::kFreezeRate, 1);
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
    C3DTextMgr& GoOnAir(int32_t mode, double rate)
    {
        m_template->Editor().SetRate(rate);
        m_template->SetAnimationMode(mode);
        m_scene.SetPlayStateWord(kEdgeOnAirSceneRunning);
        m_template->Enable(1);
        return *m_template->GetTextManager();
    }
    // One field as the output draws it.
    void DrawField(int32_t frame, int32_t field)
    {
        glViewport(0, 0, kEdgeOnAirWidth, kEdgeOnAirHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-kEdgeOnAirHalfWidth, kEdgeOnAirHalfWidth, -kEdgeOnAirHalfHeight, kEdgeOnAirHalfHeight, 1.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_scene.Render(-1, frame, field, 0, false);
        glFinish();
    }

    FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;

private:
    std::unique_ptr<CGlewContext> m_tables;
};

TEST_F(EdgeOnAir, ACrawlKeepsItsHardEdgeAsItsUnitsMove)
{
    Parse("Crawl news");
    auto made = std::make_unique<C3DEdgeBorder>(m_template);
    C3DEdgeBorder& edge = *made;
    edge.SetSteps(0);
    ASSERT_TRUE(edge.Initialize());
    m_template->InsertObjectEffect(std::move(made), -1);
    edge.CreateDefaultKeys(true);
    edge.SetCornerColour(0, edge::CornerColour{0x0000FFFF, 255});
    edge.SetCornerColour(1, edge::CornerColour{0x0000FFFF, 255});
    edge.SetCornerColour(2, edge::CornerColour{0x000000FF, 255});
    edge.SetCornerColour(3, edge::CornerColour{0x000000FF, 255});
    edge.SetStrength(0.2f);
    edge.SetKeys(edge::kAllGroups, 0);
    GoOnAir(C3DTemplateEditor::kCrawl, 0.01);
    for (int32_t frame = 0; frame <= 60; ++frame) {
        for (int32_t field : {1, 2})
            DrawField(frame, field);
    }
    ExpectSurfaceMatchesReference("templates3d/edge_onair_crawl_f60", kEdgeOnAirTolerance);
    const edge::GpuCounters& counters = edge.Gpu().counters;
    EXPECT_GT(counters.bufferDraws, 0);
    EXPECT_GT(counters.bufferGlyphs, 0);
    EXPECT_EQ(edge.Gpu().unitSerials.size(), static_cast<size_t>(m_template->GetTextManager()->GetRenderUnitCount()));
}

// Without vertex-buffer mode the crawl's units draw their glyphs one by
// one, and so does the edge: each glyph's ring at its unit's position (the
// picture differs from the buffered one only in the edges' smoothing).
TEST_F(EdgeOnAir, WithoutTheBatchedBufferTheEdgeFollowsEachUnitsGlyphs)
{
    m_template->SetFlag(C3DTemplate::kVertexBufferMode, false);
    Parse("Crawl news");
    auto made = std::make_unique<C3DEdgeBorder>(m_template);
    C3DEdgeBorder& edge = *made;
    edge.SetSteps(0);
    ASSERT_TRUE(edge.Initialize());
    m_template->InsertObjectEffect(std::move(made), -1);
    edge.CreateDefaultKeys(true);
    edge.SetCornerColour(0, edge::CornerColour{0x0000FFFF, 255});
    edge.SetCornerColour(1, edge::CornerColour{0x0000FFFF, 255});
    edge.SetCornerColour(2, edge::CornerColour{0x000000FF, 255});
    edge.SetCornerColour(3, edge::CornerColour{0x000000FF, 255});
    edge.SetStrength(0.2f);
    edge.SetKeys(edge::kAllGroups, 0);
    GoOnAir(C3DTemplateEditor::kCrawl, 0.01);
    ASSERT_FALSE(m_template->IsVertexBufferMode());
    for (int32_t frame = 0; frame <= 60; ++frame) {
        for (int32_t field : {1, 2})
            DrawField(frame, field);
    }
    ExpectSurfaceMatchesReference("templates3d/edge_onair_crawl_units_f60", kEdgeOnAirTolerance);
    const edge::GpuCounters& counters = edge.Gpu().counters;
    EXPECT_EQ(counters.bufferDraws, 0);
    EXPECT_GT(counters.glyphRingsDrawn, counters.hardEdgeDraws) << "rings drawn glyph by glyph";
}

TEST_F(EdgeOnAir, ASoftEdgeDrawsAfterTheTemplateWhileTheSceneIsOnAir)
{
    Parse("Crawl news");
    // The glyphs are drawn as one text (a soft edge skips a template whose
    // glyphs animate on their own).
    m_template->SetAnimateElements(false);
    auto made = std::make_unique<C3DEdgeBorder>(m_template);
    C3DEdgeBorder& edge = *made;
    edge.SetSteps(1);
    ASSERT_TRUE(edge.Initialize());
    m_template->InsertObjectEffect(std::move(made), -1);
    edge.CreateDefaultKeys(true);
    for (int32_t k = 0; k < 4; ++k)
        edge.SetCornerColour(k, edge::CornerColour{0x0000FFFF, 255});
    edge.SetStrength(3.0f);
    edge.SetKeys(edge::kAllGroups, 0);
    GoOnAir(C3DTemplateEditor::kCrawl, 0.01);
    for (int32_t frame = 0; frame <= 30; ++frame) {
        for (int32_t field : {1, 2})
            DrawField(frame, field);
    }
    ExpectSurfaceMatchesReference("templates3d/edge_onair_soft_f30", kEdgeOnAirTolerance);
    // One soft edge a field, two blur passes each.
    EXPECT_EQ(edge.Gpu().counters.composites, 62);
    EXPECT_EQ(edge.Gpu().counters.blurPasses, 124);
}

} // namespace
} // namespace orvia::test
