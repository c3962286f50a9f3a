// The canvas's current frame drawn off screen and read into memory: the
// frame reaches the pixels (into the current target or a frame-buffer
// object), and the buffer's viewport sizing and play-state word are as they
// were afterwards. Skipped where OpenGL cannot start.

#include "../../scene/graph/ObjectTextureFakes.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/masks/FrameBufferMasks.h"
#include "output/ports/OutputCanvasView.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kOffscreenSide = 32;

// A green quad far larger than any view of the canvas.
class CoveringQuad : public orvia::test::TestPrimitive
{
public:
    CoveringQuad() : TestPrimitive(orvia::ptype::Image2D) {}
    bool DrawContent(CAnimationState*, const int32_t*, int32_t) override
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(0.0f, 1.0f, 0.0f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(-1e4f, -1e4f, 0.0f);
        gl->Vertex3f(1e4f, -1e4f, 0.0f);
        gl->Vertex3f(1e4f, 1e4f, 0.0f);
        gl->Vertex3f(-1e4f, 1e4f, 0.0f);
        gl->End();
        return true;
    }
};

// A canvas view whose context is the test's own, already current.
class OffscreenView : public orvia::IOutputCanvasView
{
public:
    bool MakeCurrent(bool) override { return true; }
    void BeginFrame() override {}
    void PresentFrame(int32_t) override {}
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t, intptr_t, intptr_t) override {}
    void Invalidate() override {}
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }
};

class OffscreenFrame : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    OffscreenFrame() : HostGLSurfaceTest(kOffscreenSide, kOffscreenSide) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        ASSERT_TRUE(m_fb.AddSceneToPlayMap(true, 0, true));
        CSceneGraph* scene = m_fb.GetScene();
        ASSERT_NE(scene, nullptr);
        scene->SetDefaultFrameBuffer(&m_fb);
        ASSERT_GE(scene->AddLink(new CNode(new CoveringQuad, scene, true), nullptr, -1, true), 0);
    }
    void TearDown() override
    {
        m_fb.SetCanvasView(nullptr);
        if (CSceneGraph* scene = m_fb.GetScene())
            scene->SetDefaultFrameBuffer(nullptr);
        HostGLSurfaceTest::TearDown();
    }
    static std::vector<int> Pixel(const std::vector<uint8_t>& pixels, int side, int x, int y)
    {
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(side) + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    orvia::CFrameBuffer m_fb{nullptr};
    OffscreenView m_view;
};

TEST_F(OffscreenFrame, TheCurrentFrameIsReadIntoMemoryAndTheBufferIsLeftAsItWas)
{
    // Drawing into the canvas view's own window keeps the view's viewport.
    m_fb.SetCanvasView(&m_view);
    m_fb.GetViewAngle(0).SetViewport(0, 0, kOffscreenSide, kOffscreenSide);
    std::vector<uint8_t> pixels(kOffscreenSide * kOffscreenSide * 4, 7);
    ASSERT_TRUE(m_fb.RenderFrame(kOffscreenSide, kOffscreenSide, pixels.data(), GL_RGBA, nullptr, nullptr, nullptr,
                                 false));
    EXPECT_EQ(Pixel(pixels, kOffscreenSide, 16, 16), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_FALSE(m_fb.GetMasks().IsViewportSizing());
    EXPECT_FALSE(m_fb.IsPlayRequested());

    // A play request made before is still there afterwards.
    m_fb.SetPlayPending(true);
    ASSERT_TRUE(m_fb.RenderFrame(kOffscreenSide, kOffscreenSide, pixels.data(), GL_RGBA, nullptr, nullptr, nullptr,
                                 false));
    EXPECT_TRUE(m_fb.IsPlayRequested());
    m_fb.SetPlayPending(false);
}

TEST_F(OffscreenFrame, APartOfTheFrameIsReadFromAFrameBufferObject)
{
    m_fb.SetCanvasView(&m_view);
    orvia::CFrameBufferObject target("Offscreen test");
    ASSERT_TRUE(target.Create(16, 16, orvia::CFrameBufferObject::kCanvasFlags));
    const int32_t origin[2] = {4, 4};
    const int32_t size[2] = {8, 8};
    std::vector<uint8_t> pixels(8 * 8 * 4, 7);
    ASSERT_TRUE(m_fb.RenderFrame(16, 16, pixels.data(), GL_RGBA, origin, size, &target, false));
    EXPECT_EQ(Pixel(pixels, 8, 3, 3), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_FALSE(target.IsBound());
}

TEST_F(OffscreenFrame, NothingIsDrawnWithoutAContextOrASize)
{
    std::vector<uint8_t> pixels(4, 7);
    EXPECT_FALSE(m_fb.RenderFrame(kOffscreenSide, kOffscreenSide, pixels.data(), GL_RGBA, nullptr, nullptr, nullptr,
                                  false))
        << "no own context and no canvas view";
    m_fb.SetCanvasView(&m_view);
    EXPECT_FALSE(m_fb.RenderFrame(0, kOffscreenSide, pixels.data(), GL_RGBA, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(pixels[0], 7);
}

} // namespace
