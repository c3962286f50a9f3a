// The driver probe: it reads the driver once, reports it, and gives the
// caller's context back.

#include "GLContextTestSupport.h"

#include "gl/GLCapabilities.h"
#include "gl/GLFunctionTable.h"
#include "gl/WGLWnd.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/ScopedContext.h"

#include <cctype>

namespace {

using orvia::test::LogCapture;

class WGLWndTest : public orvia::test::RenderContextTest
{
};

TEST_F(WGLWndTest, ProbeReadsPlausibleValuesAndReportsThem)
{
    const bool fresh = !CWGLWnd::ProbeDone();
    LogCapture log;
    CWGLWnd probe;
    ASSERT_TRUE(probe.Create());
    EXPECT_TRUE(CWGLWnd::ProbeDone());
    EXPECT_TRUE(orvia::CapabilitiesRead());
    EXPECT_NE(glewGetGlobalContext(), nullptr);

    const CWGLWnd::DriverInfo info = CWGLWnd::GetDriverInfo();
    EXPECT_FALSE(info.vendor.empty());
    EXPECT_FALSE(info.renderer.empty());
    ASSERT_FALSE(info.version.empty());
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(info.version[0]))) << info.version;
    EXPECT_FALSE(info.shadingLanguageVersion.empty());
    EXPECT_NE(info.extensions.find("GL_ARB_"), std::string::npos);
    EXPECT_GE(info.maxTextureSize, 2048);
    EXPECT_GE(info.maxSamples, 0);

    if (fresh) {
        const struct
        {
            std::string start;
        } report[] = {{"OpenGL vendor: " + info.vendor},
                      {"OpenGL renderer: " + info.renderer},
                      {"OpenGL version: " + info.version},
                      {"GLSL version: " + info.shadingLanguageVersion},
                      {"OpenGL maximum texture size: " + std::to_string(info.maxTextureSize)},
                      {"OpenGL maximum samples: " + std::to_string(info.maxSamples)},
                      {"OpenGL capabilities: "}};
        for (const auto& line : report) {
            EXPECT_EQ(log.Count("Main", line.start), 1u) << line.start;
        }
        // The extension list spreads over lines short enough for the log.
        EXPECT_GE(log.Count("Main", "OpenGL extensions: "), 1u);
        for (const std::string& line : log.Lines("Main")) {
            EXPECT_LT(line.size(), 2000u);
        }
    }
    // Once done it is not repeated.
    LogCapture again;
    EXPECT_TRUE(CWGLWnd::EnsureProbed());
    EXPECT_EQ(again.Count("Main", "OpenGL renderer: "), 0u);
}

TEST_F(WGLWndTest, TheCallersContextIsCurrentAgainAfterTheProbe)
{
    std::unique_ptr<orvia::EglContext> mine = orvia::EglContext::Create(4, 4);
    ASSERT_NE(mine, nullptr);
    orvia::ScopedContext scope(mine.get());
    CWGLWnd probe;
    EXPECT_TRUE(probe.Create());
    EXPECT_EQ(orvia::EglContext::Current(), mine.get());
}

} // namespace
