// A background's swatch: drawn through the GL context its window makes, over
// the whole client area on opaque black (a solid at its alpha, a ramp's
// cells at full opacity, hidden or not), checked in a recording GL and in
// the pixels the host driver draws for a solid, a column ramp, a row ramp
// and a ramp whose row and column lines cross.

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/background/Background.h"
#include "objects2d/background/RampCells.h"
#include "objects2d/ports/PreviewWindow.h"
#include "platform/egl/GLHeaders.h"

#include "support/gl/HostGLSurfaceTest.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

AnchorInformation SwatchAnchor(uint8_t r, uint8_t g, uint8_t b, float position, bool inUse = true)
{
    AnchorInformation a;
    a.red = r;
    a.green = g;
    a.blue = b;
    a.alpha = 255;
    a.position = position;
    a.inUse = inUse ? 1 : 0;
    return a;
}

// Corners dark red, dark green, dark blue, grey; the edge anchors unused.
AnchorRamp SwatchCorners()
{
    AnchorRamp ramp{};
    for (auto& a : ramp)
        a = SwatchAnchor(0, 0, 0, 0.5f, false);
    ramp[0] = SwatchAnchor(160, 40, 40, 0.0f);
    ramp[3] = SwatchAnchor(40, 160, 40, 0.0f);
    ramp[6] = SwatchAnchor(40, 40, 160, 0.0f);
    ramp[9] = SwatchAnchor(120, 120, 120, 0.0f);
    return ramp;
}

// The window a swatch is painted into: its client size and the GL it hands
// out; the pixels of the drawing are read back when the context is let go.
class SwatchWindow : public orvia::IPreviewWindow
{
public:
    SwatchWindow(CGL* gl, int32_t width, int32_t height) : m_gl(gl), m_width(width), m_height(height) {}
    int32_t GetClientWidth() const override { return m_width; }
    int32_t GetClientHeight() const override { return m_height; }
    uint32_t GetFaceColour() const override { return 0x00F0F0F0; }
    CGL* BeginGL() override
    {
        ++begun;
        return m_gl;
    }
    void EndGL() override
    {
        ++ended;
        if (!readBack || !m_gl)
            return;
        pixels.assign(static_cast<std::size_t>(m_width) * m_height * 4, 0);
        m_gl->ReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // Red, green, blue, alpha at (x, y) of the client area, y downwards.
    std::array<int, 4> At(int x, int y) const
    {
        const std::size_t at = (static_cast<std::size_t>(m_height - 1 - y) * m_width + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    bool readBack = false;
    int begun = 0;
    int ended = 0;
    std::vector<unsigned char> pixels;

private:
    CGL* m_gl;
    int32_t m_width;
    int32_t m_height;
};

bool HasCall(const std::vector<std::string>& calls, const std::string& line)
{
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}

TEST(BackgroundPreview, PaintsTheWholeClientAreaOnOpaqueBlackWithAContextOfItsOwn)
{
    orvia::test::RecordingGL gl;
    SwatchWindow window(&gl, 48, 20);
    CBackground solid(CBackground::kSolid, 0x000000FFu, 0.5f);
    solid.SetVisibleFlag(false); // a swatch is painted whether or not the background is shown
    solid.DrawPreview(&window);
    const std::vector<std::string> calls = gl.Calls();
    EXPECT_EQ(window.begun, 1);
    EXPECT_EQ(window.ended, 1);
    EXPECT_TRUE(HasCall(calls, "Viewport(0, 0, 48, 20)"));
    EXPECT_TRUE(HasCall(calls, "Ortho(0, 48, 20, 0, -1, 1)")) << ::testing::PrintToString(calls);
    EXPECT_TRUE(HasCall(calls, "BlendFunc(0x302, 0x303)"));
    EXPECT_TRUE(HasCall(calls, "ClearColor(0, 0, 0, 1)"));
    // The solid's own alpha, one quad over the client area.
    EXPECT_TRUE(HasCall(calls, "Color4f(1, 0, 0, 0.5)"));
    EXPECT_TRUE(HasCall(calls, "Vertex2f(0, 20)"));
    EXPECT_TRUE(HasCall(calls, "Vertex2f(48, 20)"));
    EXPECT_TRUE(HasCall(calls, "Vertex2f(48, 0)"));

    // A ramp drawn at half opacity on air still shows at full opacity.
    CBackground ramp(CBackground::kRamp, 0u, 0.5f);
    ramp.SetRamp(SwatchCorners(), 0);
    ramp.SetVisibleFlag(false);
    gl.ClearCalls();
    ramp.DrawPreview(&window);
    const std::vector<std::string> rampCalls = gl.Calls();
    EXPECT_TRUE(HasCall(rampCalls, "Begin(" + orvia::test::Hex(GL_POLYGON) + ")"));
    EXPECT_EQ(std::count_if(rampCalls.begin(), rampCalls.end(),
                            [](const std::string& c) { return c.rfind("Color4f(", 0) == 0 && c.find(", 1)") != std::string::npos; }),
              4)
        << ::testing::PrintToString(rampCalls);
    EXPECT_EQ(window.ended, 2);
}

TEST(BackgroundPreview, NothingWithoutAWindowOrItsContextAndNothingForAnUnknownType)
{
    CBackground solid(CBackground::kSolid, 0x00FFFFFFu, 1.0f);
    solid.DrawPreview(nullptr);

    SwatchWindow noContext(nullptr, 16, 16);
    solid.DrawPreview(&noContext);
    EXPECT_EQ(noContext.begun, 1);
    EXPECT_EQ(noContext.ended, 0); // no context was made, none to let go

    orvia::test::RecordingGL gl;
    SwatchWindow window(&gl, 16, 16);
    CBackground unknown(2, 0x00FFFFFFu, 1.0f);
    unknown.DrawPreview(&window);
    EXPECT_TRUE(HasCall(gl.Calls(), "ClearColor(0, 0, 0, 1)"));
    EXPECT_FALSE(HasCall(gl.Calls(), "Begin(" + orvia::test::Hex(GL_QUADS) + ")"));
    EXPECT_EQ(window.ended, 1);
}

// ---------------------------------------------------------------------------
// Pixels

constexpr int kSwatchWidth = 200;
constexpr int kSwatchHeight = 100;
// Smooth shading moves at most about 2 levels a pixel over these swatches.
constexpr int kShadeTolerance = 6;

class BackgroundSwatchPixels : public orvia::test::HostGLSurfaceTest<>
{
protected:
    BackgroundSwatchPixels() : HostGLSurfaceTest(kSwatchWidth, kSwatchHeight) {}

    SwatchWindow& Paint(const CBackground& background)
    {
        m_window = std::make_unique<SwatchWindow>(GL(ContextTypeCurrent), kSwatchWidth, kSwatchHeight);
        m_window->readBack = true;
        background.DrawPreview(m_window.get());
        return *m_window;
    }

    static void ExpectNear(const std::array<int, 4>& pixel, const std::array<int, 3>& rgb, const char* where)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(std::abs(pixel[i] - rgb[i]), kShadeTolerance)
                << where << ": channel " << i << " is " << pixel[i] << ", expected " << rgb[i];
    }

    std::unique_ptr<SwatchWindow> m_window;
};

TEST_F(BackgroundSwatchPixels, SolidIsItsColourAtItsAlphaOverBlack)
{
    if (!Ready())
        return;
    CBackground solid(CBackground::kSolid, 0x00C86432u, 0.5f); // red 0x32, green 0x64, blue 0xC8
    const SwatchWindow& window = Paint(solid);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{199, 99}, std::pair{100, 50}}) {
        const std::array<int, 4> p = window.At(x, y);
        EXPECT_NEAR(p[0], 25, 1);
        EXPECT_NEAR(p[1], 50, 1);
        EXPECT_NEAR(p[2], 100, 1);
    }
}

TEST_F(BackgroundSwatchPixels, EachRampDirectionAndTheCrossingColours)
{
    if (!Ready())
        return;
    struct Case
    {
        const char* name;
        int32_t drawingCase;
        std::vector<std::pair<int, AnchorInformation>> anchors;
        // Points of the client area and the anchor whose colour shows there.
        std::vector<std::pair<std::pair<int, int>, int>> expected;
    };
    const Case cases[] = {
        {"corners only", 0, {}, {{{0, 0}, 0}, {{0, 99}, 3}, {{199, 99}, 6}, {{199, 0}, 9}}},
        // A far-edge anchor at 0.5 splits the swatch into two columns.
        {"columns",
         1,
         {{4, SwatchAnchor(250, 250, 0, 0.5f)}, {11, SwatchAnchor(0, 250, 250, 0.5f)}},
         {{{100, 99}, 4}, {{100, 0}, 11}, {{0, 99}, 3}}},
        // A side anchor at 0.5 splits it into two rows.
        {"rows",
         3,
         {{1, SwatchAnchor(250, 0, 250, 0.5f)}, {8, SwatchAnchor(250, 250, 250, 0.5f)}},
         {{{0, 50}, 1}, {{199, 50}, 8}, {{199, 99}, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnchorRamp ramp = SwatchCorners();
        for (const auto& [index, anchor] : c.anchors)
            ramp[index] = anchor;
        CBackground background(CBackground::kRamp, 0u, 0.25f);
        ASSERT_EQ(background.SetRamp(ramp, c.drawingCase), c.drawingCase);
        const SwatchWindow& window = Paint(background);
        for (const auto& [point, anchor] : c.expected)
            ExpectNear(window.At(point.first, point.second), {ramp[anchor].red, ramp[anchor].green, ramp[anchor].blue},
                       ("anchor " + std::to_string(anchor)).c_str());
    }

    // The row line of side anchor 1 at 0.25 crosses the column line of
    // far-edge anchor 4 at 0.5: the crossing at (0.5 w, 0.25 h) shows the
    // colour mixed from the four anchors of the two lines.
    AnchorRamp crossing = SwatchCorners();
    crossing[1] = SwatchAnchor(240, 20, 20, 0.25f);
    crossing[8] = SwatchAnchor(20, 20, 240, 0.25f);
    crossing[4] = SwatchAnchor(20, 240, 20, 0.5f);
    crossing[11] = SwatchAnchor(240, 240, 20, 0.5f);
    CBackground background(CBackground::kRamp, 0u, 1.0f);
    ASSERT_EQ(background.SetRamp(crossing, 5), 5);
    const std::array<int32_t, 4> mixed = orvia::CrossingColour(crossing, 1, 4);
    const SwatchWindow& window = Paint(background);
    ExpectNear(window.At(100, 25), {mixed[0], mixed[1], mixed[2]}, "crossing");
    ExpectNear(window.At(0, 25), {240, 20, 20}, "side anchor");
    ExpectNear(window.At(100, 99), {20, 240, 20}, "far-edge anchor");
}

} // namespace
