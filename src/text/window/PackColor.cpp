#include "text/window/PackColor.h"

namespace orvia {

uint32_t PackColor(uint8_t first, uint8_t second, uint8_t third, uint8_t fourth)
{
    return static_cast<uint32_t>(first) | (static_cast<uint32_t>(fourth) << 8) | (static_cast<uint32_t>(third) << 16)
        | (static_cast<uint32_t>(second) << 24);
}

void UnpackColor(uint32_t color, uint8_t* first, uint8_t* second, uint8_t* third, uint8_t* fourth)
{
    if (first)
        *first = static_cast<uint8_t>(color);
    if (second)
        *second = static_cast<uint8_t>(color >> 24);
    if (third)
        *third = static_cast<uint8_t>(color >> 16);
    if (fourth)
        *fourth = static_cast<uint8_t>(color >> 8);
}

} // namespace orvia
