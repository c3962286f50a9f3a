#include "macros/shotbox/ShotBoxPlacement.h"

#include <QStringList>

#include <algorithm>

namespace orvia::macros {

namespace {

constexpr int kShotBoxPositionNumbers = 4;
constexpr int kShotBoxCoordinateLimit = 1 << 20;

// The numbers of a comma-separated text up to the first that is not one.
QList<int> LeadingNumbers(const QString& text, int limit)
{
    QList<int> numbers;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString& part : parts) {
        if (numbers.size() >= limit)
            break;
        bool read = false;
        const int number = part.trimmed().toInt(&read);
        if (!read)
            break;
        numbers.append(number);
    }
    return numbers;
}

} // namespace

QString FormatShotBoxPosition(const QRect& rect)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.left() + rect.width())
        .arg(rect.top() + rect.height());
}

std::optional<QRect> ParseShotBoxPosition(const QString& text)
{
    const QList<int> numbers = LeadingNumbers(text, kShotBoxPositionNumbers);
    if (numbers.size() < kShotBoxPositionNumbers)
        return std::nullopt;
    // No desktop reaches this far: such a text is not a place.
    for (int number : numbers) {
        if (number < -kShotBoxCoordinateLimit || number > kShotBoxCoordinateLimit)
            return std::nullopt;
    }
    const int width = numbers[2] - numbers[0];
    const int height = numbers[3] - numbers[1];
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return QRect(numbers[0], numbers[1], width, height);
}

QString FormatShotBoxColumns(const QList<int>& widths)
{
    QStringList parts;
    for (int width : widths)
        parts.append(QString::number(width));
    return parts.join(QLatin1Char(','));
}

QList<int> ParseShotBoxColumns(const QString& text)
{
    return LeadingNumbers(text, kShotBoxColumnTextLimit);
}

std::optional<QRect> FitShotBoxRect(QRect rect, const QRect& workArea, int captionHeight)
{
    if (rect.width() > workArea.width())
        rect.setWidth(workArea.width());
    if (rect.left() + rect.width() <= workArea.left())
        rect.moveLeft(workArea.left());
    if (rect.height() > workArea.height())
        rect.setHeight(workArea.height());
    if (rect.top() + rect.height() <= workArea.top())
        rect.moveTop(workArea.top());
    const QRect caption(rect.left(), rect.top(), rect.width(), captionHeight);
    const QRect shown = caption.intersected(workArea);
    if (shown.width() < kShotBoxCaptionOverlap || shown.height() < std::max(1, captionHeight / 2))
        return std::nullopt;
    return rect;
}

} // namespace orvia::macros
