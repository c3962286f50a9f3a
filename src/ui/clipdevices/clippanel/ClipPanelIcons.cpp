#include "ui/clipdevices/clippanel/ClipPanelIcons.h"

#include "ui/clipdevices/clippanel/ClipFileView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>

namespace {

constexpr int kClipIconSize = 16;

// A triangle pointing right (or left) across the box x0..x1.
void ClipIconTriangle(QPainter& painter, qreal x0, qreal x1, bool right)
{
    QPainterPath path;
    path.moveTo(right ? x0 : x1, 3);
    path.lineTo(right ? x1 : x0, kClipIconSize / 2.0);
    path.lineTo(right ? x0 : x1, kClipIconSize - 3);
    path.closeSubpath();
    painter.fillPath(path, painter.brush());
}

QPixmap DrawClipIcon(int32_t id)
{
    QPixmap pixmap(kClipIconSize, kClipIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    switch (id) {
    case CClipFileView::kIconStop:
        painter.drawRect(4, 4, 8, 8);
        break;
    case CClipFileView::kIconPlay:
        ClipIconTriangle(painter, 4, 13, true);
        break;
    case CClipFileView::kIconRewind:
        ClipIconTriangle(painter, 1, 8, false);
        ClipIconTriangle(painter, 8, 15, false);
        break;
    case CClipFileView::kIconFastForward:
        ClipIconTriangle(painter, 1, 8, true);
        ClipIconTriangle(painter, 8, 15, true);
        break;
    case CClipFileView::kIconStepForward:
        ClipIconTriangle(painter, 3, 11, true);
        painter.drawRect(11, 3, 2, 10);
        break;
    case CClipFileView::kIconStepBack:
        painter.drawRect(3, 3, 2, 10);
        ClipIconTriangle(painter, 5, 13, false);
        break;
    case CClipFileView::kIconRecordOn:
        painter.setBrush(Qt::red);
        painter.drawEllipse(3, 3, 10, 10);
        break;
    default: // record off
        painter.setBrush(Qt::darkRed);
        painter.drawEllipse(4, 4, 8, 8);
        break;
    }
    return pixmap;
}

} // namespace

QIcon ClipPanelIcon(int32_t id)
{
    static std::map<int32_t, QIcon> icons;
    auto found = icons.find(id);
    if (found == icons.end())
        found = icons.emplace(id, QIcon(DrawClipIcon(id))).first;
    return found->second;
}
