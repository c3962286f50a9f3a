// A message of a text window and a crawl on a 1920 x 1080 output, drawn by
// the scene's render pass, saved through the canvas document, opened again
// into the same scene and drawn again: both pictures are the same.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "output/EglTestSupport.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "gl/CGL.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/Image.h"
#include "platform/egl/ImageCompare.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/TempDir.h"
#include "support/scene/FakeSceneOutput.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/ports/TextWindowHost.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

namespace attr = orvia::attr;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTolerance = 2;
const CS kHD(kWidth, kHeight, 1, 1, 0, 0, 29.97f);

void PrepareText(CWindow2D& window, int32_t width, int32_t height, const QString& text)
{
    window.SetSize(width, height);
    window.SetWindowRect({0, 0, width, height});
    window.LegacyWindow().Resize({0, 0, width, height});
    window.LegacyWindow().DLObject().AddWideText(text);
    window.LegacyWindow().DisplayData().Layout();
}

// Glyphs cached for every character of every window (the output does this
// before it draws a window).
void CacheGlyphs(CSceneGraph& scene)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
        if (!window)
            continue;
        CMyDisplayData& data = window->LegacyWindow().DisplayData();
        data.Layout();
        for (const auto& element : data.ElementList().Elements()) {
            if (element->Kind() == 0)
                window->CacheChar(static_cast<CMyCharObj*>(element.get()));
        }
    }
}

class MessageRoundTripRender : public EglFixture
{
protected:
    MessageRoundTripRender()
    {
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            return true;
        }();
        (void)registered;
        m_output.canvasStandard = kHD;
    }
    void SetUp() override
    {
        EnsureUiThread();
        m_view.SetDocumentView(false);
        m_host.AddOutput(m_output, m_view);
        m_output.SetOnAir(true);
        m_scene.SetDefaultFrameBuffer(&m_output);
    }
    void TearDown() override
    {
        m_doc.reset();
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        EglFixture::TearDown();
    }

    CWindow2D* AddWindow(int32_t kind, double x, double y)
    {
        auto* window = new CWindow2D(kind);
        auto* node = new CNode(window, &m_scene, true);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(node->SetKeyFrame(attr::XPosition, 0, x, 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(attr::YPosition, 0, y, 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(attr::ZPosition, 0, 1.0, 0, 0, nullptr, false));
        return window;
    }

    // One output frame of the scene, read back.
    Image Draw()
    {
        // As a view does before it draws: an open lets the host context go.
        EXPECT_TRUE(m_context->MakeCurrent());
        CacheGlyphs(m_scene);
        CGL* gl = GL(ContextTypeCurrent);
        m_view.GetViewAngle().ApplyViewport(*gl);
        // A scene without a camera is drawn over the output's pixels.
        orvia::CFrameBuffer::LoadProjectionWithoutCamera(*gl, kWidth, kHeight);
        gl->Disable(GL_DEPTH_TEST, nullptr);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Enable(GL_BLEND, nullptr);
        gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->Enable(GL_TEXTURE_2D, nullptr);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl->ClearColor(0.1f, 0.1f, 0.3f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT);
        m_scene.EnableNodes(-1, 0, 0, true);
        m_scene.Render(-1, 0, 0, 0, false);
        gl->Finish();
        Image image;
        std::string error;
        EXPECT_TRUE(FrameReadback::ReadSurface(&image, &error)) << error;
        return image;
    }

    FakeSceneOutput m_output;
    CFrameBufferTextView m_view{kHD, kWidth, kHeight, CViewAngle(0, 0, kWidth, kHeight), true};
    COutputTextWindowHost m_host;
    ScopedService<ITextWindowHost> m_hostService{&m_host};
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    CSceneGraph m_scene{false};
    std::unique_ptr<CTimelineDoc> m_doc;
    TempDir m_dir;
};

TEST_F(MessageRoundTripRender, ASavedMessageDrawsTheSameAfterItOpensAgain)
{
    ORVIA_START_GL_OR_SKIP(kWidth, kHeight);
    CWindow2D* title = AddWindow(CWindow2D::kText, 160.0, 760.0);
    CWindow2D* crawl = AddWindow(CWindow2D::kCrawl, 0.0, 120.0);
    PrepareText(*title, 800, 120, QStringLiteral("Before and after"));
    PrepareText(*crawl, kWidth, 120, QStringLiteral("A crawl that goes into the file and comes back"));
    m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(&m_scene));
    const Image before = Draw();
    ASSERT_EQ(m_scene.GetDrawnCount(), 2);

    const QString path = QString::fromStdString(m_dir.file("00000100.orv"));
    PromptCollector prompts;
    ASSERT_TRUE(m_doc->SaveMessage(path));
    // Moved after the save: only what the file holds puts it back.
    ASSERT_TRUE(title->GetOwnerNode()->SetKeyFrame(attr::XPosition, 0, 900.0, 0, 0, nullptr, false));
    ASSERT_TRUE(m_doc->OpenMessage(path));
    EXPECT_EQ(prompts.Count(), 0u);
    // The load's reset of effects made each window's legacy window in the
    // output's text view.
    int32_t windows = 0;
    for (CNode* node = m_scene.GetNextNode(nullptr); node; node = m_scene.GetNextNode(node)) {
        if (auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive())) {
            EXPECT_EQ(window->GetParentView(), &m_view);
            ++windows;
        }
    }
    EXPECT_EQ(windows, 2);
    const Image after = Draw();
    EXPECT_EQ(m_scene.GetDrawnCount(), 2);

    Image difference;
    const ImageDifference result = CompareImages(after, before, kTolerance, &difference);
    EXPECT_TRUE(result.Matches()) << result.differingPixels << " pixels differ by up to "
                                  << result.maxChannelDifference;

    // The pictures hold the text: without the windows the frame differs.
    m_scene.Clear(CSceneGraph::kClearAll);
    const Image empty = Draw();
    EXPECT_GT(CompareImages(empty, before, kTolerance).differingPixels, 1000u);
}

} // namespace
} // namespace orvia::test
