#include "assetdb/FontStyleTexture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace orvia::assetdb {

namespace {

// The effect record's ramp words run from the face ramp to the last edge's
// ramp switch: exactly the block.
constexpr std::size_t kStyleBlockStart = offsetof(EffparRecord, faceRamp);
constexpr std::size_t kStyleBlockEnd = offsetof(EffparRecord, edgeHasRamp) + sizeof(EffparRecord::edgeHasRamp);
static_assert(kStyleBlockEnd - kStyleBlockStart == kTextureBlockSize, "the texture block is the ramp words");

int32_t StyleBlockSwitch(int32_t value)
{
    return value != 0 ? 1 : 0;
}

} // namespace

void CopyFontStyleRecord(EFFPAR& effects, FontStyleRecord& record, StyleBlockDirection direction)
{
    EffparRecord& words = effects;
    auto* block = reinterpret_cast<uint8_t*>(&words) + kStyleBlockStart;
    if (direction == StyleBlockDirection::IntoRecord) {
        std::memcpy(record.texture.data(), block, kTextureBlockSize);
        return;
    }
    std::memcpy(block, record.texture.data(), kTextureBlockSize);
    words.faceRampCount = std::clamp(words.faceRampCount, 0, kAnchorCount);
    words.faceHasRamp = StyleBlockSwitch(words.faceHasRamp);
    for (int edge = 0; edge < kEdgeSlots; ++edge) {
        words.edgeRampCount[edge] = std::clamp(words.edgeRampCount[edge], 0, kAnchorCount);
        words.edgeHasRamp[edge] = StyleBlockSwitch(words.edgeHasRamp[edge]);
    }
}

} // namespace orvia::assetdb
