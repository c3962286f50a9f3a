// A scene on air: a static text window and a crawl drawn by the scene's
// render pass into an off-screen 1920 x 1080 output, laid out through the
// output's text view and the host, and compared with the reference picture
// tests/data/output/on_air_text.png. Set ORVIA_UPDATE_REFERENCES=1 to write
// the reference anew; a mismatch writes the difference picture beside the
// build.

#include "EglTestSupport.h"
#include "OutputTestSupport.h"

#include "gl/CGL.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"

#include "support/output/TextWindowSetup.h"
#include "support/ReferenceImage.h"

#include <gtest/gtest.h>

namespace {

using orvia::test::PrepareText;
using orvia::CFrameBufferTextView;
using orvia::COutputTextWindowHost;
using orvia::CViewAngle;
using orvia::test::FakeSceneOutput;
using orvia::test::OutputScene;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTolerance = 3;
const CS kHD(kWidth, kHeight, 1, 1, 0, 0, 29.97f);

class OnAirRender : public orvia::test::EglFixture
{
protected:
    OnAirRender() { m_output.canvasStandard = kHD; }

    void SetUp() override
    {
        m_view.SetDocumentView(false);
        m_host.AddOutput(m_output, m_view);
        m_output.SetOnAir(true);
    }

    // The output's frame: its view angle, cleared, with the render state the
    // output sets up for its scenes.
    void StartFrame(CGL& gl)
    {
        m_view.GetViewAngle().ApplyViewport(gl);
        // A scene without a camera is drawn over the output's pixels.
        orvia::CFrameBuffer::LoadProjectionWithoutCamera(gl, kWidth, kHeight);
        gl.Disable(GL_DEPTH_TEST, nullptr);
        gl.Disable(GL_LIGHTING, nullptr);
        gl.Enable(GL_BLEND, nullptr);
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.Enable(GL_TEXTURE_2D, nullptr);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl.ClearColor(0.1f, 0.1f, 0.3f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }

    FakeSceneOutput m_output;
    CFrameBufferTextView m_view{kHD, kWidth, kHeight, CViewAngle(0, 0, kWidth, kHeight), true};
    COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
};

TEST_F(OnAirRender, StaticWindowAndCrawlThroughTheScenePass)
{
    ORVIA_START_GL_OR_SKIP(kWidth, kHeight);
    OutputScene onAir(m_output);
    // Node positions are the windows' lower left corners in output pixels.
    CWindow2D* title = onAir.AddWindow(new CWindow2D(CWindow2D::kText), 160.0, 760.0, 1.0);
    CWindow2D* crawl = onAir.AddWindow(new CWindow2D(CWindow2D::kCrawl), 0.0, 120.0, 1.0);
    PrepareText(*title, 800, 120, QStringLiteral("Orvia on air"));
    PrepareText(*crawl, kWidth, 120, QStringLiteral("Crawl across the whole output at full size"));
    ASSERT_TRUE(crawl->GetOwnerNode()->SetKeyFrame(orvia::attr::EffectPct, 0, 25.0, 0, 0, nullptr, false));

    CGL* gl = GL(ContextTypeCurrent);
    StartFrame(*gl);
    // The output's frame: the enable pass, then the render pass (which
    // answers whether everything is done; a crawl on its way is not).
    onAir.scene.EnableNodes(-1, 0, 0, true);
    onAir.scene.Render(-1, 0, 0, 0, false);
    gl->Finish();
    EXPECT_EQ(onAir.scene.GetDrawnCount(), 2);

    // Each window was laid out where its node puts it on the output.
    EXPECT_EQ(title->GetWindowRect().left, 160);
    EXPECT_EQ(title->GetWindowRect().Width(), 800);
    EXPECT_EQ(crawl->GetWindowRect().Width(), kWidth);
    EXPECT_TRUE(crawl->GetFixedScrollPos()) << "the playing output fixed the crawl's scroll position";
    orvia::test::ExpectSurfaceMatchesReference("output/on_air_text", kTolerance);
}

} // namespace
