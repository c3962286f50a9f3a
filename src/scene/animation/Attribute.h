#pragma once

// CAttribute: the value of one attribute in an evaluated animation state.
// Key tracks write into it; the state's readers take the value out.

#include <cstdint>

class CAttribute
{
public:
    explicit CAttribute(int32_t id = -1) : m_id(id) {}

    int32_t GetId() const { return m_id; }
    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }

private:
    int32_t m_id;
    double m_value = 0.0;
};
