// A mirror window (a preview clone) draws its buffer's canvas picture on the
// GL context current on the drawing thread: the colour read back from the
// buffer's canvas frame-buffer object with "FB %d", or a cleared picture
// with "Not yet activated"; without a context it keeps what it showed, and
// the context's bindings and viewport are given back.

#include "../EglTestSupport.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/VirtualOutputWnd.h"

#include <gtest/gtest.h>

namespace {

using orvia::CFrameBufferObject;
using orvia::CFrameBufferVirtual;
using orvia::CVirtualOutputWnd;

class MirrorPicture : public orvia::test::EglFixture
{
protected:
    // Fills the buffer's canvas object with one colour, as a drawn canvas
    // frame leaves it.
    static void FillCanvas(CFrameBufferObject& canvas, float red, float green, float blue)
    {
        ASSERT_TRUE(canvas.Bind());
        glViewport(0, 0, canvas.Width(), canvas.Height());
        glClearColor(red, green, blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        canvas.Unbind();
    }
    static GLint Binding(GLenum which)
    {
        GLint name = 0;
        glGetIntegerv(which, &name);
        return name;
    }
};

TEST_F(MirrorPicture, ShowsTheCanvasColourLabelledWithTheBuffersNumberAndGivesTheContextBack)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CFrameBufferVirtual output(nullptr, 2);
    output.SetNumber(7);
    CVirtualOutputWnd mirror(QStringLiteral("Preview Clone 7"), &output, CVirtualOutputWnd::Mirror{});
    ASSERT_TRUE(mirror.Create(QStringLiteral("Preview Clone Window"), nullptr));
    mirror.SetClientSize(320, 180);
    ASSERT_TRUE(output.CreateCanvasFBO(64, 36, false, 0));
    CFrameBufferObject* canvas = output.GetCanvasFBO();
    ASSERT_NE(canvas, nullptr);
    FillCanvas(*canvas, 1.0f, 0.0f, 1.0f);

    // The caller draws into an object of its own at a viewport of its own.
    CFrameBufferObject own(QStringLiteral("Caller"));
    ASSERT_TRUE(own.CreateWithSize(16, 16, CFrameBufferObject::kColourTexture));
    ASSERT_TRUE(own.Bind());
    glViewport(1, 2, 3, 4);

    // Through the path the canvas view takes after drawing the buffer.
    CVirtualOutputWnd::DrawMirrorsOf(&output);
    EXPECT_EQ(mirror.GetMirrorDraws(), 1);
    EXPECT_EQ(mirror.GetMirrorPictureLabel(), QStringLiteral("FB 7"));
    const orvia::Image picture = mirror.GetMirrorPicture();
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 36);
    EXPECT_EQ(picture.PixelRGBA(0, 0), 0xFF00FFFFu);
    EXPECT_EQ(picture.PixelRGBA(63, 35), 0xFF00FFFFu);

    EXPECT_EQ(Binding(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(own.GetFramebufferName()));
    EXPECT_EQ(Binding(GL_READ_FRAMEBUFFER_BINDING), static_cast<GLint>(own.GetFramebufferName()));
    EXPECT_TRUE(own.IsBound()) << "the caller's binding stack is untouched";
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[1], 2);
    EXPECT_EQ(viewport[2], 3);
    EXPECT_EQ(viewport[3], 4);
    own.Unbind();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MirrorPicture, ReadsTheCanvasPictureUprightWhileTheCanvasIsStillBound)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CFrameBufferVirtual output(nullptr, 2);
    output.SetNumber(4);
    CVirtualOutputWnd mirror(QStringLiteral("Preview Clone 4"), &output, CVirtualOutputWnd::Mirror{});
    ASSERT_TRUE(mirror.Create(QStringLiteral("Preview Clone Window"), nullptr));
    mirror.SetClientSize(200, 100);
    ASSERT_TRUE(output.CreateCanvasFBO(8, 8, false, 0));
    CFrameBufferObject* canvas = output.GetCanvasFBO();
    ASSERT_NE(canvas, nullptr);
    // Blue in the top half of the picture, red in the bottom half (GL's
    // rows run bottom up).
    ASSERT_TRUE(canvas->Bind());
    glViewport(0, 0, 8, 8);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 4, 8, 4);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    ASSERT_TRUE(mirror.DrawMirror());
    const orvia::Image picture = mirror.GetMirrorPicture();
    ASSERT_EQ(picture.height, 8);
    EXPECT_EQ(picture.PixelRGBA(3, 0), 0x0000FFFFu) << "top row first";
    EXPECT_EQ(picture.PixelRGBA(3, 7), 0xFF0000FFu);
    EXPECT_TRUE(canvas->IsBound()) << "bound again for its drawer";
    EXPECT_EQ(Binding(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(canvas->GetFramebufferName()));
    canvas->Unbind();
    EXPECT_EQ(CFrameBufferObject::BindingDepth(), 0u);
}

TEST_F(MirrorPicture, ABufferWithoutItsCanvasObjectIsNotYetActivated)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CFrameBufferVirtual output(nullptr, 2);
    CVirtualOutputWnd mirror(QStringLiteral("Preview Clone 2"), &output, CVirtualOutputWnd::Mirror{});
    ASSERT_TRUE(mirror.Create(QStringLiteral("Preview Clone Window"), nullptr));
    mirror.SetClientSize(120, 90);
    ASSERT_EQ(output.GetCanvasFBO(), nullptr);
    ASSERT_TRUE(mirror.DrawMirror());
    EXPECT_EQ(mirror.GetMirrorPictureLabel(), QStringLiteral("Not yet activated"));
    const orvia::Image picture = mirror.GetMirrorPicture();
    ASSERT_EQ(picture.width, 120);
    ASSERT_EQ(picture.height, 90);
    EXPECT_EQ(picture.PixelRGBA(60, 45), 0u) << "cleared";
}

// Without a current context, a client area or a mirrored buffer nothing is
// drawn and the last picture stays.
TEST_F(MirrorPicture, WithoutAContextOrAClientAreaTheLastPictureStays)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CFrameBufferVirtual output(nullptr, 2);
    output.SetNumber(3);
    CVirtualOutputWnd mirror(QStringLiteral("Preview Clone 3"), &output, CVirtualOutputWnd::Mirror{});
    ASSERT_TRUE(mirror.Create(QStringLiteral("Preview Clone Window"), nullptr));
    mirror.SetClientSize(100, 100);
    ASSERT_TRUE(output.CreateCanvasFBO(16, 16, false, 0));
    FillCanvas(*output.GetCanvasFBO(), 0.0f, 1.0f, 0.0f);
    ASSERT_TRUE(mirror.DrawMirror());
    ASSERT_EQ(mirror.GetMirrorPicture().PixelRGBA(8, 8), 0x00FF00FFu);

    FillCanvas(*output.GetCanvasFBO(), 1.0f, 0.0f, 0.0f);
    m_context->DoneCurrent();
    EXPECT_FALSE(mirror.DrawMirror()) << "no current context";
    ASSERT_TRUE(m_context->MakeCurrent());
    mirror.OnChar(QLatin1Char('+'));
    mirror.OnChar(QLatin1Char('-'));
    EXPECT_EQ(mirror.GetMirrorDraws(), 3) << "a typed key draws the picture again with the context current";
    EXPECT_EQ(mirror.GetMirrorPicture().PixelRGBA(8, 8), 0xFF0000FFu);

    FillCanvas(*output.GetCanvasFBO(), 0.0f, 0.0f, 1.0f);
    m_context->DoneCurrent();
    mirror.OnChar(QLatin1Char('+'));
    mirror.OnChar(QLatin1Char('-'));
    EXPECT_EQ(mirror.GetMirrorDraws(), 5) << "without one the label is painted again";
    EXPECT_EQ(mirror.GetMirrorPicture().PixelRGBA(8, 8), 0xFF0000FFu) << "over the last picture";
    ASSERT_TRUE(m_context->MakeCurrent());

    mirror.SetClientSize(0, 0);
    mirror.Close();
    EXPECT_FALSE(mirror.DrawMirror()) << "a closed window has no client area";
    EXPECT_EQ(mirror.GetMirrorPicture().PixelRGBA(8, 8), 0xFF0000FFu);

    ASSERT_TRUE(output.Open(1, 0, 0));
    EXPECT_FALSE(output.GetOutputWindow()->DrawMirror()) << "an owned window mirrors nothing";
    EXPECT_TRUE(output.GetOutputWindow()->GetMirrorPicture().IsEmpty());
}

// The canvas object belongs to the context that made it: another context
// reads nothing from its name and the mirror keeps its picture.
TEST_F(MirrorPicture, AnotherContextLeavesTheCanvasUnread)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CFrameBufferVirtual output(nullptr, 2);
    CVirtualOutputWnd mirror(QStringLiteral("Preview Clone 6"), &output, CVirtualOutputWnd::Mirror{});
    ASSERT_TRUE(mirror.Create(QStringLiteral("Preview Clone Window"), nullptr));
    mirror.SetClientSize(100, 100);
    ASSERT_TRUE(output.CreateCanvasFBO(16, 16, false, 0));
    FillCanvas(*output.GetCanvasFBO(), 0.0f, 1.0f, 0.0f);
    std::string error;
    std::unique_ptr<orvia::EglContext> other = orvia::EglContext::Create(16, 16, {}, &error);
    ASSERT_NE(other, nullptr) << error;
    ASSERT_TRUE(other->MakeCurrent());
    EXPECT_FALSE(mirror.DrawMirror());
    EXPECT_TRUE(mirror.GetMirrorPicture().IsEmpty());
    other->DoneCurrent();
    other.reset();
    ASSERT_TRUE(m_context->MakeCurrent());
    EXPECT_TRUE(mirror.DrawMirror());
}

} // namespace
