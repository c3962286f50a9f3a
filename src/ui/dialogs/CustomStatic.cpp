#include "ui/dialogs/CustomStatic.h"

#include <QPainter>

CCustomStatic::CCustomStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void CCustomStatic::TrackPoint(const QPoint& global)
{
    const bool over = rect().contains(mapFromGlobal(global));
    if (over == m_hover)
        return;
    m_hover = over;
    update();
}

void CCustomStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), m_hover ? colours.color(QPalette::Highlight) : colours.color(QPalette::Button));
    painter.setPen(m_hover ? colours.color(QPalette::HighlightedText) : QColor(Qt::black));
    painter.setFont(parentWidget() ? parentWidget()->font() : font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
