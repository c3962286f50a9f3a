#include "ui/colour/LumSel.h"

#include "core/types/ColorHls240.h"
#include "ui/colour/ColorDlg.h"
#include "ui/colour/ColorDlgPrivate.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kLumTop = 240;
constexpr int kLumMarkerLeft = 16;
constexpr int kLumMarkerRight = 27;

} // namespace

CLumSel::CLumSel(CColorDlg* picker) : QWidget(picker), m_picker(picker)
{
    setObjectName(QStringLiteral("LumSel"));
}

int CLumSel::LuminanceAt(int y, int height)
{
    return (height - std::clamp(y, 0, height - 1) - 1) * kLumTop / std::max(1, height - 1);
}

void CLumSel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const orvia::ui::ColorDlgState& state = m_picker->State();
    const int h = height();
    for (int i = 0; i < h; ++i) {
        const int luminance = (i * kLumTop) / std::max(1, h - 1);
        const orvia::Rgb255 rgb = orvia::HslToRgb(state.hue, state.saturation, luminance);
        painter.setPen(QColor(rgb.red, rgb.green, rgb.blue));
        painter.drawLine(0, h - i - 1, kRampWidth - 1, h - i - 1);
    }
    painter.fillRect(QRect(QPoint(kRampWidth, 0), QPoint(kWidth - 1, h - 1)), palette().button());
    const int y = h - (state.luminance * (h - 1)) / kLumTop - 1;
    painter.setPen(Qt::black);
    painter.drawLine(kLumMarkerLeft, y, kLumMarkerRight - 1, y);
}

void CLumSel::PickAt(int y, bool moving)
{
    orvia::ui::ColorDlgState& state = m_picker->State();
    if (moving && !state.solid)
        state.legal[static_cast<size_t>(state.currentPage)][CColorDlg::kWorkingEntry] = false;
    m_picker->SetHsl(state.hue, state.saturation, LuminanceAt(y, height()));
    update();
}

void CLumSel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PickAt(event->position().toPoint().y(), false);
}

void CLumSel::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        PickAt(event->position().toPoint().y(), true);
}

void CLumSel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_picker->RefreshTargetElements();
}
