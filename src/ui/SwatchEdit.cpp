#include "ui/SwatchEdit.h"

#include <QColor>
#include <QPainter>

namespace orvia::ui {

namespace {

QColor SwatchEditColour(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

} // namespace

CSwatchEdit::CSwatchEdit(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Swatch Edit"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CSwatchEdit::SetSwatch(const QPixmap* bitmap, uint32_t color)
{
    m_bitmap = bitmap ? *bitmap : QPixmap();
    m_color = color;
    update();
}

void CSwatchEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_bitmap.isNull())
        painter.drawPixmap(rect(), m_bitmap);
    else
        painter.fillRect(rect(), SwatchEditColour(m_color));
}

} // namespace orvia::ui
