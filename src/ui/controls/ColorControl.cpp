#include "ui/controls/ColorControl.h"

CColorControl::CColorControl()
    : m_faceBrush(QColorOf(kInitialBrushColour)), m_hotFaceBrush(QColorOf(kInitialBrushColour))
{
}

CColorControl::~CColorControl() = default;

void CColorControl::SetColors(uint32_t text, uint32_t face, uint32_t hotText, uint32_t hotFace)
{
    m_text = text;
    m_face = face;
    m_hotText = hotText;
    m_hotFace = hotFace;
    m_faceBrush = QBrush(QColorOf(face));
    m_hotFaceBrush = QBrush(QColorOf(hotFace));
}

void CColorControl::SetDisabledColors(uint32_t text, uint32_t face)
{
    m_disabledText = text;
    m_disabledFace = face;
}

QColor CColorControl::QColorOf(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}
