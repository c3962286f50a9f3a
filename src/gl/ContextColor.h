#pragma once

// ContextColor: a render context's colour record, four floats red, green,
// blue, alpha (0, 0, 0, 1 by default).

namespace orvia {

class ContextColor
{
public:
    constexpr ContextColor() = default;
    constexpr ContextColor(float red, float green, float blue, float alpha)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha)
    {
    }

    constexpr float Red() const { return m_red; }
    constexpr float Green() const { return m_green; }
    constexpr float Blue() const { return m_blue; }
    constexpr float Alpha() const { return m_alpha; }

private:
    float m_red = 0.0f;
    float m_green = 0.0f;
    float m_blue = 0.0f;
    float m_alpha = 1.0f;
};

} // namespace orvia
