#include "ui/colour/PickerGlCanvas.h"

#include "gl/GLFunctionTable.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/ScopedContext.h"
#include "platform/log/Logger.h"

namespace orvia::ui {

namespace {

constexpr float kGlCanvasPerByte = 1.0f / 255.0f;

} // namespace

CPickerGlCanvas::CPickerGlCanvas(std::string name) : m_name(std::move(name)) {}

CPickerGlCanvas::~CPickerGlCanvas()
{
    if (m_context) {
        ScopedContext scope(m_context.get());
        if (scope)
            ReleaseTarget();
    }
}

void CPickerGlCanvas::ReleaseTarget()
{
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    if (gl && m_framebuffer && gl->DeleteFramebuffers)
        gl->DeleteFramebuffers(1, &m_framebuffer);
    if (gl && m_renderbuffer && gl->DeleteRenderbuffers)
        gl->DeleteRenderbuffers(1, &m_renderbuffer);
    m_framebuffer = 0;
    m_renderbuffer = 0;
    m_width = m_height = 0;
}

bool CPickerGlCanvas::MakeTarget(int width, int height)
{
    if (m_framebuffer && width == m_width && height == m_height)
        return true;
    ReleaseTarget();
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    if (!gl || !gl->GenFramebuffers || !gl->BindFramebuffer || !gl->GenRenderbuffers || !gl->BindRenderbuffer
        || !gl->RenderbufferStorage || !gl->FramebufferRenderbuffer || !gl->CheckFramebufferStatus)
        return false;
    gl->GenRenderbuffers(1, &m_renderbuffer);
    gl->BindRenderbuffer(GL_RENDERBUFFER, m_renderbuffer);
    gl->RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl->GenFramebuffers(1, &m_framebuffer);
    gl->BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_renderbuffer);
    if (gl->CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        ReleaseTarget();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

QImage CPickerGlCanvas::Draw(int width, int height, const std::vector<RampCell>& cells, Blend blend, float clearAlpha)
{
    if (width <= 0 || height <= 0 || m_failed)
        return {};
    if (!m_context) {
        EglContextOptions options;
        options.surface = EglSurfaceKind::Surfaceless;
        options.name = m_name;
        std::string error;
        m_context = EglContext::Create(width, height, options, &error);
        if (!m_context) {
            m_failed = true;
            CLogger::Instance().Log(7, "Main", "%s: no OpenGL context (%s)", m_name.c_str(), error.c_str());
            return {};
        }
    }
    ScopedContext scope(m_context.get());
    if (!scope || !MakeTarget(width, height))
        return {};
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    gl->BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    if (blend == Blend::Over)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, clearAlpha);
    glClear(GL_COLOR_BUFFER_BIT);
    for (const RampCell& cell : cells) {
        glBegin(GL_POLYGON);
        for (const RampVertex& vertex : cell) {
            glColor4f(static_cast<float>(vertex.rgba[0]) * kGlCanvasPerByte,
                      static_cast<float>(vertex.rgba[1]) * kGlCanvasPerByte,
                      static_cast<float>(vertex.rgba[2]) * kGlCanvasPerByte,
                      static_cast<float>(vertex.rgba[3]) * kGlCanvasPerByte);
            glVertex2f(vertex.x, vertex.y);
        }
        glEnd();
    }
    glFinish();
    QImage picture(width, height, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL's rows run from the bottom; the picture's from the top.
    for (int row = 0; row < height; ++row)
        glReadPixels(0, height - 1 - row, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, picture.scanLine(row));
    gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_BLEND);
    return picture;
}

} // namespace orvia::ui
