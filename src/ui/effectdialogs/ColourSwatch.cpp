#include "ui/effectdialogs/ColourSwatch.h"

#include "core/types/ColorFloats.h"

#include <QColor>
#include <QColorDialog>
#include <QPainter>

#include <algorithm>

namespace {

constexpr float kSwatchByteScale = 255.0f;
constexpr uint32_t kSwatchByteMask = 0xFFu;
constexpr int kSwatchGreenShift = 8;
constexpr int kSwatchBlueShift = 16;
constexpr int kSwatchSwatchInset = 4;

float ClampComponent(float component)
{
    return std::clamp(component, 0.0f, 1.0f);
}

QColor ToQColor(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & kSwatchByteMask), static_cast<int>((bgr >> kSwatchGreenShift) & kSwatchByteMask),
                  static_cast<int>((bgr >> kSwatchBlueShift) & kSwatchByteMask));
}

std::optional<uint32_t> AskSystemDialog(uint32_t current, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(current), parent);
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(chosen.red()) | (static_cast<uint32_t>(chosen.green()) << kSwatchGreenShift) |
        (static_cast<uint32_t>(chosen.blue()) << kSwatchBlueShift);
}

} // namespace

CColourSwatch::CColourSwatch(QWidget* parent) : QPushButton(parent)
{
    setMinimumSize(32, 20);
    connect(this, &QPushButton::clicked, this, [this] { OnClicked(); });
}

void CColourSwatch::SetColour(uint32_t bgr)
{
    m_colour = bgr & 0x00FFFFFFu;
    update();
}

void CColourSwatch::SetFillPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void CColourSwatch::SetColourMode(bool on)
{
    m_colourMode = on;
    update();
}

uint32_t CColourSwatch::FromComponents(float red, float green, float blue)
{
    return orvia::ColorFromFloats(ClampComponent(red), ClampComponent(green), ClampComponent(blue));
}

float CColourSwatch::Red(uint32_t bgr)
{
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    orvia::ColorToFloats(bgr, red, green, blue);
    return red;
}

float CColourSwatch::Green(uint32_t bgr)
{
    return static_cast<float>((bgr >> kSwatchGreenShift) & kSwatchByteMask) * (1.0f / kSwatchByteScale);
}

float CColourSwatch::Blue(uint32_t bgr)
{
    return static_cast<float>((bgr >> kSwatchBlueShift) & kSwatchByteMask) * (1.0f / kSwatchByteScale);
}

void CColourSwatch::OnClicked()
{
    if (m_clickAction) {
        m_clickAction();
        return;
    }
    if (Choose() && m_changed) {
        m_changed();
    }
}

bool CColourSwatch::Choose()
{
    const std::optional<uint32_t> chosen = m_chooser ? m_chooser(m_colour) : AskSystemDialog(m_colour, this);
    if (!chosen) {
        return false;
    }
    SetColour(*chosen);
    return true;
}

void CColourSwatch::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect inside = rect().adjusted(kSwatchSwatchInset, kSwatchSwatchInset, -kSwatchSwatchInset, -kSwatchSwatchInset);
    if (m_colourMode && !m_picture.isNull()) {
        painter.drawImage(inside, m_picture);
        return;
    }
    painter.fillRect(inside, ToQColor(EffectiveColour()));
}
