#include "ui/colour/Anchor.h"

#include "ui/colour/ColorDlg.h"
#include "ui/colour/ColorDlgPrivate.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

QColor AnchorQColor(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

bool AnchorTiesAcross(int index)
{
    return index == 4 || index == 5 || index == 10 || index == 11;
}

} // namespace

CAnchor::CAnchor(CColorDlg* picker, int index) : QWidget(picker), m_picker(picker), m_index(index)
{
    setObjectName(QStringLiteral("Anchor%1").arg(index));
    setFixedSize(orvia::ui::CRampAnchors::kWindowSize, orvia::ui::CRampAnchors::kWindowSize);
}

void CAnchor::paintEvent(QPaintEvent*)
{
    const orvia::ui::ColorDlgState& state = m_picker->State();
    const orvia::ui::CRampAnchors::Anchor& anchor = state.anchors.At(m_index);
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(Qt::black);
    painter.setBrush(AnchorQColor(anchor.colour));
    painter.drawEllipse(rect().adjusted(1, 1, -2, -2));
    painter.setBrush(Qt::NoBrush);
    if (state.currentAnchor == m_index && !state.solid)
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (anchor.tied) {
        const QPoint centre = rect().center();
        if (AnchorTiesAcross(m_index))
            painter.drawLine(centre.x(), 0, centre.x(), height() - 1);
        else
            painter.drawLine(0, centre.y(), width() - 1, centre.y());
    }
}

void CAnchor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        m_picker->OnAnchorContext(m_index);
        OpenMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_picker->OnAnchorPressed(m_index);
    if (!orvia::ui::CRampAnchors::IsCorner(m_index)) {
        m_lastPoint = event->globalPosition().toPoint();
        m_dragging = true;
        grabMouse();
    }
}

void CAnchor::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint now = event->globalPosition().toPoint();
    const orvia::ui::CRampAnchors::Side side = orvia::ui::CRampAnchors::SideOf(m_index);
    const bool vertical = side == orvia::ui::CRampAnchors::kLeftSide || side == orvia::ui::CRampAnchors::kRightSide;
    const int delta = vertical ? now.y() - m_lastPoint.y() : now.x() - m_lastPoint.x();
    if (delta != 0)
        m_picker->OnAnchorDragged(m_index, delta);
    m_lastPoint = now;
}

void CAnchor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        releaseMouse();
    }
}

void CAnchor::OpenMenu(const QPoint& global)
{
    const orvia::ui::ColorDlgState& state = m_picker->State();
    QMenu menu(m_picker);
    QAction* tie = menu.addAction(state.anchors.At(m_index).tied ? QStringLiteral("Don't tie color to buddy")
                                                                 : QStringLiteral("Tie color to buddy"));
    tie->setData(CColorDlg::kCmdTieAnchor);
    if (!orvia::ui::CRampAnchors::IsCorner(m_index))
        menu.addAction(QStringLiteral("Remove anchor"))->setData(CColorDlg::kCmdRemoveAnchor);
    menu.addAction(QStringLiteral("Copy anchor color"))->setData(CColorDlg::kCmdCopyAnchorColour);
    menu.addAction(QStringLiteral("Paste anchor color"))->setData(CColorDlg::kCmdPasteAnchorColour);
    if (const QAction* chosen = menu.exec(global))
        m_picker->RunMenuCommand(chosen->data().toInt());
}
