#include "GLContextTestSupport.h"

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLFunctionTable.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/ScopedContext.h"

namespace orvia::test {

namespace {

float Channel(uint32_t rgba, int shift)
{
    return static_cast<float>((rgba >> shift) & 0xFFu) / 255.0f;
}

} // namespace

void RenderContextTest::SetUp()
{
    CDualGL::Register();
    ASSERT_NE(EglContext::Root(), nullptr) << EglContext::RootError();
    ASSERT_EQ(EglContext::Current(), nullptr);
}

void RenderContextTest::TearDown()
{
    EXPECT_EQ(EglContext::Current(), nullptr) << "a test left a context current";
    if (EglContext* current = EglContext::Current()) {
        current->DoneCurrent();
    }
}

void TargetContextTest::SetUp()
{
    RenderContextTest::SetUp();
    EglContextOptions options;
    options.surface = EglSurfaceKind::Surfaceless;
    options.name = m_name;
    m_context = EglContext::Create(m_width, m_height, options);
    ASSERT_NE(m_context, nullptr);
    ScopedContext scope(m_context.get());
    ASSERT_NE(CGLFunctionTable::Load(), nullptr);
}

bool TestWindow::ViewRect(WindowRect* rect) const
{
    if (!m_hasView) {
        return false;
    }
    *rect = m_view;
    return true;
}

void TestWindow::SetViewRect(const WindowRect& rect)
{
    m_view = rect;
    m_hasView = true;
}

void DrawQuad(int width, int height, uint32_t background, int x0, int y0, int x1, int y1, uint32_t colour)
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->Viewport(0, 0, width, height);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Ortho(0.0, width, 0.0, height, -1.0, 1.0);
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->Disable(GL_DEPTH_TEST, nullptr);
    gl->ClearColor(Channel(background, 24), Channel(background, 16), Channel(background, 8), Channel(background, 0));
    gl->Clear(GL_COLOR_BUFFER_BIT);
    gl->Color4f(Channel(colour, 24), Channel(colour, 16), Channel(colour, 8), Channel(colour, 0));
    gl->Begin(GL_QUADS);
    gl->Vertex2f(static_cast<float>(x0), static_cast<float>(y0));
    gl->Vertex2f(static_cast<float>(x1), static_cast<float>(y0));
    gl->Vertex2f(static_cast<float>(x1), static_cast<float>(y1));
    gl->Vertex2f(static_cast<float>(x0), static_cast<float>(y1));
    gl->End();
}

::testing::AssertionResult GLPixelIs(const Image& image, int x, int y, uint32_t colour)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside " << image.width << "x"
                                             << image.height;
    }
    const uint32_t found = image.PixelRGBA(x, image.height - 1 - y);
    if (found == colour) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << found
                                         << ", expected 0x" << colour;
}

} // namespace orvia::test
