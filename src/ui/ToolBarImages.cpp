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

using namespace orvia::cmd;

// Stretches of the id space whose buttons share a tile colour: the
// framework's file and edit commands, and the object commands (bounds of
// the stretches, not command ids).
constexpr uint32_t kFrameworkIdsEnd = 57700;
constexpr uint32_t kObjectIdsFirst = 32870; // not a command id
constexpr uint32_t kObjectIdsLast = 32950;  // not a command id
constexpr uint32_t kMoreObjectIdsFirst = 33100;
constexpr uint32_t kMoreObjectIdsLast = 33530; // not a command id

bool IsObjectCommand(uint32_t command)
{
    return (command >= kObjectIdsFirst && command <= kObjectIdsLast) ||
           (command >= kMoreObjectIdsFirst && command <= kMoreObjectIdsLast) || command == ID_INSERT_VIDEO_OBJECT;
}

// The tile colour of a command's group: file and edit commands, object
// insertion, frame buffers, transform tools, alignment, the rest.
QColor GroupColour(uint32_t command)
{
    if (command >= ID_FILE_NEW && command <= kFrameworkIdsEnd)
        return QColor(70, 110, 170);
    if (command >= ID_EDIT_SCENE_ON_OUTPUT && command <= ID_EDIT_FB4)
        return QColor(160, 80, 60);
    if (command >= ID_TOOL_TRANSLATE && command <= ID_TOOL_CENTER)
        return QColor(60, 140, 90);
    if (command >= ID_ALIGN_LEFT && command <= ID_MAKE_SAME_WIDTH)
        return QColor(130, 100, 160);
    if (IsObjectCommand(command))
        return QColor(180, 140, 50);
    return QColor(110, 110, 110);
}

} // namespace

QSize ToolBarImageSize(uint32_t barId)
{
    switch (barId) {
    case orvia::cmd::ID_VIEW_STANDARD_BAR:
        return {20, 16};
    case orvia::cmd::ID_VIEW_TOOLS_BAR:
        return {26, 16};
    case orvia::cmd::ID_VIEW_FRAMEBUFFER_BAR:
        return {39, 16};
    case orvia::cmd::ID_VIEW_ALIGNMENT_BAR:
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
