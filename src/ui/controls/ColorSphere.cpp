#include "ui/controls/ColorSphere.h"

#include "core/types/ColorHsv.h"

#include <QPainter>
#include <QPen>

namespace {

QColor SphereColour(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

} // namespace

CColorSphere::CColorSphere(QWidget* parent) : CFillButton(parent)
{
    SetOwnerData(kOwnerLightColour);
    SetColor(Colour());
}

void CColorSphere::SetColor(uint32_t bgr)
{
    orvia::RGBToHSV(bgr, nullptr, nullptr, &m_brightness);
    CFillButton::SetColor(bgr);
}

void CColorSphere::SetHue(uint32_t bgr)
{
    CFillButton::SetColor(orvia::SetColorValue(bgr, m_brightness));
}

void CColorSphere::DrawSwatch(QPainter& painter, const QRect& area)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = SphereColour(BrushColour());
    painter.setPen(QPen(SphereColour(Colour()), kRimWidth));
    painter.setBrush(colour);
    painter.drawEllipse(area.adjusted(kRimWidth, kRimWidth, -kRimWidth, -kRimWidth));
}
