#include "ui/MDIClientWnd.h"

#include <QPainter>

namespace {

// The background picture: a soft diagonal blend of the product's greys and blues.
QImage MakeBackground()
{
    constexpr int kSide = 215;
    QImage picture(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int t = (x + y) * 255 / (2 * (kSide - 1));
            picture.setPixel(x, y, qRgb(70 + t / 8, 78 + t / 6, 96 + t / 4));
        }
    }
    return picture;
}

} // namespace

CMDIClientWnd::CMDIClientWnd(QWidget* parent) : QMdiArea(parent), m_background(MakeBackground())
{
}

void CMDIClientWnd::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(viewport());
    painter.drawImage(viewport()->rect(), m_background);
}
