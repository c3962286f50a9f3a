#include "platform/egl/FrameReadback.h"

#include "platform/egl/EglDisplay.h"
#include "platform/egl/GLEntries.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace orvia {

namespace {

// Whether the process has every frame-buffer entry of OpenGL 3.0 the
// readback calls.
bool ReadbackEntriesComplete(const GLEntries& gl)
{
    return gl.BindFramebuffer && gl.IsFramebuffer && gl.CheckFramebufferStatus && gl.GenFramebuffers
        && gl.DeleteFramebuffers && gl.GenRenderbuffers && gl.DeleteRenderbuffers && gl.BindRenderbuffer
        && gl.RenderbufferStorage && gl.FramebufferRenderbuffer && gl.BlitFramebuffer && gl.BindBuffer;
}

GLint GetInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Pixel-pack settings for tightly packed RGBA rows and no pack buffer, while
// the object lives; the caller's settings afterwards.
class PackSettings
{
public:
    PackSettings()
        : m_alignment(GetInteger(GL_PACK_ALIGNMENT)),
          m_rowLength(GetInteger(GL_PACK_ROW_LENGTH)),
          m_skipRows(GetInteger(GL_PACK_SKIP_ROWS)),
          m_skipPixels(GetInteger(GL_PACK_SKIP_PIXELS)),
          m_swapBytes(GetInteger(GL_PACK_SWAP_BYTES)),
          m_packBuffer(GetInteger(GL_PIXEL_PACK_BUFFER_BINDING))
    {
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
        ProcessGL().BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }
    ~PackSettings()
    {
        glPixelStorei(GL_PACK_ALIGNMENT, m_alignment);
        glPixelStorei(GL_PACK_ROW_LENGTH, m_rowLength);
        glPixelStorei(GL_PACK_SKIP_ROWS, m_skipRows);
        glPixelStorei(GL_PACK_SKIP_PIXELS, m_skipPixels);
        glPixelStorei(GL_PACK_SWAP_BYTES, m_swapBytes);
        ProcessGL().BindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(m_packBuffer));
    }
    PackSettings(const PackSettings&) = delete;
    PackSettings& operator=(const PackSettings&) = delete;

private:
    GLint m_alignment, m_rowLength, m_skipRows, m_skipPixels, m_swapBytes, m_packBuffer;
};

// The read and draw frame-buffer bindings as they were when the object was
// made, put back when it goes.
class FramebufferBindings
{
public:
    FramebufferBindings()
        : m_read(GetInteger(GL_READ_FRAMEBUFFER_BINDING)), m_draw(GetInteger(GL_DRAW_FRAMEBUFFER_BINDING))
    {
    }
    ~FramebufferBindings()
    {
        ProcessGL().BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_read));
        ProcessGL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_draw));
    }
    FramebufferBindings(const FramebufferBindings&) = delete;
    FramebufferBindings& operator=(const FramebufferBindings&) = delete;

private:
    GLint m_read, m_draw;
};

// Whether a frame-buffer object is multisampled. GL_SAMPLE_BUFFERS describes
// the draw frame buffer, so the object is bound there for the question.
bool IsMultisampled(GLint framebuffer)
{
    FramebufferBindings keep;
    ProcessGL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    return GetInteger(GL_SAMPLE_BUFFERS) > 0;
}

// Takes errors raised before the readback off the error flags, so that they are
// not blamed on it, and logs them so that they are not lost either.
void ReportEarlierErrors()
{
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
        CLogger::Instance().Log(7, "GL", "GL error 0x%04x was pending before a readback", code);
    }
}

std::string Hex(GLenum code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", code);
    return text;
}

std::string GLErrorText(GLenum code)
{
    return "GL error " + Hex(code);
}

// Turns OpenGL's bottom-up rows into the image's top-down order.
void FlipRows(Image* image)
{
    for (int top = 0, bottom = image->height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image->Row(top), image->Row(top) + image->stride, image->Row(bottom));
    }
}

bool ContextIsCurrent()
{
    EglDisplay::BindOpenGLApi();
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

} // namespace

bool FrameReadback::Fail(std::string* error, const std::string& text)
{
    CLogger::Instance().Log(15, "GL", "Readback failed: %s", text.c_str());
    if (error) {
        *error = text;
    }
    return false;
}

bool FrameReadback::ReadSurface(Image* image, std::string* error)
{
    if (!ContextIsCurrent()) {
        return Fail(error, "no OpenGL context is current");
    }
    EGLSurface surface = eglGetCurrentSurface(EGL_READ);
    if (surface == EGL_NO_SURFACE) {
        return Fail(error, "the current context is surfaceless: read its frame-buffer object");
    }
    EGLint width = 0;
    EGLint height = 0;
    eglQuerySurface(eglGetCurrentDisplay(), surface, EGL_WIDTH, &width);
    eglQuerySurface(eglGetCurrentDisplay(), surface, EGL_HEIGHT, &height);
    return ReadFramebuffer(0, width, height, image, error);
}

bool FrameReadback::ReadFramebuffer(GLuint framebuffer, int width, int height, Image* image, std::string* error)
{
    if (!ContextIsCurrent()) {
        return Fail(error, "no OpenGL context is current");
    }
    if (!ReadbackEntriesComplete(ProcessGL())) {
        return Fail(error, "the OpenGL implementation lacks frame-buffer objects");
    }
    if (framebuffer != 0 && !ProcessGL().IsFramebuffer(framebuffer)) {
        return Fail(error, "frame buffer " + std::to_string(framebuffer) + " does not exist in this context");
    }
    FramebufferBindings keep;
    ProcessGL().BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    return ReadBound(static_cast<GLint>(framebuffer), 0, 0, width, height, image, error);
}

bool FrameReadback::ReadFramebufferRows(GLuint framebuffer, int width, int height, GLenum format,
                                        std::vector<uint8_t>* pixels, std::string* error)
{
    if (width <= 0 || height <= 0)
        return Fail(error, "invalid size " + std::to_string(width) + "x" + std::to_string(height));
    if (format != GL_RGBA && format != GL_BGRA)
        return Fail(error, "format " + Hex(format) + " is not one of 4 bytes a pixel");
    if (!ContextIsCurrent())
        return Fail(error, "no OpenGL context is current");
    if (!ReadbackEntriesComplete(ProcessGL()))
        return Fail(error, "the OpenGL implementation lacks frame-buffer objects");
    if (framebuffer == 0 || !ProcessGL().IsFramebuffer(framebuffer))
        return Fail(error, "frame buffer " + std::to_string(framebuffer) + " does not exist in this context");
    FramebufferBindings keep;
    ProcessGL().BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    const GLenum status = ProcessGL().CheckFramebufferStatus(GL_READ_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        return Fail(error, "frame buffer " + std::to_string(framebuffer) + " is incomplete (status " + Hex(status) + ")");
    if (IsMultisampled(static_cast<GLint>(framebuffer)))
        return Fail(error, "frame buffer " + std::to_string(framebuffer) + " is multisampled");
    ReportEarlierErrors();
    PackSettings pack;
    pixels->resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels->data());
    if (const GLenum code = glGetError(); code != GL_NO_ERROR)
        return Fail(error, "glReadPixels failed: " + GLErrorText(code));
    return true;
}

bool FrameReadback::ReadRect(int x, int y, int width, int height, Image* image, std::string* error)
{
    if (!ContextIsCurrent()) {
        return Fail(error, "no OpenGL context is current");
    }
    if (!ReadbackEntriesComplete(ProcessGL())) {
        return Fail(error, "the OpenGL implementation lacks frame-buffer objects");
    }
    return ReadBound(GetInteger(GL_READ_FRAMEBUFFER_BINDING), x, y, width, height, image, error);
}

bool FrameReadback::ReadBound(GLint framebuffer, int x, int y, int width, int height, Image* image,
                              std::string* error)
{
    if (x < 0 || y < 0 || width <= 0 || height <= 0) {
        return Fail(error, "invalid rectangle " + std::to_string(width) + "x" + std::to_string(height) + " at "
                               + std::to_string(x) + "," + std::to_string(y));
    }
    if (framebuffer == 0) {
        EGLSurface surface = eglGetCurrentSurface(EGL_READ);
        if (surface == EGL_NO_SURFACE) {
            return Fail(error, "the current context is surfaceless and no frame-buffer object is bound");
        }
        EGLint surfaceWidth = 0;
        EGLint surfaceHeight = 0;
        eglQuerySurface(eglGetCurrentDisplay(), surface, EGL_WIDTH, &surfaceWidth);
        eglQuerySurface(eglGetCurrentDisplay(), surface, EGL_HEIGHT, &surfaceHeight);
        if (int64_t{x} + width > surfaceWidth || int64_t{y} + height > surfaceHeight) {
            return Fail(error, "the rectangle leaves the " + std::to_string(surfaceWidth) + "x"
                                   + std::to_string(surfaceHeight) + " surface");
        }
        return ReadPixels(x, y, width, height, image, error);
    }
    const GLenum status = ProcessGL().CheckFramebufferStatus(GL_READ_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        return Fail(error, "frame buffer " + std::to_string(framebuffer) + " is incomplete (status "
                               + Hex(status) + ")");
    }
    if (IsMultisampled(framebuffer)) {
        return ReadResolved(framebuffer, x, y, width, height, image, error);
    }
    return ReadPixels(x, y, width, height, image, error);
}

bool FrameReadback::ReadPixels(int x, int y, int width, int height, Image* image, std::string* error)
{
    ReportEarlierErrors();
    PackSettings pack;
    Image pixels(width, height);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.pixels.data());
    if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
        return Fail(error, "glReadPixels failed: " + GLErrorText(code));
    }
    FlipRows(&pixels);
    *image = std::move(pixels);
    return true;
}

bool FrameReadback::ReadResolved(GLint framebuffer, int x, int y, int width, int height, Image* image,
                                 std::string* error)
{
    const GLEntries& fb = ProcessGL();
    ReportEarlierErrors();
    FramebufferBindings keep;
    const GLint renderbufferBinding = GetInteger(GL_RENDERBUFFER_BINDING);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);   // the blit obeys the scissor box
    GLuint resolved = 0;
    GLuint colour = 0;
    fb.GenRenderbuffers(1, &colour);
    fb.BindRenderbuffer(GL_RENDERBUFFER, colour);
    fb.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    fb.GenFramebuffers(1, &resolved);
    fb.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    fb.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    fb.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glDisable(GL_SCISSOR_TEST);
    fb.BlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
    }
    bool ok;
    if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
        ok = Fail(error, "resolving the multisampled frame buffer failed: " + GLErrorText(code));
    } else {
        fb.BindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
        ok = ReadPixels(0, 0, width, height, image, error);
    }
    fb.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbufferBinding));
    fb.DeleteFramebuffers(1, &resolved);
    fb.DeleteRenderbuffers(1, &colour);
    return ok;
}

} // namespace orvia
