#include "assetbrowser/browserviews/BrowserCellDelegate.h"

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPen>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace orvia::assetbrowser {

namespace {

const QColor kBrowserMarkRed(255, 0, 0);
const QColor kBrowserMarkFill(230, 230, 230);
constexpr int kBrowserCaptionPoints = 8;
constexpr int kBrowserCaptionLift = 4;
constexpr int kBrowserCaptionLiftTwoLines = 13;
constexpr int kBrowserSubTextDrop = 12;
constexpr int kBrowserThumbnailTrim = 4;
constexpr int kBrowserTextLeft = 110;
constexpr int kBrowserTextRight = 1024;
constexpr int kBrowserTextLineStep = 16;
constexpr int kBrowserRuleRight = 1014;

// The selected mark's rectangle: inset by 2, moved out by 1 at left and top.
QRect BrowserMarkRect(const QRect& cell)
{
    QRect mark = cell.adjusted(2, 2, -2, -2);
    mark.setLeft(mark.left() - 1);
    mark.setTop(mark.top() - 1);
    return mark;
}

void DrawBrowserOutline(QPainter& painter, const QRect& mark)
{
    painter.setPen(QPen(kBrowserMarkRed, 3));
    painter.setBrush(Qt::NoBrush);
    const QPoint points[] = {mark.topLeft(), mark.topRight(), mark.bottomRight(), mark.bottomLeft(), mark.topLeft()};
    painter.drawPolyline(points, 5);
}

void DrawBrowserCrossOut(QPainter& painter, const QRect& cell)
{
    painter.setPen(QPen(kBrowserMarkRed, 2));
    painter.drawLine(cell.left() + 1, cell.top() + 1, cell.left() + cell.width() - 3, cell.top() + cell.height() - 3);
}

} // namespace

CBrowserCellDelegate::CBrowserCellDelegate(BrowserListForm form, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_form(form)
    , m_cell(form == BrowserListForm::IconText ? kIconTextRow : kCellDefault)
    , m_captionFont(QStringLiteral("MS Shell Dlg"), kBrowserCaptionPoints)
{
}

QSize CBrowserCellDelegate::ScaledThumbnailSize(const QSize& size, int cell)
{
    double numerator = cell;
    double denominator = 100.0;
    if (cell == kCellSmall)
        denominator = 120.0;
    else if (cell == kCellMedium)
        denominator = 110.0;
    else if (cell == kCellLarge)
        denominator = 105.0;
    const int width = static_cast<int>(std::lround(size.width() * numerator / denominator)) - kBrowserThumbnailTrim;
    const int height = static_cast<int>(std::lround(size.height() * numerator / denominator)) - kBrowserThumbnailTrim;
    return {std::max(width, 1), std::max(height, 1)};
}

QSize CBrowserCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    (void)option;
    (void)index;
    if (m_form == BrowserListForm::IconText)
        return {kBrowserTextRight, kIconTextRow};
    return {m_cell, m_cell};
}

void CBrowserCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = dynamic_cast<const CBrowserPageModel*>(index.model());
    const BrowserCell* cell = model ? model->Cell(index.row()) : nullptr;
    if (!cell)
        return;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    if (m_form == BrowserListForm::IconText)
        DrawIconTextRow(*painter, option.rect, *cell, selected, option.palette);
    else
        DrawIconCell(*painter, QRect(option.rect.topLeft(), QSize(m_cell, m_cell)), *cell, selected);
    painter->restore();
}

void CBrowserCellDelegate::DrawIconCell(QPainter& painter, const QRect& rect, const BrowserCell& cell,
                                        bool selected) const
{
    const QPalette palette;
    qDrawWinButton(&painter, rect, palette, false, &palette.brush(QPalette::Button));
    const QRect mark = BrowserMarkRect(rect);
    if (selected) {
        painter.setPen(QPen(kBrowserMarkRed, 1));
        painter.setBrush(kBrowserMarkFill);
        painter.drawRect(mark);
    }
    int scaledWidth = 0;
    if (!cell.thumbnail.isNull()) {
        const QSize size = ScaledThumbnailSize(cell.thumbnail.size(), m_cell);
        const QImage scaled = cell.thumbnail.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledWidth = scaled.width();
        const int x = rect.left() + (m_cell - scaled.width()) / 2;
        const int y = rect.top() + std::min((m_cell - scaled.height()) / 2, 3);
        painter.drawImage(QPoint(x, y), scaled, QRect(0, 1, scaled.width(), scaled.height() - 1));
    }
    if (!cell.available)
        DrawBrowserCrossOut(painter, rect);
    painter.setFont(m_captionFont);
    painter.setPen(scaledWidth == kCellLarge ? Qt::white : Qt::black);
    QRect caption = rect;
    caption.setBottom(rect.bottom() -
                      (cell.subText.isEmpty() ? kBrowserCaptionLift : kBrowserCaptionLiftTwoLines));
    const QFontMetrics metrics(m_captionFont);
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                     metrics.elidedText(cell.name, Qt::ElideRight, caption.width()));
    if (!cell.subText.isEmpty()) {
        painter.drawText(caption.translated(0, kBrowserSubTextDrop), Qt::AlignHCenter | Qt::AlignBottom,
                         metrics.elidedText(cell.subText, Qt::ElideRight, caption.width()));
    }
    if (selected)
        DrawBrowserOutline(painter, mark);
}

void CBrowserCellDelegate::DrawIconTextRow(QPainter& painter, const QRect& rect, const BrowserCell& cell,
                                           bool selected, const QPalette& palette) const
{
    const QRect thumbCell(rect.left(), rect.top(), kIconTextRow, kIconTextRow);
    qDrawWinButton(&painter, thumbCell, palette, false, &palette.brush(QPalette::Button));
    const QRect mark = BrowserMarkRect(thumbCell);
    if (selected) {
        painter.setPen(QPen(kBrowserMarkRed, 1));
        painter.setBrush(kBrowserMarkFill);
        painter.drawRect(mark);
    }
    int width = 0;
    if (!cell.thumbnail.isNull()) {
        const int inset = cell.fitted ? 0 : 2;
        const QImage& image = cell.thumbnail;
        width = image.width();
        const int x = rect.left() + inset + (kIconTextRow - image.width()) / 2;
        const int y = rect.top() + inset + std::min((kIconTextRow - image.height()) / 2, 3);
        painter.drawImage(QPoint(x, y), image,
                          QRect(inset, inset + 1, image.width() - 2 * inset, image.height() - 2 * inset));
    }
    if (!cell.available)
        DrawBrowserCrossOut(painter, thumbCell);
    painter.setFont(m_captionFont);
    painter.setPen(cell.fitted && width == kIconTextRow ? Qt::white : Qt::black);
    painter.drawText(QRect(rect.left(), rect.top(), kIconTextRow, kIconTextRow - kBrowserCaptionLift),
                     Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, cell.name);
    const QRect textArea(kIconTextRow, rect.top(), kBrowserTextRight - kIconTextRow, kIconTextRow);
    painter.fillRect(textArea, selected ? palette.highlight() : palette.base());
    painter.setPen(selected ? Qt::white : palette.color(QPalette::ButtonText));
    for (int line = 0; line < kBrowserTextLines; ++line) {
        const int y = rect.top() + 1 + kBrowserTextLineStep * line;
        painter.drawText(QRect(kBrowserTextLeft, y, kBrowserTextRight - kBrowserTextLeft, kIconTextRow),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, cell.lines[static_cast<size_t>(line)]);
    }
    if (selected)
        DrawBrowserOutline(painter, mark);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(kIconTextRow, rect.top() + kIconTextRow - 1, kBrowserRuleRight, rect.top() + kIconTextRow - 1);
}

} // namespace orvia::assetbrowser
