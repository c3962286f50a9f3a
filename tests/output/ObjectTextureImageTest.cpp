// An object texture rendered for real: a red quad node is rendered alone
// into a frame-buffer object with a colour texture (the host driver's
// object-texture target) and the surface that shows it gets that texture.
// Skipped where OpenGL cannot start.

#include "../scene/graph/ObjectTextureFakes.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FramebufferTextureTarget.h"
#include "output/ports/OutputCanvasView.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {


constexpr int kSurfaceSide = 48;

// A quad of one colour over the middle half of the picture.
class RedQuad : public orvia::test::TestPrimitive
{
public:
    RedQuad() : TestPrimitive(orvia::ptype::Image2D) {}
    bool DrawContent(CAnimationState*, const int32_t*, int32_t) override
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Color4f(1.0f, 0.0f, 0.0f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(-0.5f, -0.5f, 0.0f);
        gl->Vertex3f(0.5f, -0.5f, 0.0f);
        gl->Vertex3f(0.5f, 0.5f, 0.0f);
        gl->Vertex3f(-0.5f, 0.5f, 0.0f);
        gl->End();
        return true;
    }
};

// The back end of an output on the host driver: frame-buffer objects made
// on the current context, pooled by size and start frame.
class HostTextureResources : public orvia::IObjectTextureResources
{
public:
    bool HasCanvasView() const override { return true; }
    bool MakeViewContextCurrent() override { return true; }
    void ReleaseViewContext() override {}
    orvia::IObjectTextureTarget* FindTarget(int32_t width, int32_t height, int32_t startFrame) override
    {
        for (const Pooled& pooled : m_pool) {
            if (pooled.target->GetWidth() == width && pooled.target->GetHeight() == height
                && pooled.startFrame == startFrame) {
                return pooled.target.get();
            }
        }
        return nullptr;
    }
    orvia::IObjectTextureTarget* CreateTarget(int32_t width, int32_t height, int32_t startFrame, uint32_t) override
    {
        auto target = std::make_unique<orvia::FramebufferTextureTarget>(width, height);
        if (!target->IsValid()) {
            return nullptr;
        }
        m_pool.push_back({std::move(target), startFrame});
        return m_pool.back().target.get();
    }
    orvia::FramebufferTextureTarget* Only() { return m_pool.size() == 1 ? m_pool.front().target.get() : nullptr; }

private:
    struct Pooled
    {
        std::unique_ptr<orvia::FramebufferTextureTarget> target;
        int32_t startFrame;
    };
    std::vector<Pooled> m_pool;
};

class ObjectTextureImage : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    ObjectTextureImage() : HostGLSurfaceTest(kSurfaceSide, kSurfaceSide) {}
};

// The pixel at (x, y) of a top-row-first picture.
std::vector<int> PixelAt(const orvia::Image& image, int x, int y)
{
    const uint8_t* p = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.stride)
        + static_cast<size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(ObjectTextureImage, ANodeIsRenderedIntoTheTextureItsTargetShows)
{
    CSceneGraph scene(false);
    HostTextureResources resources;
    orvia::test::FakeSceneOutput output;
    output.objectTextureResources = &resources;
    scene.SetDefaultFrameBuffer(&output);
    auto* quadNode = new CNode(new RedQuad, &scene, true);
    quadNode->SetNameA("Quad");
    ASSERT_GE(scene.AddLink(quadNode, nullptr, -1, true), 0);
    auto* target = new orvia::test::SurfacePrimitive(orvia::ptype::Image2D);
    target->layers[{1, 0}] = {3, "quad"};
    ASSERT_GE(scene.AddLink(new CNode(target, &scene, true), nullptr, -1, true), 0);

    glViewport(0, 0, kSurfaceSide, kSurfaceSide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);

    ASSERT_TRUE(scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, 0));
    orvia::FramebufferTextureTarget* made = resources.Only();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetWidth(), 64);
    EXPECT_EQ(made->GetHeight(), 32);
    EXPECT_NE(made->GetTexture(), 0u);
    EXPECT_EQ(target->GetObjectTexture(1, 0), made->GetTexture());

    // The frame's own target, viewport and clear colour are as they were.
    GLint binding = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &binding);
    EXPECT_EQ(binding, 0);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kSurfaceSide);
    EXPECT_EQ(viewport[3], kSurfaceSide);
    GLfloat clear[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[2], 0.6f);

    // The texture holds the quad over the middle half, clear elsewhere.
    orvia::Image image;
    std::string error;
    ASSERT_TRUE(made->Framebuffer().Read(&image, &error)) << error;
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 32);
    EXPECT_EQ(PixelAt(image, 32, 16), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(image, 20, 10), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(image, 2, 2), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(PixelAt(image, 60, 28), (std::vector<int>{0, 0, 0, 0}));
    scene.SetDefaultFrameBuffer(nullptr);
}

// A canvas view whose render context is the test's own (already current).
class CurrentContextView : public orvia::IOutputCanvasView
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

TEST_F(ObjectTextureImage, AFrameBufferWithACanvasViewMakesTheTargetTheSurfaceShows)
{
    orvia::CFrameBuffer buffer(nullptr);
    CurrentContextView view;
    CSceneGraph scene(false);
    scene.SetDefaultFrameBuffer(&buffer);
    auto* quadNode = new CNode(new RedQuad, &scene, true);
    quadNode->SetNameA("Quad");
    ASSERT_GE(scene.AddLink(quadNode, nullptr, -1, true), 0);
    auto* target = new orvia::test::SurfacePrimitive(orvia::ptype::Image2D);
    target->layers[{1, 0}] = {3, "quad"};
    ASSERT_GE(scene.AddLink(new CNode(target, &scene, true), nullptr, -1, true), 0);
    glViewport(0, 0, kSurfaceSide, kSurfaceSide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);

    // Without a canvas view the buffer makes no object textures.
    EXPECT_FALSE(scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, 0));
    EXPECT_EQ(target->GetObjectTexture(1, 0), 0u);

    buffer.SetCanvasView(&view);
    ASSERT_TRUE(scene.GenerateObjectTextures(CSceneGraph::kObjectTexturesAll, nullptr, 0));
    orvia::ISceneOutput& output = buffer;
    orvia::IObjectTextureResources* resources = output.GetObjectTextureResources();
    ASSERT_NE(resources, nullptr);
    auto* made = static_cast<orvia::FramebufferTextureTarget*>(resources->FindTarget(64, 32, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(target->GetObjectTexture(1, 0), made->GetTexture());
    orvia::Image image;
    std::string error;
    ASSERT_TRUE(made->Framebuffer().Read(&image, &error)) << error;
    EXPECT_EQ(PixelAt(image, 32, 16), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(image, 2, 2), (std::vector<int>{0, 0, 0, 0}));
    scene.SetDefaultFrameBuffer(nullptr);
    buffer.SetCanvasView(nullptr);
    buffer.ReleaseMaskingData();
}

} // namespace
