// An outline of the overlay drawing list.

#include "automation/root/OverlayElement.h"

#include <GL/gl.h>

#include <cmath>

namespace orvia::automation {

namespace {

constexpr float kColourScale = 1.0f / 255.0f;

float ColourChannel(uint32_t colour, int shift)
{
    return static_cast<float>((colour >> shift) & 0xFF) * kColourScale;
}

} // namespace

COverlayElement::COverlayElement(const OverlayShape& shape)
    : m_shape(shape), m_x1(shape.x1), m_y1(shape.y1), m_x2(shape.x2), m_y2(shape.y2)
{
}

void COverlayElement::LayOut(double width, double height)
{
    if (!m_shape.IsRelative())
        return;
    m_x1 = std::round(m_shape.x1 * width);
    m_x2 = std::round(m_shape.x2 * width);
    m_y1 = std::round(height - m_shape.y1 * height);
    m_y2 = std::round(height - m_shape.y2 * height);
}

void COverlayElement::Draw()
{
    glColor4f(ColourChannel(m_shape.colour, 0), ColourChannel(m_shape.colour, 8), ColourChannel(m_shape.colour, 16), 1.0f);
    if (m_shape.IsRect()) {
        glBegin(GL_LINE_LOOP);
        glVertex2d(m_x1, m_y1);
        glVertex2d(m_x2, m_y1);
        glVertex2d(m_x2, m_y2);
        glVertex2d(m_x1, m_y2);
    } else {
        glBegin(GL_LINES);
        glVertex2d(m_x1, m_y1);
        glVertex2d(m_x2, m_y2);
    }
    glEnd();
}

} // namespace orvia::automation
