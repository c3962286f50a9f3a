// A 3D template's view scale read from the scene's camera and the output's
// raster: the world per pixel measured once, the screen scale pair whose
// product is ten, nothing without a camera or an output, and new glyphs of
// RTF text sized by their font through it, as tall as the lines they stand in.

#include "templates3d/Templates3dTestSupport.h"

#include "gl/TGLMatrix.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orvia::test {
namespace {

constexpr double kFieldOfView = 45.0;
constexpr int kRasterWidth = 1920;
constexpr int kRasterHeight = 1080;

// A camera that keeps a perspective projection (no view matrix of its own).
class ViewScaleCamera : public TestPrimitive, public ICameraRole
{
public:
    ViewScaleCamera() : TestPrimitive(ptype::PerspectiveCamera) { SetMask(ptype::kMaskCamera); }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        if (!projects)
            return false;
        TGLMatrix<double> projection;
        if (pixelUnits)
            projection.Ortho(-kRasterWidth / 2.0, kRasterWidth / 2.0, -kRasterHeight / 2.0, kRasterHeight / 2.0, 0.1, 100.0);
        else
            projection.Perspective(kFieldOfView, double(kRasterWidth) / kRasterHeight, 0.1, 100.0);
        projection.GetMatrix(matrix);
        return true;
    }
    bool projects = true;
    // An orthographic camera whose world unit is one pixel.
    bool pixelUnits = false;
};

class TemplateViewScale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_output.canvasStandard = CS::ForSize(kRasterWidth, kRasterHeight);
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_camera = new ViewScaleCamera;
        ASSERT_GE(m_scene.AddLink(new CNode(m_camera, &m_scene, true), nullptr, -1, true), 0);
        m_template = new C3DTemplate;
        ASSERT_GE(m_scene.AddLink(new CNode(m_template, &m_scene, true), nullptr, -1, true), 0);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        CCharacterPrimitive::ClearDefaultFontData();
    }
    // The world height the raster covers at the template's plane, two units
    // in front of the camera.
    static double RasterWorldHeight() { return 2.0 * 2.0 * std::tan(kFieldOfView / 2.0 * M_PI / 180.0); }

    FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    ViewScaleCamera* m_camera = nullptr;
    C3DTemplate* m_template = nullptr;
};

TEST_F(TemplateViewScale, TheWorldPerPixelIsMeasuredOnceFromTheCamera)
{
    EXPECT_EQ(m_template->MeasureViewScale(), 1);
    EXPECT_NEAR(m_template->GetWorldPerPixel(), RasterWorldHeight() / kRasterHeight, 1e-12);
    // Measured: later calls keep it, whatever the camera does now.
    m_camera->projects = false;
    EXPECT_EQ(m_template->MeasureViewScale(), 0);
    EXPECT_NEAR(m_template->GetWorldPerPixel(), RasterWorldHeight() / kRasterHeight, 1e-12);
}

TEST_F(TemplateViewScale, TheScreenScalePairMultipliesToTen)
{
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        const double tenPixels = m_template->GetScreenScale(vertical, true);
        const double perUnit = m_template->GetScreenScale(vertical, false);
        EXPECT_GT(tenPixels, 0.0);
        EXPECT_NEAR(tenPixels * perUnit, 10.0, 1e-9);
        EXPECT_NEAR(tenPixels, 10.0 * RasterWorldHeight() / kRasterHeight, 1e-12);
    }
}

TEST_F(TemplateViewScale, NothingIsMeasuredWithoutACameraProjectionOrAnOutput)
{
    const struct
    {
        const char* name;
        bool projects;
        bool output;
    } cases[] = {{"a camera without a projection", false, true}, {"no output", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_camera->projects = c.projects;
        m_scene.SetDefaultFrameBuffer(c.output ? &m_output : nullptr);
        EXPECT_EQ(m_template->MeasureViewScale(), 0);
        EXPECT_EQ(m_template->GetWorldPerPixel(), 0.0);
        EXPECT_EQ(m_template->GetScreenScale(false, true), 0.0);
        EXPECT_EQ(m_template->GetScreenScale(true, false), 0.0);
    }
}

TEST_F(TemplateViewScale, TheTextBoxOnTheScreen)
{
    m_camera->pixelUnits = true;
    m_template->Editor().SetBox(0.0, 10.2, 2.0, -2.0);
    double left = 0, right = 0, lower = 0, upper = 0;
    ASSERT_TRUE(m_template->GetTextBoxScreenRect(&left, &right, &lower, &upper, false, false));
    // The origin shows in the middle of the raster; rows count from the top.
    EXPECT_NEAR(left, 960.0, 1e-9);
    EXPECT_NEAR(right, 970.2, 1e-9);
    EXPECT_NEAR(lower, 542.0, 1e-9);
    EXPECT_NEAR(upper, 538.0, 1e-9);
    ASSERT_TRUE(m_template->GetTextBoxScreenRect(&left, &right, &lower, &upper, false, true));
    EXPECT_NEAR(left, 0.0, 1e-9);
    EXPECT_NEAR(right, 10.2, 1e-9);
    EXPECT_NEAR(lower, 2.0, 1e-9);
    EXPECT_NEAR(upper, -2.0, 1e-9);
    // 10.2 by 4 pixels gives 17 by 10.
    int32_t width = 0, height = 0;
    ASSERT_TRUE(m_template->GetTextBoxScreenSize(&width, &height));
    EXPECT_EQ(width, 17);
    EXPECT_EQ(height, 10);
    m_scene.SetDefaultFrameBuffer(nullptr);
    EXPECT_FALSE(m_template->GetTextBoxScreenSize(&width, &height));
}

// An output that draws its current view angle in the left half of its
// raster's width and height.
class HalfViewAngleOutput : public FakeSceneOutput
{
public:
    bool GetViewAngleViewport(int32_t viewport[4]) const override
    {
        viewport[0] = 0;
        viewport[1] = 0;
        viewport[2] = kRasterWidth / 2;
        viewport[3] = kRasterHeight / 2;
        return true;
    }
};

TEST_F(TemplateViewScale, TheTextBoxOnTheScreenInTheViewAngleOrTheWholeRaster)
{
    HalfViewAngleOutput output;
    output.canvasStandard = CS::ForSize(kRasterWidth, kRasterHeight);
    m_scene.SetDefaultFrameBuffer(&output);
    m_camera->pixelUnits = true;
    m_template->Editor().SetBox(0.0, 10.2, 2.0, -2.0);
    const struct
    {
        const char* name;
        bool frameBufferViewport;
        double left, right, lower, upper;
    } cases[] = {{"the view angle's viewport", false, 480.0, 485.1, 271.0, 269.0},
                 {"the frame buffer's raster", true, 960.0, 970.2, 542.0, 538.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double left = 0, right = 0, lower = 0, upper = 0;
        ASSERT_TRUE(m_template->GetTextBoxScreenRect(&left, &right, &lower, &upper, false, false, -1, -1,
                                                     c.frameBufferViewport));
        EXPECT_NEAR(left, c.left, 1e-9);
        EXPECT_NEAR(right, c.right, 1e-9);
        EXPECT_NEAR(lower, c.lower, 1e-9);
        EXPECT_NEAR(upper, c.upper, 1e-9);
    }
    // Without a raster the whole-raster viewport cannot be had.
    output.canvasStandard.reset();
    double left = 0, right = 0, lower = 0, upper = 0;
    EXPECT_FALSE(m_template->GetTextBoxScreenRect(&left, &right, &lower, &upper, false, false, -1, -1, true));
    m_scene.SetDefaultFrameBuffer(&m_output);
}

// With a GL context current, the template's own transformation moves the
// box: the fit scales it is drawn at take back the division by them.
class TemplateViewScaleOnGL : public HostGLSurfaceTest<TemplateViewScale>
{
protected:
    TemplateViewScaleOnGL() : HostGLSurfaceTest<TemplateViewScale>(64, 64) {}
};

TEST_F(TemplateViewScaleOnGL, TheNodeTransformationMovesTheTextBox)
{
    m_camera->pixelUnits = true;
    m_template->Editor().SetBox(0.0, 10.2, 2.0, -2.0);
    m_template->SetSizeToFitWidth(true);
    m_template->SetSizeToFitHeight(true);
    m_template->SetFitScales(0.5, 0.5);
    const struct
    {
        const char* name;
        bool nodeTransform;
        double right, upper;
    } cases[] = {{"the box at the fit scales", false, 980.4, 536.0}, {"drawn by the node", true, 970.2, 538.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double left = 0, right = 0, lower = 0, upper = 0;
        ASSERT_TRUE(m_template->GetTextBoxScreenRect(&left, &right, &lower, &upper, c.nodeTransform, false));
        EXPECT_NEAR(left, 960.0, 1e-6);
        EXPECT_NEAR(right, c.right, 1e-4);
        EXPECT_NEAR(upper, c.upper, 1e-4);
    }
}

TEST_F(TemplateViewScale, NewGlyphsAreAsTallAsTheLinesOfTheirFont)
{
    ASSERT_EQ(m_template->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 Hx}"), S_OK);
    ASSERT_GT(m_template->GetWorldPerPixel(), 0.0);
    CRichTextPara& para = *m_template->GetPara();
    const CRichTextGlyph* glyph = para.GetGlyph(para.GetChar(0)->GetFirstGlyph());
    ASSERT_NE(glyph, nullptr);
    ASSERT_NE(glyph->GetNode(), nullptr);
    auto* h = dynamic_cast<CCharacterPrimitive*>(glyph->GetNode()->GetPrimitive());
    ASSERT_NE(h, nullptr);
    EXPECT_DOUBLE_EQ(h->CharacterObject().GetScaleValue(true), m_template->GetGlyphScale(h->GetFontData()));
    // The capital's height is most of its font's ascent, as on paper.
    double ascent = 0.0;
    ASSERT_TRUE(m_template->GetFontMetrics(h->GetFontData(), nullptr, &ascent, nullptr));
    float box[6];
    h->GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
    const double capital = box[3] - box[2];
    EXPECT_GT(capital, 0.6 * ascent);
    EXPECT_LT(capital, ascent);
}

TEST_F(TemplateViewScale, GlyphsMadeBeforeTheMeasureTakeTheirSizeWithIt)
{
    // Laid out with no output to measure against: one world unit per em.
    m_scene.SetDefaultFrameBuffer(nullptr);
    ASSERT_EQ(m_template->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 ab}"), S_OK);
    CRichTextPara* para = m_template->GetPara();
    const auto scaleOf = [&](int32_t index) {
        const CRichTextGlyph* glyph = para->GetGlyph(para->GetChar(index)->GetFirstGlyph());
        auto* character = dynamic_cast<CCharacterPrimitive*>(glyph->GetNode()->GetPrimitive());
        return character->CharacterObject().GetScaleValue(true);
    };
    EXPECT_EQ(scaleOf(0), 1.0);
    // The same letters and a new one once the output is there: all one size.
    m_scene.SetDefaultFrameBuffer(&m_output);
    ASSERT_EQ(m_template->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 abc}"), S_OK);
    para = m_template->GetPara();
    EXPECT_LT(scaleOf(2), 1.0);
    EXPECT_DOUBLE_EQ(scaleOf(0), scaleOf(2));
    EXPECT_DOUBLE_EQ(scaleOf(1), scaleOf(2));
}

} // namespace
} // namespace orvia::test
