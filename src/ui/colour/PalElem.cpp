#include "ui/colour/PalElem.h"

#include "render/Dib.h"
#include "ui/colour/ColorDlg.h"
#include "ui/colour/ColorDlgPrivate.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

QImage PalElemPictureOfDib(const CDib& dib)
{
    QImage picture(dib.Width(), dib.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < dib.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < dib.Width(); ++x)
            line[x] = dib.PixelARGB(x, y);
    }
    return picture;
}

QColor PalElemColour(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

} // namespace

CPalElem::CPalElem(CColorDlg* picker, int entry) : QWidget(picker), m_picker(picker), m_entry(entry)
{
    setObjectName(QStringLiteral("PalElem%1").arg(entry));
}

QImage CPalElem::Picture()
{
    QImage shown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    const orvia::ui::ColorDlgState& state = m_picker->State();
    const ROVUColorGradient::Entry* entry = state.Entry(m_entry);
    if (!entry) {
        shown.fill(palette().button().color());
        return shown;
    }
    if (entry->solid) {
        shown.fill(PalElemColour(entry->color));
        return shown;
    }
    shown.fill(Qt::white);
    CDib dib;
    if (dib.CreateDibFromAnchor(shown.width(), shown.height(), entry->anchors.data(),
                                static_cast<DrawingCasesDef>(entry->drawingCase))) {
        QImage& picture = m_pictures[static_cast<size_t>(state.currentPage)];
        picture = PalElemPictureOfDib(dib);
        QPainter painter(&shown);
        painter.drawImage(0, 0, picture);
    }
    return shown;
}

void CPalElem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Picture());
}

void CPalElem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_picker->OnSwatchClicked(m_entry);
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
