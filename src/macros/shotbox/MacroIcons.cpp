#include "macros/shotbox/MacroIcons.h"

#include <QPainter>
#include <QPixmap>

namespace orvia::macros {

namespace {

constexpr int kMacroIconSize = 16;

struct MacroIconRow
{
    const char* name;
    QRgb colour;
};

constexpr MacroIconRow kMacroIconRows[kMacroIconCount] = {
    {"", 0},
    {"YELLOW", 0xFFFFFF00},
    {"GREEN", 0xFF00C000},
    {"RED", 0xFFFF0000},
    {"AQUA", 0xFF00FFFF},
    {"BLACK", 0xFF000000},
    {"WHITE", 0xFFFFFFFF},
    {"BLUE", 0xFF0000FF},
    {"GRAY", 0xFF808080},
};

} // namespace

int32_t MacroIconIndex(const QString& name)
{
    for (int32_t index = 0; index < kMacroIconCount; ++index) {
        if (name.compare(QLatin1String(kMacroIconRows[index].name), Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

QString MacroIconName(int32_t index)
{
    return index > 0 && index < kMacroIconCount ? QString::fromLatin1(kMacroIconRows[index].name) : QString();
}

QIcon MacroIconImage(int32_t index)
{
    if (index <= 0 || index >= kMacroIconCount)
        return QIcon();
    QPixmap swatch(kMacroIconSize, kMacroIconSize);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(QColor(Qt::black));
    painter.setBrush(QColor::fromRgba(kMacroIconRows[index].colour));
    painter.drawEllipse(1, 1, kMacroIconSize - 3, kMacroIconSize - 3);
    painter.end();
    return QIcon(swatch);
}

} // namespace orvia::macros
