#include "playlist/grid/PlayListButton.h"

#include "playlist/grid/PlayListColours.h"
#include "playlist/grid/PlayListCtrl.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvia::playlist {

namespace {

constexpr int kButtonHeight = 20;
constexpr int kCaptionDrop = 2;

} // namespace

CPlayListButton::CPlayListButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setCheckable(false);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
}

QSize CPlayListButton::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 2 * kEdgeGrip, kButtonHeight};
}

void CPlayListButton::Attach(CPlayListCtrl* grid, int32_t fieldIndex)
{
    m_grid = grid;
    m_fieldIndex = fieldIndex;
}

int32_t CPlayListButton::TextSlack() const
{
    return width() - fontMetrics().horizontalAdvance(text());
}

void CPlayListButton::paintEvent(QPaintEvent*)
{
    if (m_fieldIndex < 0)
        return;
    QPainter painter(this);
    const QRect r = rect();
    const bool pressed = isDown() || (m_grid && m_grid->IsColumnSelected(m_fieldIndex));
    painter.fillRect(r, colours::kButtonFace);
    const int left = r.left();
    const int top = r.top();
    const int right = r.right() + 1;
    const int bottom = r.bottom() + 1;
    if (pressed) {
        painter.setPen(colours::kButtonShadow);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        painter.setPen(colours::kButtonHighlight);
        painter.drawLine(right - 2, top, left, top);
        painter.drawLine(left, top, left, bottom - 1);
        painter.setPen(colours::kWindowFrame);
        painter.drawLine(left, bottom - 1, right - 1, bottom - 1);
        painter.drawLine(right - 1, bottom - 1, right - 1, top);
        painter.setPen(colours::kButtonShadow);
        painter.drawLine(left + 1, bottom - 2, right - 2, bottom - 2);
        painter.drawLine(right - 2, bottom - 2, right - 2, top + 1);
    }
    painter.setPen(colours::kText);
    const int shift = pressed ? 1 : 0;
    painter.drawText(r.translated(shift, kCaptionDrop + shift), Qt::AlignHCenter | Qt::AlignVCenter, text());
}

void CPlayListButton::StartDrag(Edge edge, int x, int screenX)
{
    m_edge = edge;
    int32_t slack = 0;
    if (edge == Edge::Left) {
        m_grabOffset = x;
        slack = m_grid->NeighbourSlack(m_fieldIndex, -1);
        m_minX = screenX - slack;
        m_maxX = screenX + TextSlack();
    } else {
        m_grabOffset = width() - x;
        slack = m_grid->NeighbourSlack(m_fieldIndex, 1);
        m_minX = screenX - TextSlack();
        m_maxX = screenX + slack;
    }
    m_dragging = true;
    grabMouse();
}

void CPlayListButton::mousePressEvent(QMouseEvent* event)
{
    if (m_fieldIndex < 0 || !m_grid || event->button() != Qt::LeftButton)
        return;
    const int x = static_cast<int>(event->position().x());
    const int screenX = static_cast<int>(event->globalPosition().x());
    if (width() - x < kEdgeGrip) {
        StartDrag(Edge::Right, x, screenX);
        return;
    }
    if (x < kEdgeGrip) {
        StartDrag(Edge::Left, x, screenX);
        return;
    }
    QAbstractButton::mousePressEvent(event);
    if (m_clickNotify)
        m_grid->SelectColumn(m_fieldIndex);
}

void CPlayListButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    const int screenX = static_cast<int>(event->globalPosition().x());
    if (screenX < m_minX || screenX > m_maxX)
        return;
    m_grid->ResizeStep(m_fieldIndex, m_edge == Edge::Left ? 0 : 1, static_cast<int>(event->position().x()),
                       m_grabOffset);
}

void CPlayListButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        releaseMouse();
        m_dragging = false;
        m_edge = Edge::None;
    } else {
        QAbstractButton::mouseReleaseEvent(event);
    }
    if (m_grid)
        m_grid->FocusFrame();
}

} // namespace orvia::playlist
