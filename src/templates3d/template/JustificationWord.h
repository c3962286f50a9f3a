#pragma once

// The justification word of a 3D template: the low half horizontal (1 left,
// 2 centre, 3 right, 4 full), the high half vertical (5 top, 6 middle,
// 7 bottom, 8 first line).

#include <cstdint>

namespace orvia::justify {

constexpr int32_t kLeft = 1;
constexpr int32_t kCentre = 2;
constexpr int32_t kRight = 3;
constexpr int32_t kFull = 4;
constexpr int32_t kTop = 5;
constexpr int32_t kMiddle = 6;
constexpr int32_t kBottom = 7;
constexpr int32_t kFirstLine = 8;

constexpr int32_t Horizontal(int32_t word)
{
    return word & 0xFFFF;
}

constexpr int32_t Vertical(int32_t word)
{
    return (word >> 16) & 0xFFFF;
}

constexpr int32_t Word(int32_t horizontal, int32_t vertical)
{
    return (vertical << 16) | horizontal;
}

constexpr bool IsHorizontal(int32_t value)
{
    return value >= kLeft && value <= kRight;
}

constexpr bool IsVertical(int32_t value)
{
    return value >= kTop && value <= kFirstLine;
}

} // namespace orvia::justify
