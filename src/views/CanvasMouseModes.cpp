#include "views/CanvasMouseModes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <functional>

namespace orvia::views {

namespace {

struct HandleMode
{
    int32_t handleId;
    int32_t mode;
};

// Handles in the same place around a frame size the same way: the text
// window's (300 to 307), then the template's or group's (400 to 407), each
// clockwise in two rounds of four, then the move handles.
constexpr std::array<HandleMode, 18> kHandleModes{{
    {300, kModeSizeRising},  {301, kModeSizeUpDown}, {302, kModeSizeFalling}, {303, kModeSizeAcross},
    {304, kModeSizeRising},  {305, kModeSizeUpDown}, {306, kModeSizeFalling}, {307, kModeSizeAcross},
    {400, kModeSizeRising},  {401, kModeSizeUpDown}, {402, kModeSizeFalling}, {403, kModeSizeAcross},
    {404, kModeSizeRising},  {405, kModeSizeUpDown}, {406, kModeSizeFalling}, {407, kModeSizeAcross},
    {308, kModeMoveHandle},  {500, kModeMoveHandle},
}};

// By mode: the arrow for moving; the rotate, scale and centre pictures; the
// four sizing arrows; the four-way move arrow; the colour picker.
constexpr std::array<Qt::CursorShape, 10> kModeCursors{{
    Qt::ArrowCursor, Qt::BitmapCursor, Qt::BitmapCursor, Qt::BitmapCursor, Qt::SizeFDiagCursor,
    Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeVerCursor, Qt::SizeAllCursor, Qt::CrossCursor,
}};

} // namespace

int32_t MouseModeOfHandle(int32_t handleId, int32_t tool)
{
    for (const HandleMode& entry : kHandleModes) {
        if (entry.handleId == handleId)
            return entry.mode;
    }
    return tool;
}

bool IsResizeMode(int32_t mode)
{
    return mode >= kModeSizeFalling && mode <= kModeSizeUpDown;
}

Qt::CursorShape CursorOfMouseMode(int32_t mode)
{
    if (mode < 0 || mode >= static_cast<int32_t>(kModeCursors.size()))
        return Qt::ArrowCursor;
    return kModeCursors[static_cast<size_t>(mode)];
}

namespace {

constexpr int kCursorSide = 32;

// One picture of a pointer: the strokes drawn wide in white, then thin in
// black over them.
QCursor DrawnCursor(const std::function<void(QPainter&)>& strokes)
{
    QPixmap picture(kCursorSide, kCursorSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3.5}, std::pair{QColor(Qt::black), 1.5}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        strokes(painter);
    }
    painter.end();
    return QCursor(picture, kCursorSide / 2, kCursorSide / 2);
}

void RotateStrokes(QPainter& painter)
{
    // Three quarters of a circle, the arrow's head at its open end.
    const QRectF ring(7, 7, 18, 18);
    painter.drawArc(ring, 90 * 16, 270 * 16);
    painter.drawPolyline(QPolygonF({QPointF(16, 2), QPointF(16, 7), QPointF(21, 7)}));
}

void ScaleStrokes(QPainter& painter)
{
    // A small box in a large one's corner, and the arrow between their corners.
    painter.drawRect(QRectF(5, 15, 12, 12));
    painter.drawRect(QRectF(5, 5, 22, 22));
    painter.drawLine(QPointF(17, 15), QPointF(26, 6));
    painter.drawPolyline(QPolygonF({QPointF(20, 6), QPointF(26, 6), QPointF(26, 12)}));
}

void CentreStrokes(QPainter& painter)
{
    painter.drawEllipse(QPointF(16, 16), 7, 7);
    painter.drawLine(QPointF(16, 3), QPointF(16, 29));
    painter.drawLine(QPointF(3, 16), QPointF(29, 16));
}

} // namespace

QCursor CursorForMouseMode(int32_t mode)
{
    switch (mode) {
    case kModeRotate: {
        static const QCursor rotate = DrawnCursor(RotateStrokes);
        return rotate;
    }
    case kModeScale: {
        static const QCursor scale = DrawnCursor(ScaleStrokes);
        return scale;
    }
    case kModeCentre: {
        static const QCursor centre = DrawnCursor(CentreStrokes);
        return centre;
    }
    default:
        return QCursor(CursorOfMouseMode(mode));
    }
}

} // namespace orvia::views
