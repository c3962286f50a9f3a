// Reference pictures of 3D template layouts on llvmpipe (128 x 64): a
// headline in a 4 x 1 frame wrapped and centred, shrunk to one line, shrunk
// to its minimum of 0.5 and clipped there, and an Arabic line read right to
// left. The scene's camera gives the view scale the glyphs take their
// fonts' sizes from; the frame is centred across and laid out from the top.
// ORVIA_UPDATE_REFERENCES=1 writes them anew (tests/data/templates3d/).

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

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvia::test {
namespace {

constexpr int kImageWidth = 128;
constexpr int kImageHeight = 64;
constexpr int kImageTolerance = 8;
// At the near plane 1 the picture spans 2.2 by 1.1: the template's plane,
// two units away, shows 4.4 by 2.2 around the 4 by 1 frame.
constexpr double kLayoutHalfWidth = 1.1;
constexpr double kLayoutHalfHeight = 0.55;

class LayoutImageCamera : public TestPrimitive, public ICameraRole
{
public:
    LayoutImageCamera() : TestPrimitive(ptype::PerspectiveCamera) { SetMask(ptype::kMaskCamera); }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        TGLMatrix<double> projection;
        projection.Frustum(-kLayoutHalfWidth, kLayoutHalfWidth, -kLayoutHalfHeight, kLayoutHalfHeight, 1.0, 10.0);
        projection.GetMatrix(matrix);
        return true;
    }
};

class TemplateLayoutImages : public HostGLSurfaceTest<>
{
protected:
    TemplateLayoutImages() : HostGLSurfaceTest<>(kImageWidth, kImageHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest<>::SetUp();
        if (!Ready())
            return;
        m_tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(m_tables->MakeCurrent(true));
        m_output.canvasStandard = CS::ForSize(kImageWidth, kImageHeight);
        m_scene.SetDefaultFrameBuffer(&m_output);
        ASSERT_GE(m_scene.AddLink(new CNode(new LayoutImageCamera, &m_scene, true), nullptr, -1, true), 0);
        m_template = new C3DTemplate;
        ASSERT_GE(m_scene.AddLink(new CNode(m_template, &m_scene, true), nullptr, -1, true), 0);
        // The frame follows the justification: centred across, from the top.
        m_template->Editor().SetOption(C3DTemplateEditor::kJustifyClip, 1);
        m_template->Editor().SetOption(C3DTemplateEditor::kFrameLaidOut, 1);
        m_template->Editor().SetBox(0.0, 4.0, 0.0, -1.0);
        m_template->SetJustification(0x50002, true);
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
    void DrawAndCompare(const std::string& reference)
    {
        glViewport(0, 0, kImageWidth, kImageHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-kLayoutHalfWidth, kLayoutHalfWidth, -kLayoutHalfHeight, kLayoutHalfHeight, 1.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_scene.Render(-1, 0, 0, 0, false);
        glFinish();
        ExpectSurfaceMatchesReference("templates3d/" + reference, kImageTolerance);
    }

    FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;

private:
    std::unique_ptr<CGlewContext> m_tables;
};

constexpr char kLongHeadline[] = "Storm warning for the whole coast tonight";

TEST_F(TemplateLayoutImages, AHeadlineWrappedAndCentred)
{
    Parse(kLongHeadline);
    m_template->SetWordWrap(true);
    DrawAndCompare("layout_wrapped_centred");
}

TEST_F(TemplateLayoutImages, AHeadlineShrunkToOneLine)
{
    Parse(kLongHeadline);
    m_template->SetSizeToFitWidth(true);
    EXPECT_LT(m_template->GetFitScaleW(), 1.0);
    DrawAndCompare("layout_shrunk_one_line");
}

TEST_F(TemplateLayoutImages, AHeadlineClippedAtItsMinimumScale)
{
    Parse(kLongHeadline);
    m_template->SetSizeToFitMinimum(0.5, false);
    m_template->SetSizeToFitWidth(true);
    EXPECT_DOUBLE_EQ(m_template->GetFitScaleW(), 0.5);
    DrawAndCompare("layout_clipped_half");
}

TEST_F(TemplateLayoutImages, AnArabicLineReadsRightToLeft)
{
    // "Marhaban bil-alam" in Arabic letters.
    Parse("\\uc1\\u1605?\\u1585?\\u1581?\\u1576?\\u1575? \\u1576?\\u1575?\\u1604?\\u1593?\\u1575?\\u1604?\\u1605?");
    m_template->SetRTLMode(true);
    DrawAndCompare("layout_arabic_line");
}

} // namespace
} // namespace orvia::test
