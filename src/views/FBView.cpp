#include "views/FBView.h"

#include "document/ports/MessageFrame.h"
#include "gl/GLCapabilities.h"
#include "gl/WGLWnd.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>

#include <EGL/egl.h>
#include <GL/gl.h>

#include <string>

namespace {

// The default record: no size, square pixels, origin 0, 29.97 frames a second.
CS DefaultRecord()
{
    return CS(0, 0, 1, 1, 0, 0, 29.97f);
}

} // namespace

CFBView::CFBView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CFBView::~CFBView()
{
    m_pFrameBuffer = nullptr;
    m_pContext.reset();
}

bool CFBView::CreateContext()
{
    if (m_pContext)
        return true;
    // The driver's probe runs once per process, before the first view's
    // context: it reads what the driver offers.
    CWGLWnd::EnsureProbed();
    std::string error;
    orvia::EglContextOptions options;
    options.name = "canvas view";
    m_pContext = orvia::EglContext::Create(16, 16, options, &error);
    if (!m_pContext) {
        CLogger::Instance().Log(7, "Main", "The view has no render context: %s", error.c_str());
        return false;
    }
    LogOpenGLInitialized();
    return true;
}

// The renderer, the context's configuration number and what the driver
// offers, read with the new context current; the context that was current
// before is current again afterwards.
void CFBView::LogOpenGLInitialized() const
{
    orvia::EglContext* previous = orvia::EglContext::Current();
    if (previous != m_pContext.get() && !m_pContext->MakeCurrent())
        return;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    EGLint configuration = 0;
    if (eglGetConfigAttrib(m_pContext->Display(), m_pContext->Config(), EGL_CONFIG_ID, &configuration) != EGL_TRUE)
        configuration = 0;
    const orvia::GLCapabilities offered = orvia::Capabilities();
    CLogger::Instance().Log(1, "SplashScreen", "OpenGL initialized %s (pf=%d, pbuf=%d, fbo=%d, multtex=%d pbo=%d)",
                            renderer ? renderer : "", static_cast<int>(configuration), offered.pbuffer ? 1 : 0,
                            offered.framebufferObject ? 1 : 0, offered.multitexture ? 1 : 0,
                            offered.pixelBufferObject ? 1 : 0);
    if (previous == m_pContext.get())
        return;
    if (previous)
        previous->MakeCurrent();
    else
        m_pContext->DoneCurrent();
}

void CFBView::AttachFrameBuffer(orvia::CFrameBuffer* frameBuffer)
{
    const bool changed = frameBuffer && frameBuffer != m_pFrameBuffer;
    m_pFrameBuffer = frameBuffer;
    if (changed)
        OnFrameBufferAttached();
}

void CFBView::OnFrameBufferAttached()
{
    // The buffer's view title line: its message, the buffer's names and its
    // antialiasing ("Untitled" without a buffer).
    if (QMdiSubWindow* frame = FrameWindow())
        frame->setWindowTitle(m_pFrameBuffer ? m_pFrameBuffer->GetViewTitle() : QStringLiteral("Untitled"));
}

QMdiSubWindow* CFBView::FrameWindow() const
{
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parent))
            return frame;
    }
    return nullptr;
}

void CFBView::DetachFrameBuffer()
{
    m_pFrameBuffer = nullptr;
}

CS CFBView::GetCanvasCS() const
{
    const orvia::IMessageFrame* frame = orvia::Service<orvia::IMessageFrame>();
    if (!frame)
        return DefaultRecord();
    const CS full = frame->GetCanvasCS();
    CS reduced = full;
    reduced.SetWidth(full.width / 3);
    reduced.SetHeight(full.height / 3);
    return reduced;
}

QSize CFBView::WorkArea() const
{
    if (m_workArea.isValid() && !m_workArea.isEmpty())
        return m_workArea;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1280, 1024);
}

void CFBView::SetCanvasCS(const CS& standard, bool redraw, bool resizeFrame)
{
    const QSize area = WorkArea();
    const orvia::ViewScale fit =
        orvia::ComputeViewScale(standard, area.width(), area.height(), m_automationServer, resizeFrame);
    m_applied = standard;
    m_applied.SetWidth(fit.squareWidth);
    m_applied.aspectNumerator = 1;
    m_applied.aspectDenominator = 1;
    m_dScale = fit.scale;
    m_viewSize = QSize(fit.viewWidth, fit.viewHeight);
    m_dDisplayAspect = standard.GetDisplayAspect();
    if (resizeFrame && !m_viewSize.isEmpty()) {
        // The frame's client area becomes the view size.
        if (QMdiSubWindow* frame = FrameWindow()) {
            const QSize border = frame->size() - size();
            frame->resize(m_viewSize + border);
        } else {
            resize(m_viewSize);
        }
    }
    if (redraw && resizeFrame) {
        if (m_pFrameBuffer)
            m_pFrameBuffer->SetResolution(standard);
        update();
    }
}

void CFBView::ApplyCanvasCS(bool fromCanvas)
{
    CS record(1, 1, 1, 1, 0, 0, 29.97f);
    if (fromCanvas)
        record = GetCanvasCS();
    SetCanvasCS(record, true, true);
}

int CFBView::ApplyBackgroundSettings()
{
    if (m_pContext)
        ApplyCanvasCS(true);
    return 1;
}
