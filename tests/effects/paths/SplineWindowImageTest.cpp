// Text on a circle drawn off screen through the host driver and compared
// with its reference pictures (tests/data/effects/spline_circle_*.png): at
// frame 0 only the path line shows (no character has reached the path);
// at frame 40 the first characters travel along it.
// Set ORVIA_UPDATE_REFERENCES=1 to write the references anew.

#include "effects/paths/FxData.h"
#include "effects/paths/SplineWindow.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 120;
constexpr int kSplineTolerance = 3;

class SplineWindowImage : public orvia::test::HostGLSurfaceTest<>
{
protected:
    SplineWindowImage() : HostGLSurfaceTest(kWidth, kHeight) {}
    void TearDown() override
    {
        HostGLSurfaceTest::TearDown();
        orvia::SetCurrentContextType(0);
    }
};

void ClearFrame()
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->Viewport(0, 0, kWidth, kHeight);
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->Disable(GL_DEPTH_TEST, nullptr);
    gl->Disable(GL_LIGHTING, nullptr);
    gl->Enable(GL_BLEND, nullptr);
    gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->Enable(GL_TEXTURE_2D, nullptr);
    gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl->ClearColor(0.1f, 0.1f, 0.3f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
}

TEST_F(SplineWindowImage, TextOnACircleAtFramesZeroAndForty)
{
    if (!Ready()) {
        return;
    }
    CSplineWindow window;
    window.LegacyWindow().Resize({0, 0, kWidth, kHeight});
    window.LegacyWindow().DLObject().AddWideText(QStringLiteral("ORVIA ON A CIRCLE"));
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0) {
            window.CacheChar(static_cast<CMyCharObj*>(element.get()));
        }
    }
    window.SetWindowRect({0, 0, kWidth, kHeight});
    window.SetScissor({0, 0, kWidth, kHeight});
    window.SetViewport({0, 0, kWidth, kHeight});
    window.SetProjectionRect({0.0f, 0.0f, float(kWidth), float(kHeight)});
    auto path = std::make_unique<CFxData>();
    path->AddArc(160, 60, 45, 1, 0, 180, -180);
    window.SetPathData(std::move(path));
    window.SetFades(0, 0);
    window.Enable(0);
    for (const int32_t frame : {0, 40}) {
        SCOPED_TRACE(frame);
        ClearFrame();
        window.Render(nullptr, &frame, 0);
        GL(ContextTypeCurrent)->Finish();
        orvia::test::ExpectSurfaceMatchesReference("effects/spline_circle_" + std::to_string(frame), kSplineTolerance);
    }
}

} // namespace
