#include "playlist/grid/PlayListCursor.h"

#include <QPainter>

#include <algorithm>

namespace orvia::playlist {

namespace {

constexpr int kFaceInset = 2;

QColor ShadeColour(QColor colour, int delta)
{
    const auto channel = [delta](int value) { return std::clamp(value + delta, 0, 255); };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}

void Draw3dFrame(QPainter& painter, const QRect& r, QColor highlight, QColor shadow)
{
    painter.setPen(highlight);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(shadow);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

CPlayListCursor::CPlayListCursor(QColor normal, QColor highlight, QWidget* parent)
    : QWidget(parent), m_normalColour(normal), m_highlightColour(highlight)
{
}

void CPlayListCursor::SetHighlight(bool highlight)
{
    m_highlight = highlight;
    update();
}

QColor CPlayListCursor::Brighten(QColor colour)
{
    return ShadeColour(colour, kShade);
}

QColor CPlayListCursor::Darken(QColor colour)
{
    return ShadeColour(colour, -kShade);
}

void CPlayListCursor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor face = FaceColour();
    const QRect inner = rect().adjusted(kFaceInset, kFaceInset, -kFaceInset, -kFaceInset);
    painter.fillRect(inner, face);
    const QColor light = Brighten(face);
    const QColor dark = Darken(face);
    Draw3dFrame(painter, inner, light, dark);
    Draw3dFrame(painter, inner.adjusted(1, 1, -1, -1), Brighten(light), Darken(dark));
}

} // namespace orvia::playlist
