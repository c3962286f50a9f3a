// A down timer drawn off-screen through the host driver as a text window
// shows its start value in its own format, compared with a reference
// picture (tests/data/objects2d/clock_timer.png). Set
// ORVIA_UPDATE_REFERENCES=1 to write the reference anew.

#include "objects2d/clocks/ClockTimer.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "render/TextureManager.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 120;
constexpr int kTolerance = 4;

class ClockRenderImage : public orvia::test::HostGLSurfaceTest<>
{
protected:
    ClockRenderImage() : HostGLSurfaceTest(kWidth, kHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        CPrimitive::SetDefaultOutputRect(CS(kWidth, kHeight, 1, 1, 0, 0, 25.0f));
    }
    void TearDown() override
    {
        CPrimitive::SetDefaultOutputRect(CS());
        orvia::ServiceOrDefault<CTextureManager>().Purge();
        HostGLSurfaceTest::TearDown();
        orvia::SetCurrentContextType(0);
    }
};

TEST_F(ClockRenderImage, ADownTimerShowsItsStartValue)
{
    CClockTimer timer(CWindow2D::kTimerDown);
    ASSERT_EQ(timer.SetFormat("m:ss.f"), 0);
    ASSERT_EQ(timer.SetStartValue("2:05.5"), 0);
    timer.Reset();
    timer.Show(true);
    ASSERT_EQ(timer.Value().GetText(false), "2:05.5");

    // The window over the whole output, unscaled, its text laid out and cached.
    timer.LegacyWindow().Resize({0, 0, kWidth, kHeight});
    CMyDisplayData& data = timer.LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0)
            timer.CacheChar(static_cast<CMyCharObj*>(element.get()));
    }
    timer.SetWindowRect({0, 0, kWidth, kHeight});
    timer.SetScissor({0, 0, kWidth, kHeight});
    timer.SetViewport({0, 0, kWidth, kHeight});
    timer.SetProjectionRect({0.0f, 0.0f, float(kWidth), float(kHeight)});

    CGL* gl = GL(ContextTypeCurrent);
    gl->Viewport(0, 0, kWidth, kHeight);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Ortho(0.0, kWidth, 0.0, kHeight, -10.0, 10.0);
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->Disable(GL_DEPTH_TEST, nullptr);
    gl->Disable(GL_LIGHTING, nullptr);
    gl->Enable(GL_BLEND, nullptr);
    gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->Enable(GL_TEXTURE_2D, nullptr);
    gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl->ClearColor(0.05f, 0.2f, 0.1f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
    const int32_t frame = 0;
    timer.Render(nullptr, &frame, 0);
    gl->Finish();
    orvia::test::ExpectSurfaceMatchesReference("objects2d/clock_timer", kTolerance);
}

} // namespace
