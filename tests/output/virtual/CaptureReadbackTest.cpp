// The output's read-back in the surface's own order: frames drawn into the
// capture target come back through its pixel-pack buffers as BGRA one frame
// late, and each holds the same bytes (in BGRA order) as the direct RGBA read
// of the same picture that outputs used before. The pictures are a crawl over
// translucent and textured quads, with coverage alpha, at 1920 x 1080.

#include "output/compositor/OutputFrameCapture.h"
#include "output/EglTestSupport.h"

#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace capture_readback_test {

using orvia::COutputFrameCapture;

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kFrames = 6;

void Quad(CGL& gl, float x, float y, float w, float h, float r, float g, float b, float a)
{
    gl.Disable(GL_TEXTURE_2D, nullptr);
    gl.Color4f(r, g, b, a);
    gl.Begin(GL_QUADS);
    gl.Vertex2f(x, y);
    gl.Vertex2f(x + w, y);
    gl.Vertex2f(x + w, y + h);
    gl.Vertex2f(x, y + h);
    gl.End();
}

// One frame of the picture: quads that move with the frame and a crawl.
void DrawPicture(CGL& gl, CWindow2D& crawl, CAnimationState& animation, int32_t frame)
{
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Ortho(0.0, kWidth, kHeight, 0.0, -1.0, 1.0);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Enable(GL_BLEND, nullptr);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Quad(gl, 40.0f + 13.0f * frame, 60.0f, 700.0f, 400.0f, 0.9f, 0.3f, 0.1f, 1.0f);
    Quad(gl, 300.0f, 200.0f + 7.0f * frame, 900.0f, 300.0f, 0.1f, 0.4f, 0.8f, 0.55f);
    animation.SetAttribute(orvia::attr::EffectPct, 10.0 * frame);
    gl.Enable(GL_TEXTURE_2D, nullptr);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    crawl.Render(&animation, &frame, 0);
}

std::vector<uint8_t> RgbaToBgra(std::vector<uint8_t> pixels)
{
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]);
    return pixels;
}

class CaptureReadback : public orvia::test::EglFixture
{
};

TEST_F(CaptureReadback, PackBufferFramesEqualTheDirectRgbaReadOneFrameLate)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CGL& gl = *GL(ContextTypeCurrent);
    COutputFrameCapture capture;
    ASSERT_TRUE(capture.Create(kWidth, kHeight, 0, GL_BGRA));

    CWindow2D crawl(CWindow2D::kCrawl);
    crawl.LegacyWindow().Resize({0, 0, kWidth, kHeight});
    crawl.LegacyWindow().DLObject().AddWideText(
        QStringLiteral("Markets close higher as news breaks across the region. Markets close higher again."));
    CMyDisplayData& data = crawl.LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements())
        if (element->Kind() == 0)
            crawl.CacheChar(static_cast<CMyCharObj*>(element.get()));
    crawl.SetWindowRect({0, 0, kWidth, kHeight});
    crawl.SetScissor({0, 0, kWidth, kHeight});
    crawl.SetViewport({0, 0, kWidth, kHeight});
    crawl.SetProjectionRect({0.0f, -700.0f, float(kWidth), float(kHeight) - 700.0f});
    CAnimationState animation;

    // The direct reads of each frame, as RGBA (bottom row first).
    std::vector<std::vector<uint8_t>> direct;
    std::vector<uint8_t> taken(capture.FrameBytes());
    int32_t compared = 0;
    auto compare = [&](int32_t frame) {
        ASSERT_GE(frame, 0);
        ASSERT_LT(frame, static_cast<int32_t>(direct.size()));
        const std::vector<uint8_t> expected = RgbaToBgra(direct[static_cast<size_t>(frame)]);
        EXPECT_EQ(std::memcmp(expected.data(), taken.data(), taken.size()), 0) << "frame " << frame;
        ++compared;
    };
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        ASSERT_TRUE(capture.BeginFrame());
        DrawPicture(gl, crawl, animation, frame);
        std::vector<uint8_t> rgba(capture.FrameBytes());
        ASSERT_TRUE(capture.Target().ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, rgba.data()));
        direct.push_back(std::move(rgba));
        ASSERT_TRUE(capture.EndFrame(frame));
        // One frame late: the first frame is taken once the second is drawn.
        EXPECT_EQ(capture.HasCompleted(false), frame > 0);
        if (capture.HasCompleted(false)) {
            const int32_t taken_frame = capture.TakeCompleted(taken.data(), taken.size());
            EXPECT_EQ(taken_frame, frame - 1);
            compare(taken_frame);
        }
    }
    ASSERT_TRUE(capture.HasCompleted(true));
    compare(capture.TakeCompleted(taken.data(), taken.size()));
    EXPECT_EQ(compared, kFrames);
    // The pictures were not empty: the crawl and the quads left colour.
    size_t lit = 0;
    for (size_t i = 0; i < taken.size(); i += 4)
        lit += taken[i + 3] != 0 ? 1 : 0;
    EXPECT_GT(lit, 100000u);
    capture.Destroy();
}

// A frame read straight into memory (as outputs on a software renderer read
// every frame) in each order the capture is made for, single- and
// multisampled, whole and limited to a box: the drawn colour comes back in
// the order asked for, and outside the box the frame is left as it was.
struct DirectReadCase
{
    const char* name;
    uint32_t format;
    int32_t samples;
    bool boxed;
    bool boxColumnsOnly = false; // only the box's columns of its rows are read
};

TEST_F(CaptureReadback, DirectReadsGiveTheDrawnColourInTheAskedOrder)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CGL& gl = *GL(ContextTypeCurrent);
    constexpr int32_t kSide = 64;
    // Each channel its own value, so that a swapped pair shows.
    constexpr uint8_t kRed = 204, kGreen = 102, kBlue = 51, kAlpha = 255;
    constexpr uint8_t kUntouched = 7;
    const DirectReadCase cases[] = {
        {"bgra", GL_BGRA, 0, false},
        {"rgba", GL_RGBA, 0, false},
        {"bgra boxed", GL_BGRA, 0, true},
        {"rgba boxed", GL_RGBA, 0, true},
        {"bgra multisampled", GL_BGRA, 4, false},
        {"rgba multisampled", GL_RGBA, 4, false},
        // Part of each row: the rest of the destination's rows is left as it was.
        {"bgra box columns", GL_BGRA, 0, true, true},
        {"rgba box columns", GL_RGBA, 0, true, true},
        {"bgra multisampled box columns", GL_BGRA, 4, true, true},
    };
    for (const DirectReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        COutputFrameCapture capture;
        ASSERT_TRUE(capture.Create(kSide, kSide, c.samples, c.format));
        const orvia::ScissorBox box{8, 16, 32, 24};
        ASSERT_TRUE(capture.BeginFrame(c.boxed ? &box : nullptr));
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.Ortho(0.0, kSide, 0.0, kSide, -1.0, 1.0);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        gl.Disable(GL_BLEND, nullptr);
        Quad(gl, 0.0f, 0.0f, float(kSide), float(kSide), kRed / 255.0f, kGreen / 255.0f, kBlue / 255.0f, 1.0f);
        std::vector<uint8_t> frame(capture.FrameBytes(), kUntouched);
        const int32_t y = c.boxed ? box[1] : 0;
        const int32_t rows = c.boxed ? box[3] : -1;
        const int32_t x = c.boxColumnsOnly ? box[0] : 0;
        const int32_t columns = c.boxColumnsOnly ? box[2] : -1;
        ASSERT_TRUE(capture.EndFrameInto(frame.data(), frame.size(), y, rows, x, columns));
        EXPECT_EQ(capture.LastReadRows(), c.boxed ? box[3] : kSide);
        EXPECT_EQ(capture.LastReadColumns(), c.boxColumnsOnly ? box[2] : kSide);
        const bool bgra = c.format == GL_BGRA;
        const uint8_t expected[4] = {bgra ? kBlue : kRed, kGreen, bgra ? kRed : kBlue, kAlpha};
        auto pixel = [&](int32_t px, int32_t py) { return frame.data() + (size_t(py) * kSide + size_t(px)) * 4; };
        for (int32_t py = 0; py < kSide; ++py) {
            const bool rowRead = !c.boxed || (py >= box[1] && py < box[1] + box[3]);
            for (int32_t px = 0; px < kSide; ++px) {
                const bool inBoxColumns = px >= box[0] && px < box[0] + box[2];
                const bool read = rowRead && (!c.boxColumnsOnly || inBoxColumns);
                const bool drawn = !c.boxed || (inBoxColumns && rowRead);
                const uint8_t* at = pixel(px, py);
                if (!read) {
                    ASSERT_EQ(at[0], kUntouched) << px << "," << py;
                    continue;
                }
                if (!drawn) {
                    // Read, outside the box: what the last frame left (a
                    // fresh target: cleared), never the new quad.
                    ASSERT_NE(std::memcmp(at, expected, 4), 0) << px << "," << py;
                    continue;
                }
                for (int channel = 0; channel < 4; ++channel)
                    ASSERT_NEAR(at[channel], expected[channel], 1) << px << "," << py << " channel " << channel;
            }
        }
        capture.Destroy();
    }
}

// A GL error that the drawing left pending (here a projection with no area,
// as a text window that was never laid out sets) is not the read's own: the
// frame is still read, directly and through the pack buffers, and holds what
// was drawn.
TEST_F(CaptureReadback, AnErrorLeftByTheDrawingDoesNotLoseTheFrame)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CGL& gl = *GL(ContextTypeCurrent);
    constexpr int32_t kSide = 32;
    constexpr uint8_t kGrey = 128;
    COutputFrameCapture capture;
    ASSERT_TRUE(capture.Create(kSide, kSide, 0, GL_RGBA));
    auto drawWithAnError = [&] {
        ASSERT_TRUE(capture.BeginFrame(nullptr));
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.Ortho(0.0, kSide, 0.0, kSide, -1.0, 1.0);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        gl.Disable(GL_BLEND, nullptr);
        Quad(gl, 0.0f, 0.0f, float(kSide), float(kSide), kGrey / 255.0f, kGrey / 255.0f, kGrey / 255.0f, 1.0f);
        gl.MatrixMode(GL_PROJECTION);
        gl.Ortho(0.0, 0.0, 0.0, 0.0, -1.0, 1.0);
        gl.MatrixMode(GL_MODELVIEW);
    };
    auto expectGrey = [&](const std::vector<uint8_t>& frame) {
        for (size_t i = 0; i < frame.size(); i += 4)
            ASSERT_NEAR(frame[i], kGrey, 1) << "pixel " << i / 4;
    };
    drawWithAnError();
    std::vector<uint8_t> direct(capture.FrameBytes(), 0);
    ASSERT_TRUE(capture.EndFrameInto(direct.data(), direct.size()));
    expectGrey(direct);

    drawWithAnError();
    ASSERT_TRUE(capture.EndFrame(1));
    ASSERT_TRUE(capture.HasCompleted(true));
    std::vector<uint8_t> packed(capture.FrameBytes(), 0);
    EXPECT_EQ(capture.TakeCompleted(packed.data(), packed.size()), 1);
    expectGrey(packed);
    capture.Destroy();
}

// Each whole frame starts from transparent black, the farthest depth and a
// zero stencil, whatever the frame before left in them (a software renderer
// has them filled as textures, a multisampled target cleared by glClear):
// the first frame draws a near quad that writes depth and stencil over the
// left half; the second draws only a far quad over all of it, tested
// against that depth and a zero stencil, and must cover the whole frame.
TEST_F(CaptureReadback, AWholeFrameStartsFromClearColourDepthAndStencil)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CGL& gl = *GL(ContextTypeCurrent);
    constexpr int32_t kSide = 48;
    constexpr uint8_t kGrey = 128;
    const struct
    {
        const char* name;
        int32_t samples;
    } cases[] = {{"single-sampled", 0}, {"multisampled", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COutputFrameCapture capture;
        ASSERT_TRUE(capture.Create(kSide, kSide, c.samples, GL_BGRA));
        auto begin = [&] {
            ASSERT_TRUE(capture.BeginFrame(nullptr));
            gl.MatrixMode(GL_PROJECTION);
            gl.LoadIdentity();
            gl.Ortho(0.0, kSide, 0.0, kSide, -1.0, 1.0);
            gl.MatrixMode(GL_MODELVIEW);
            gl.LoadIdentity();
            gl.Disable(GL_BLEND, nullptr);
        };
        begin();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        gl.Begin(GL_QUADS);
        gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {kSide / 2.0f, 0.0f}, {kSide / 2.0f, float(kSide)}, {0.0f, float(kSide)}})
            glVertex3f(x, y, 0.5f); // near: depth 0.25
        gl.End();
        std::vector<uint8_t> frame(capture.FrameBytes(), 0);
        ASSERT_TRUE(capture.EndFrameInto(frame.data(), frame.size()));

        begin();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        gl.Begin(GL_QUADS);
        gl.Color4f(kGrey / 255.0f, kGrey / 255.0f, kGrey / 255.0f, 1.0f);
        for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {float(kSide), 0.0f}, {float(kSide), float(kSide)}, {0.0f, float(kSide)}})
            glVertex3f(x, y, -0.5f); // far: depth 0.75
        gl.End();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        ASSERT_TRUE(capture.EndFrameInto(frame.data(), frame.size()));
        for (size_t i = 0; i < frame.size(); i += 4)
            ASSERT_NEAR(frame[i], kGrey, 1) << "pixel " << i / 4;
        capture.Destroy();
    }
}

} // namespace capture_readback_test
