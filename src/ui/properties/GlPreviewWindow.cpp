#include "ui/properties/GlPreviewWindow.h"

#include "gl/DualGL.h"
#include "gl/OffscreenGlTarget.h"

namespace orvia::ui {

CGlPreviewWindow::CGlPreviewWindow(std::string name)
    : m_target(std::make_unique<COffscreenGlTarget>(std::move(name), COffscreenGlTarget::Depth::Buffer24))
{
}

CGlPreviewWindow::~CGlPreviewWindow() = default;

QImage CGlPreviewWindow::Paint(const QSize& size, const std::function<void(IPreviewWindow&)>& paint)
{
    if (size.isEmpty() || m_target->HasFailed())
        return {};
    m_size = size;
    m_begun = false;
    QImage picture(size, QImage::Format_RGBA8888);
    const bool drawn = m_target->Draw(
        size.width(), size.height(),
        [&] {
            m_painting = true;
            paint(*this);
            m_painting = false;
        },
        picture.bits(), picture.bytesPerLine());
    m_painting = false;
    return drawn && m_begun ? picture.convertToFormat(QImage::Format_RGB32) : QImage();
}

CGL* CGlPreviewWindow::BeginGL()
{
    if (!m_painting)
        return nullptr;
    m_begun = true;
    // The host driver draws on the context current on this thread: ours.
    return CDualGL::Register().WinGL();
}

void CGlPreviewWindow::EndGL()
{
    // The frame is read back, and the context given back, when Paint's
    // drawing returns.
}

} // namespace orvia::ui
