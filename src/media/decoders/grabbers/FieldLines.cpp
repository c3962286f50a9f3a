#include "media/decoders/grabbers/FieldLines.h"

#include <cstring>

namespace orvia {

bool FieldMatchesMode(int32_t fieldMode, int32_t field)
{
    const auto mode = static_cast<MovieFieldMode>(fieldMode);
    return ((field == 0 || field == 1) && mode == MovieFieldMode::UpperFirst) ||
           (field == 2 && mode == MovieFieldMode::LowerFirst);
}

void CopyFieldLines(uint8_t* target, const uint8_t* source, size_t rowBytes, size_t stride, int32_t height,
                    bool matches)
{
    if (!target || !source || height < 2)
        return;
    const uint8_t* from = source + (matches ? 0 : stride);
    uint8_t* to = target;
    for (int32_t pair = 0; pair < height / 2; ++pair) {
        std::memcpy(to, from, rowBytes);
        std::memcpy(to + stride, from, rowBytes);
        to += 2 * stride;
        from += 2 * stride;
    }
    if (height % 2 != 0) {
        // The source row reached lies inside the frame only for the matching
        // field (row height - 1); the other field's last row is two back.
        const uint8_t* last = matches ? from : from - 2 * stride;
        std::memcpy(to, last, rowBytes);
    }
}

} // namespace orvia
