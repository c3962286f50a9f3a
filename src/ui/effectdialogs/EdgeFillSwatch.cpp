#include "ui/effectdialogs/EdgeFillSwatch.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace {

QColor ColourOf(const orvia::edge::CornerColour& corner)
{
    return QColor(static_cast<int>(corner.packed & 0xFF), static_cast<int>((corner.packed >> 8) & 0xFF),
                  static_cast<int>((corner.packed >> 16) & 0xFF), corner.alpha);
}

// Corner k's share of a point (u, v) of the unit square; corners 0 top-left,
// 1 bottom-left, 2 bottom-right, 3 top-right.
double Weight(int corner, double u, double v)
{
    const double left = 1.0 - u;
    const double top = 1.0 - v;
    switch (corner) {
    case 0:
        return left * top;
    case 1:
        return left * v;
    case 2:
        return u * v;
    default:
        return u * top;
    }
}

} // namespace

CEdgeFillSwatch::CEdgeFillSwatch(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
    setMinimumSize(48, 24);
}

void CEdgeFillSwatch::SetCorners(const std::array<orvia::edge::CornerColour, 4>& corners)
{
    m_corners = corners;
    const bool equal = corners[1] == corners[0] && corners[2] == corners[0] && corners[3] == corners[0];
    m_fill = equal ? Fill::Solid : Fill::Gradient;
    m_text.clear();
    update();
}

void CEdgeFillSwatch::SetImageName(const QString& name)
{
    m_fill = name.isEmpty() ? Fill::None : Fill::Image;
    m_text = name;
    setText(name);
    update();
}

void CEdgeFillSwatch::ClearFill()
{
    SetImageName(QString());
}

void CEdgeFillSwatch::paintEvent(QPaintEvent* event)
{
    if (m_fill == Fill::None || m_fill == Fill::Image) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = rect().adjusted(2, 2, -2, -2);
    if (m_fill == Fill::Solid) {
        painter.fillRect(area, ColourOf(m_corners[0]));
        return;
    }
    QImage picture(std::max(area.width(), 1), std::max(area.height(), 1), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const double v = picture.height() > 1 ? static_cast<double>(y) / (picture.height() - 1) : 0.0;
        for (int x = 0; x < picture.width(); ++x) {
            const double u = picture.width() > 1 ? static_cast<double>(x) / (picture.width() - 1) : 0.0;
            double r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 4; ++k) {
                const QColor c = ColourOf(m_corners[static_cast<size_t>(k)]);
                const double w = Weight(k, u, v);
                r += w * c.red();
                g += w * c.green();
                b += w * c.blue();
                a += w * c.alpha();
            }
            picture.setPixelColor(x, y, QColor(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b),
                                               static_cast<int>(a)));
        }
    }
    painter.drawImage(area.topLeft(), picture);
}
