#include "assetbrowser/browserviews/ListViewHeader.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace orvia::assetbrowser {

namespace {
constexpr int kHeaderArrowWidth = 16;
} // namespace

CListViewHeader::CListViewHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionPressed, this, &CListViewHeader::PressColumn);
}

void CListViewHeader::InitialiseMarks(int columns)
{
    m_marks.assign(static_cast<size_t>(std::max(columns, 0)), kMarkNone);
    if (!m_marks.empty())
        m_marks[0] = kMarkDown;
    viewport()->update();
}

int CListViewHeader::Mark(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_marks.size()))
        return kMarkNone;
    return m_marks[static_cast<size_t>(column)];
}

void CListViewHeader::PressColumn(int column)
{
    if (column < 0 || column >= static_cast<int>(m_marks.size()))
        return;
    const int before = m_marks[static_cast<size_t>(column)];
    std::fill(m_marks.begin(), m_marks.end(), kMarkNone);
    m_marks[static_cast<size_t>(column)] = before == kMarkDown ? kMarkUp : kMarkDown;
    viewport()->update();
}

void CListViewHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().button());
    QStyleOption frame;
    frame.rect = rect;
    frame.palette = palette();
    frame.state = QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_FrameButtonBevel, &frame, painter, this);
    QRect text = rect;
    const int mark = Mark(logicalIndex);
    if (mark != kMarkNone) {
        QStyleOption arrow;
        arrow.rect = QRect(std::max(rect.right() - kHeaderArrowWidth, 0), rect.top(), kHeaderArrowWidth, rect.height());
        arrow.palette = palette();
        arrow.state = QStyle::State_Enabled;
        style()->drawPrimitive(mark == kMarkDown ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowUp, &arrow,
                               painter, this);
        text.setRight(text.right() - kHeaderArrowWidth);
    }
    text.adjust(3, 1, -2, 0);
    if (text.width() < 0)
        text.setWidth(0);
    const QString name = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      fontMetrics().elidedText(name, Qt::ElideRight, text.width()));
    painter->restore();
}

} // namespace orvia::assetbrowser
