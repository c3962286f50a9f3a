#pragma once

// Colour words of the font and effect records of text windows and of the
// stored records that take them: the first component is byte 0, the second
// byte 3, the third byte 2 and the fourth byte 1. Unpacking gives them back
// in the same order.

#include <cstdint>

namespace orvia {

uint32_t PackColor(uint8_t first, uint8_t second, uint8_t third, uint8_t fourth);
void UnpackColor(uint32_t color, uint8_t* first, uint8_t* second, uint8_t* third, uint8_t* fourth);

} // namespace orvia
