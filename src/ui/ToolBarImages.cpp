#include "ui/ToolBarImages.h"

#include "ui/MainFrameIds.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

#include <algorithm>

namespace orvia::ui {

namespace {

// The tile colour of a command's group: file and edit commands, object
// insertion, frame buffers, transform tools, alignment, the rest.
QColor GroupColour(uint32_t command)
{
    if (command >= 57600 && command <= 57700)
        return QColor(70, 110, 170);
    if (command >= 40052 && command <= 40058)
        return QColor(160, 80, 60);
    if (command >= kCmdTranslate && command <= kCmdTranslate + 3)
        return QColor(60, 140, 90);
    if (command >= 32972 && command <= 32980)
        return QColor(130, 100, 160);
    if ((command >= 32870 && command <= 32950) || (command >= 33100 && command <= 33530) || command == 34001)
        return QColor(180, 140, 50);
    return QColor(110, 110, 110);
}

} // namespace

QSize ToolBarImageSize(uint32_t barId)
{
    switch (barId) {
    case kBarStandard:
        return {20, 16};
    case kBarTools:
        return {26, 16};
    case kBarFrameBuffer:
        return {39, 16};
    case kBarAlignment:
        return {17, 15};
    default:
        return {16, 16};
    }
}

QString ToolBarImageLabel(const QString& text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    if (words.size() == 1)
        return words.front().left(2);
    QString label;
    for (const QString& word : words) {
        // A word that starts with digits keeps them ("3D" in "3D Object").
        qsizetype take = 1;
        while (take < word.size() && word.at(take - 1).isDigit())
            ++take;
        label += word.left(take).toUpper();
    }
    return label.left(3);
}

namespace {

// The tile: the group's colour with white letters, or, for a button's "on"
// image, white with letters in the group's colour.
QIcon Tile(uint32_t command, const QString& text, const QSize& size, bool on)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = GroupColour(command);
    painter.setPen(QPen(colour.darker(150), 1));
    painter.setBrush(on ? QColor(Qt::white) : colour);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), 2.5, 2.5);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(size.height() - 6, 7));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(on ? colour.darker(130) : QColor(Qt::white));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, ToolBarImageLabel(text));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon ToolBarImage(uint32_t command, const QString& text, const QSize& size)
{
    return Tile(command, text, size, false);
}

QIcon ToolBarImageOn(uint32_t command, const QString& text, const QSize& size)
{
    return Tile(command, text, size, true);
}

} // namespace orvia::ui
