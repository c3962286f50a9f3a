#include "ui/colour/ColorQuad.h"

#include "core/types/ColorHls240.h"
#include "ui/colour/ColorDlg.h"
#include "ui/colour/ColorDlgPrivate.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kQuadHueTop = 239;
constexpr int kQuadSaturationTop = 240;
constexpr int kQuadSpectrumLuminance = 120;
constexpr int kQuadCrossArm = 8;

} // namespace

CColorQuad::CColorQuad(CColorDlg* picker) : QWidget(picker), m_picker(picker), m_spectrum(Spectrum())
{
    setObjectName(QStringLiteral("ColorQuad"));
}

QImage CColorQuad::Spectrum()
{
    QImage spectrum(kSpectrumWidth, kSpectrumHeight, QImage::Format_RGB32);
    for (int y = 0; y < kSpectrumHeight; ++y) {
        const int saturation = SaturationAt(y, kSpectrumHeight);
        for (int x = 0; x < kSpectrumWidth; ++x) {
            const orvia::Rgb255 rgb = orvia::HslToRgb(HueAt(x, kSpectrumWidth), saturation, kQuadSpectrumLuminance);
            spectrum.setPixel(x, y, qRgb(rgb.red, rgb.green, rgb.blue));
        }
    }
    return spectrum;
}

int CColorQuad::HueAt(int x, int width)
{
    return std::clamp(x, 0, width - 1) * kQuadHueTop / std::max(1, width - 1);
}

int CColorQuad::SaturationAt(int y, int height)
{
    return (height - std::clamp(y, 0, height - 1) - 1) * kQuadSaturationTop / std::max(1, height - 1);
}

void CColorQuad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.drawImage(rect(), m_spectrum);
    const orvia::ui::ColorDlgState& state = m_picker->State();
    const int cx = ((w - 1) * state.hue) / kQuadHueTop;
    const int cy = h - ((h - 1) * state.saturation) / kQuadSaturationTop - 1;
    painter.setPen(Qt::black);
    // Each line ends one pixel before its end point.
    painter.drawLine(cx - kQuadCrossArm, cy, cx + kQuadCrossArm, cy);
    painter.drawLine(cx, cy - kQuadCrossArm, cx, cy + kQuadCrossArm);
}

void CColorQuad::PickAt(const QPoint& point, bool moving)
{
    orvia::ui::ColorDlgState& state = m_picker->State();
    state.hue = HueAt(point.x(), width());
    state.saturation = SaturationAt(point.y(), height());
    if (moving && !state.solid)
        state.legal[static_cast<size_t>(state.currentPage)][CColorDlg::kWorkingEntry] = false;
    m_picker->SetHsl(state.hue, state.saturation, state.luminance);
    update();
}

void CColorQuad::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PickAt(event->position().toPoint(), false);
}

void CColorQuad::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        PickAt(event->position().toPoint(), true);
}

void CColorQuad::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_picker->RefreshTargetElements();
}
