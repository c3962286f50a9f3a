#pragma once

// The shot box's saved layout values: the frame's rectangle "Position"
// ("%d,%d,%d,%d": left, top, right, bottom in desktop coordinates), the
// list's column widths "Columns" ("%d" then ",%d" for each further one),
// and the rule that brings a saved rectangle back onto the work area.
// Malformed texts give nothing; nothing here touches a window.

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace orvia::macros {

// The most column widths a "Columns" text is read for.
inline constexpr int kShotBoxColumnTextLimit = 10;
// How much of the caption strip must lie on the work area, across.
inline constexpr int kShotBoxCaptionOverlap = 20;

QString FormatShotBoxPosition(const QRect& rect);
// Four numbers separated by commas (blanks allowed around them), else none.
std::optional<QRect> ParseShotBoxPosition(const QString& text);
QString FormatShotBoxColumns(const QList<int>& widths);
// The leading numbers (at most kShotBoxColumnTextLimit) up to the first
// that cannot be read.
QList<int> ParseShotBoxColumns(const QString& text);
// The rectangle narrowed to the work area's width (and height), moved right
// (down) when it lies wholly left of (above) it; none when its caption strip
// (as high as a caption) then lies less than kShotBoxCaptionOverlap pixels
// across or half a caption down on the work area.
std::optional<QRect> FitShotBoxRect(QRect rect, const QRect& workArea, int captionHeight);

} // namespace orvia::macros
