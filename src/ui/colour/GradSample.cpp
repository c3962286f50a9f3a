#include "ui/colour/GradSample.h"

#include "ui/colour/ColorDlg.h"
#include "ui/colour/ColorDlgPrivate.h"
#include "ui/colour/RampCells.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

CGradSample::CGradSample(CColorDlg* picker) : QWidget(picker), m_picker(picker), m_canvas("Ramp Preview")
{
    setObjectName(QStringLiteral("GradSample"));
}

const QImage& CGradSample::Render()
{
    const orvia::ui::ColorDlgState& state = m_picker->State();
    m_picture = m_canvas.Draw(width(), height(), orvia::ui::RampPreviewCells(state.anchors.ToRecords()),
                              orvia::ui::CPickerGlCanvas::Blend::ByAlphaAlone, 0.0f);
    return m_picture;
}

void CGradSample::paintEvent(QPaintEvent*)
{
    Render();
    QPainter painter(this);
    if (m_picture.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, m_picture.convertToFormat(QImage::Format_RGB32));
}

void CGradSample::enterEvent(QEnterEvent*)
{
    if (m_picker->IsPickingUp())
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
}

void CGradSample::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_picker->IsPickingUp())
            m_picker->OnPreviewClicked(event->position().toPoint());
        else
            m_picker->SetSolid(false);
        return;
    }
    if (event->button() != Qt::RightButton || m_picker->IsSolid())
        return;
    QMenu menu(m_picker);
    QAction* copy = menu.addAction(QStringLiteral("Copy ramp"));
    QAction* paste = menu.addAction(QStringLiteral("Paste ramp"));
    const QAction* chosen = menu.exec(event->globalPosition().toPoint());
    if (chosen == copy)
        m_picker->RunMenuCommand(CColorDlg::kCmdCopyRamp);
    else if (chosen == paste)
        m_picker->RunMenuCommand(CColorDlg::kCmdPasteRamp);
}
