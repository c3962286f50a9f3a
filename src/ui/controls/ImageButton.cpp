#include "ui/controls/ImageButton.h"

#include <QPainter>

namespace {

constexpr QRgb kImageButtonTransparent = 0xFFFF00FFu;

} // namespace

CImageButton::CImageButton(QWidget* parent) : QPushButton(parent) {}

bool CImageButton::LoadImages(uint32_t resourceId, bool resize)
{
    const QImage strip(QStringLiteral(":/orvia/images/%1.png").arg(resourceId));
    return LoadImages(strip, resize);
}

bool CImageButton::LoadImages(const QImage& strip, bool resize)
{
    if (strip.isNull() || strip.width() < kFaceCount)
        return false;
    const QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    const int faceWidth = source.width() / kFaceCount;
    if (resize)
        setFixedSize(faceWidth, source.height());
    const QSize copied = resize ? QSize(faceWidth, source.height()) : size();
    for (int face = 0; face < kFaceCount; ++face) {
        const int left = source.width() * face / kFaceCount;
        QImage image = source.copy(left, 0, copied.width(), copied.height());
        // Magenta is the see-through colour.
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (row[x] == kImageButtonTransparent)
                    row[x] = 0;
            }
        }
        m_faces[face] = image;
    }
    m_flags |= kFacesLoaded;
    update();
    return true;
}

CImageButton::Face CImageButton::CurrentFace() const
{
    if (isDown())
        return kPressedFace;
    if (hasFocus())
        return kFocusedFace;
    if (!isEnabled())
        return kDisabledFace;
    return kNormalFace;
}

void CImageButton::paintEvent(QPaintEvent*)
{
    if (!(m_flags & kFacesLoaded))
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.drawImage(QPoint(0, 0), m_faces[CurrentFace()]);
}
