#pragma once

// CBrowserCellDelegate: draws the cells of a browser list. In the icon form
// each record is a square cell: a raised button face, the thumbnail scaled
// for the cell size, the caption (and a second line) at its foot, a red
// diagonal across a record whose asset is missing and red marks round a
// selected one. In the icon-and-text form each record is a 100-pixel row:
// the thumbnail cell on the left and six text lines on the right.

#include "assetbrowser/browserviews/BrowserCell.h"

#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

namespace orvia::assetbrowser {

enum class BrowserListForm
{
    Icons,
    IconText,
};

class CBrowserCellDelegate : public QStyledItemDelegate
{
public:
    // The row height of the icon-and-text form and its thumbnail cell.
    static constexpr int kIconTextRow = 100;

    explicit CBrowserCellDelegate(BrowserListForm form, QObject* parent = nullptr);

    void SetCellSize(int size) { m_cell = size; }
    int CellSize() const { return m_cell; }
    BrowserListForm Form() const { return m_form; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The size a thumbnail of `size` is drawn at in a cell of `cell`
    // pixels: scaled by 68/120, 84/110, 100/105 for the three icon sizes
    // (cell/100 for any other), to the nearest pixel, less 4 each way.
    static QSize ScaledThumbnailSize(const QSize& size, int cell);

    // Draws one cell into `rect` (its top-left corner and the cell size).
    void DrawIconCell(QPainter& painter, const QRect& rect, const BrowserCell& cell, bool selected) const;
    void DrawIconTextRow(QPainter& painter, const QRect& rect, const BrowserCell& cell, bool selected,
                         const QPalette& palette) const;

private:
    BrowserListForm m_form;
    int m_cell;
    QFont m_captionFont;
};

} // namespace orvia::assetbrowser
