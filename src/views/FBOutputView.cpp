#include "views/FBOutputView.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/ScopedContext.h"
#include "platform/log/Logger.h"
#include "render/Dib.h"

#include <QMetaObject>
#include <QPainter>
#include <QPointer>

#include <vector>

namespace {

// Bottom-up RGBA rows as a picture, top row first.
QImage PictureFromRows(const std::vector<uint8_t>& pixels, int32_t width, int32_t height)
{
    QImage picture(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * 4,
                   QImage::Format_RGBA8888);
    return picture.mirrored(false, true);
}

} // namespace

CFBOutputView::CFBOutputView(orvia::CFrameBuffer& buffer, QWidget* parent) : CFBView(parent)
{
    setObjectName(QStringLiteral("FBView%1").arg(buffer.GetNumber()));
    AttachFrameBuffer(&buffer);
}

CFBOutputView::~CFBOutputView()
{
    // The target belongs to the view's context (its playback has ended:
    // the buffer lets go of the view first).
    if (m_target && m_pContext) {
        orvia::ScopedContext scope(m_pContext.get());
        m_target.reset();
    }
}

QImage CFBOutputView::RenderStill()
{
    orvia::CFrameBuffer* buffer = GetAttachedFrameBuffer();
    if (!buffer || !m_pContext || buffer->IsCanvasPlayActive() || buffer->IsRunning() || buffer->IsPlaying())
        return {};
    const int32_t width = buffer->GetWidth();
    const int32_t height = buffer->GetHeight();
    if (width < 1 || height < 1)
        return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    bool drawn = false;
    {
        orvia::ScopedContext scope(m_pContext.get());
        drawn = scope && buffer->RenderCanvasStill(pixels.data(), width, height, GL_RGBA);
    }
    if (!drawn)
        return {};
    QImage picture = PictureFromRows(pixels, width, height);
    std::lock_guard lock(m_frameLock);
    m_lastFrame = picture;
    return picture;
}

QImage CFBOutputView::GetLastFrame() const
{
    std::lock_guard lock(m_frameLock);
    return m_lastFrame;
}

bool CFBOutputView::MakeCurrent(bool on)
{
    if (!m_pContext)
        return false;
    if (!on)
        return !m_pContext->IsCurrent() || m_pContext->DoneCurrent();
    return m_pContext->IsCurrent() || m_pContext->MakeCurrent();
}

void CFBOutputView::BeginFrame()
{
    orvia::CFrameBuffer* buffer = GetAttachedFrameBuffer();
    if (!buffer || !m_pContext || !m_pContext->IsCurrent())
        return;
    const int32_t width = buffer->GetWidth();
    const int32_t height = buffer->GetHeight();
    if (!m_target)
        m_target = std::make_unique<orvia::CFrameBufferObject>(QStringLiteral("Output view FB%1").arg(buffer->GetNumber()));
    if (!m_target->IsValid() || !m_target->HasSize(width, height) || !m_target->IsOnCurrentContext())
        m_target->CreateWithSize(width, height, orvia::CFrameBufferObject::kCanvasFlags);
    if (!m_target->IsValid() || !m_target->Bind())
        return;
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CFBOutputView::PresentFrame(int32_t frame)
{
    (void)frame;
    if (!m_target || !m_target->IsBound())
        return;
    const int32_t width = m_target->Width();
    const int32_t height = m_target->Height();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const bool read = m_target->ReadPixels(0, 0, width, height, GL_RGBA, pixels.data());
    m_target->Unbind();
    if (!read)
        return;
    {
        std::lock_guard lock(m_frameLock);
        m_lastFrame = PictureFromRows(pixels, width, height);
    }
    Invalidate();
}

void CFBOutputView::PostPlayMessage(uint32_t message, intptr_t wParam, intptr_t lParam)
{
    CLogger::Instance().Log(1, "Main", "%s: playback notice %u (%ld, %ld) left to the canvas view",
                            qPrintable(objectName()), message, static_cast<long>(wParam), static_cast<long>(lParam));
}

void CFBOutputView::Invalidate()
{
    QPointer<CFBOutputView> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->update();
    }, Qt::QueuedConnection);
}

bool CFBOutputView::InsertPageGrab(std::unique_ptr<CDib> picture)
{
    // Page grabs become objects of the canvas message: the canvas view's.
    picture.reset();
    return false;
}

bool CFBOutputView::DrawCanvasBackground(const CSceneGraph& scene, int32_t width, int32_t height)
{
    (void)scene;
    (void)width;
    (void)height;
    return false;
}

bool CFBOutputView::DrawCanvasOverlay(int32_t width, int32_t height)
{
    (void)width;
    (void)height;
    return false;
}

void CFBOutputView::ShowFrameBuffer(orvia::CFrameBuffer& buffer)
{
    AttachFrameBuffer(&buffer);
    setObjectName(QStringLiteral("FBView%1").arg(buffer.GetNumber()));
    std::lock_guard lock(m_frameLock);
    m_lastFrame = QImage();
}

QRect CFBOutputView::PictureRect(const QSize& size) const
{
    if (size.isEmpty() || rect().isEmpty())
        return {};
    const QSize fitted = size.scaled(rect().size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void CFBOutputView::paintEvent(QPaintEvent* event)
{
    (void)event;
    QImage picture = RenderStill();
    if (picture.isNull())
        picture = GetLastFrame();
    QPainter painter(this);
    const QRect place = PictureRect(picture.size());
    const QRegion around = place.isEmpty() ? QRegion(rect()) : QRegion(rect()).subtracted(QRegion(place));
    for (const QRect& part : around)
        painter.fillRect(part, QColor(64, 64, 64));
    if (!place.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(place, picture);
    }
}
