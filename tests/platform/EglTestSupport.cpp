#include "EglTestSupport.h"

#include "platform/egl/EglDisplay.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/egl/GLProc.h"
#include "platform/egl/ScopedContext.h"

#include <cstdio>

namespace orvia::test {

namespace {

void SetColour(uint32_t rgba)
{
    glColor4ub(static_cast<GLubyte>(rgba >> 24), static_cast<GLubyte>(rgba >> 16), static_cast<GLubyte>(rgba >> 8),
               static_cast<GLubyte>(rgba));
}

void PixelProjection(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace

void EglTest::SetUp()
{
    ASSERT_NE(EglContext::Root(), nullptr) << "OpenGL cannot start: " << EglContext::RootError();
    ASSERT_EQ(EglContext::Current(), nullptr);
    ScopedContext root(EglContext::Root());
    ASSERT_TRUE(root.IsCurrent());
    ASSERT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 0u);
}

void EglTest::TearDown()
{
    EXPECT_EQ(EglContext::Current(), nullptr) << "a test left a context current";
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    if (EglContext::Root()) {
        ScopedContext root(EglContext::Root());
        EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 0u);
    }
}

std::unique_ptr<EglContext> EglTest::MakeContext(int width, int height, EglSurfaceKind kind, int samples,
                                                 const char* name)
{
    EglContextOptions options;
    options.surface = kind;
    options.samples = samples;
    options.name = name;
    std::string error;
    std::unique_ptr<EglContext> context = EglContext::Create(width, height, options, &error);
    EXPECT_NE(context, nullptr) << error;
    return context;
}

void DrawQuadScene(int width, int height, uint32_t background, PixelRect quad, uint32_t colour)
{
    glClearColor(static_cast<float>(background >> 24) / 255.0f, static_cast<float>((background >> 16) & 255) / 255.0f,
                 static_cast<float>((background >> 8) & 255) / 255.0f, static_cast<float>(background & 255) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PixelProjection(width, height);
    glDisable(GL_TEXTURE_2D);
    SetColour(colour);
    glBegin(GL_QUADS);
    glVertex2i(quad.x0, quad.y0);
    glVertex2i(quad.x1, quad.y0);
    glVertex2i(quad.x1, quad.y1);
    glVertex2i(quad.x0, quad.y1);
    glEnd();
    glFinish();
}

void DrawTexturedQuad(int width, int height, GLuint texture)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    PixelProjection(width, height);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(0, 0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(width, 0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(width, height);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(0, height);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFinish();
}

::testing::AssertionResult PixelIs(const Image& image, int x, int y, uint32_t colour)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " outside " << image.width << "x"
                                             << image.height;
    }
    const uint32_t actual = image.PixelRGBA(x, y);
    if (actual == colour) {
        return ::testing::AssertionSuccess();
    }
    char text[96];
    std::snprintf(text, sizeof text, "pixel %d,%d is %08X, expected %08X", x, y, actual, colour);
    return ::testing::AssertionFailure() << text;
}

void ExpectQuadScene(const Image& image, uint32_t background, PixelRect quad, uint32_t colour)
{
    const int top = image.height - 1;
    // Corners of the quad (inside by one pixel) and of the picture.
    EXPECT_TRUE(PixelIs(image, quad.x0, top - quad.y0, colour));
    EXPECT_TRUE(PixelIs(image, quad.x1 - 1, top - (quad.y1 - 1), colour));
    EXPECT_TRUE(PixelIs(image, quad.x0 - 1, top - quad.y0, background));
    EXPECT_TRUE(PixelIs(image, quad.x1, top - (quad.y1 - 1), background));
    EXPECT_TRUE(PixelIs(image, 0, 0, background));
    EXPECT_TRUE(PixelIs(image, image.width - 1, top, background));
    // The image's top row is GL's highest row: the same column just above the
    // quad in GL terms is background.
    EXPECT_TRUE(PixelIs(image, quad.x0, top - quad.y1, background));
}

TestFramebuffer::TestFramebuffer(int width, int height, int samples)
{
    auto genFramebuffers = GetGLProcAs<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    auto bindFramebuffer = GetGLProcAs<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    auto genRenderbuffers = GetGLProcAs<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    auto bindRenderbuffer = GetGLProcAs<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    auto storage = GetGLProcAs<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>("glRenderbufferStorageMultisample");
    auto attach = GetGLProcAs<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
    auto status = GetGLProcAs<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    genRenderbuffers(1, &m_colour);
    bindRenderbuffer(GL_RENDERBUFFER, m_colour);
    storage(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    bindRenderbuffer(GL_RENDERBUFFER, 0);
    genFramebuffers(1, &m_framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    m_complete = status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

TestFramebuffer::~TestFramebuffer()
{
    GetGLProcAs<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer")(GL_FRAMEBUFFER, 0);
    GetGLProcAs<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers")(1, &m_framebuffer);
    GetGLProcAs<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers")(1, &m_colour);
}

} // namespace orvia::test
