// Rendering a text window: a window without area issues no GL call; a
// static window draws inside its scissor box under its own projection and
// puts every state back.

#include "text/window/TextWindowTestSupport.h"

#include "gl/GLSelect.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using orvia::test::RecordingGL;
using orvia::test::ScopedHost;

// Makes the recording GL the one every context type hands out.
class RenderWindow : public ::testing::Test
{
protected:
    void SetUp() override { orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl); }
    void TearDown() override { orvia::test::ReleaseTestGL(); }

    size_t CountOf(const std::string& prefix) const
    {
        const auto calls = gl.Calls();
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.rfind(prefix, 0) == 0;
        }));
    }

    ScopedHost host{720};
    RecordingGL gl;
};

TEST_F(RenderWindow, AWindowWithoutAreaIssuesNoGLCall)
{
    const CWindow2D::Rect32 rects[] = {{10, 0, 10, 50}, {0, 20, 100, 20}, {50, 0, 10, 40}};
    for (const auto& rect : rects) {
        CWindow2D window;
        ASSERT_EQ(window.AddText(u"Hello"), orvia::S_OK);
        window.SetWindowRect(rect);
        gl.ClearCalls();
        const int32_t frame = 0;
        window.Render(nullptr, &frame, 0);
        EXPECT_TRUE(gl.Calls().empty()) << gl.Calls().front();
    }
}

TEST_F(RenderWindow, PendingDisplayDataIsInstalledEvenWithoutArea)
{
    CWindow2D window;
    ASSERT_EQ(window.AddText(u"Hi"), orvia::S_OK);
    window.SetWindowRect({0, 0, 0, 0});
    auto data = window.LegacyWindow().DisplayData().NewTlsData();
    const CDioTlsData* raw = data.get();
    window.SetPendingTlsData(std::move(data));
    const int32_t frame = 0;
    window.Render(nullptr, &frame, 0);
    EXPECT_EQ(window.LegacyWindow().DisplayData().GetTlsData().get(), raw);
}

TEST_F(RenderWindow, StaticWindowDrawsInsideItsScissorBoxAndRestores)
{
    CWindow2D window;
    ASSERT_EQ(window.AddText(u"Hello"), orvia::S_OK);
    window.SetWindowRect({0, 0, 200, 100});
    window.SetScissor({5, 6, 200, 100});
    window.SetViewport({0, 0, 720, 576});
    window.SetProjectionRect({0.0f, 0.0f, 200.0f, 100.0f});
    gl.ClearCalls();
    const int32_t frame = 0;
    window.Render(nullptr, &frame, 0);
    const auto calls = gl.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(CountOf("Scissor(5, 6, 200, 100)"), 1u);
    EXPECT_EQ(CountOf("Ortho(0, 200, 100, 0, -2000, 2000)"), 1u);
    EXPECT_EQ(CountOf("PushMatrix"), CountOf("PopMatrix"));
    EXPECT_FALSE(gl.IsEnabled(0x0C11));   // GL_SCISSOR_TEST
    EXPECT_EQ(calls.back(), "Viewport(0, 0, 720, 576)");
}

} // namespace
