#include "ui/controls/ColorButton.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace {

// Text drawn with '&' marking the mnemonic, as button captions are.
constexpr int kColorButtonTextFlags = Qt::TextShowMnemonic | Qt::TextSingleLine;

} // namespace

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent)
{
    // Mouse moves without a button held start the hover.
    setMouseTracking(true);
}

CColorButton::CColorButton(const QString& text, QWidget* parent) : CColorButton(parent)
{
    setText(text);
}

CColorButton::~CColorButton()
{
    if (m_hoverTimer != 0)
        killTimer(m_hoverTimer);
}

void CColorButton::SetFont(int32_t height, const QString& face)
{
    QFont font(face.isEmpty() ? QString::fromLatin1(kDefaultFontFace) : face);
    // A height of 0 or less keeps the face's default size.
    if (height > 0)
        font.setPixelSize(height);
    m_font = font;
    setFont(m_font);
    update();
}

void CColorButton::SetPressedBorderWidth(int32_t width)
{
    m_pressedBorderWidth = width;
    update();
}

void CColorButton::SetLatched(bool latched)
{
    m_latched = latched;
    update();
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool selected = isDown() || m_latched;
    DrawFrame(painter, selected);

    const int border = selected ? m_pressedBorderWidth : 0;
    const QRect inside = rect().adjusted(kEdgeWidth + border, kEdgeWidth + border, -(kEdgeWidth + border),
                                         -(kEdgeWidth + border));
    if (!isEnabled())
        painter.fillRect(inside, QColorOf(DisabledFaceColour()));
    else if (m_hovering)
        painter.fillRect(inside, HotFaceBrush());
    else
        painter.fillRect(inside, FaceBrush());

    if (!text().isEmpty())
        DrawText(painter, inside, selected);
}

void CColorButton::DrawFrame(QPainter& painter, bool selected) const
{
    const QRect all = rect();
    if (selected && m_pressedBorderWidth != 0) {
        painter.fillRect(all, Qt::black);
        return;
    }
    const QPalette& colours = palette();
    const QRect outer = all.adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    painter.fillRect(all, colours.button());
    if (selected) {
        // The pushed frame: a dark outline with the shadow inside it.
        painter.setPen(colours.shadow().color());
        painter.drawRect(outer);
        painter.setPen(colours.dark().color());
        painter.drawRect(inner);
        return;
    }
    // The raised frame: lit from the top left.
    const auto edge = [&painter](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    edge(outer, colours.light().color(), colours.shadow().color());
    edge(inner, colours.midlight().color(), colours.dark().color());
}

void CColorButton::DrawText(QPainter& painter, const QRect& inside, bool selected) const
{
    painter.setFont(font());
    const QSize extent = painter.fontMetrics().size(kColorButtonTextFlags, text());
    // Centred with each half taken in whole pixels (right and bottom are
    // one past the last pixel).
    const int left = inside.left();
    const int right = inside.left() + inside.width();
    const int top = inside.top();
    const int bottom = inside.top() + inside.height();
    QPoint at((left + right) / 2 - extent.width() / 2, (top + bottom) / 2 - extent.height() / 2);
    if (selected && m_pressedBorderWidth == 0)
        at += QPoint(1, 1);
    const QRect box(at, extent);
    if (!isEnabled()) {
        // The disabled look: the text embossed, a highlight under the
        // disabled text colour.
        painter.setPen(palette().light().color());
        painter.drawText(box.translated(1, 1), kColorButtonTextFlags, text());
        painter.setPen(QColorOf(DisabledTextColour()));
        painter.drawText(box, kColorButtonTextFlags, text());
        return;
    }
    painter.setPen(QColorOf(m_hovering ? HotTextColour() : TextColour()));
    painter.drawText(box, kColorButtonTextFlags, text());
}

void CColorButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_hovering) {
        m_hovering = true;
        update();
        m_hoverTimer = startTimer(m_hoverPollMilliseconds);
    }
    QPushButton::mouseMoveEvent(event);
}

void CColorButton::timerEvent(QTimerEvent* event)
{
    // Every tick looks at the cursor, whichever timer it is.
    if (m_hovering && !rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_hovering = false;
        if (m_hoverTimer != 0)
            killTimer(m_hoverTimer);
        m_hoverTimer = 0;
        update();
    }
    QPushButton::timerEvent(event);
}
