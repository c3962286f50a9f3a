#include "scene/control/SDMixLayerLevel.h"

namespace orvia {

namespace {
constexpr uint32_t kSDMixLayerCount = 4;
// Word 1 + n - 1 is layer n's "on" flag, word 5 + n its level.
constexpr uint32_t kSDMixLayerLevelOffset = 5;
} // namespace

void SetLayerLevel(uint32_t layer, SDMixFieldRecord& record, int32_t level)
{
    if (layer < 1 || layer > kSDMixLayerCount)
        return;
    record.words[kSDMixLayerLevelOffset + layer] = static_cast<uint32_t>(level);
    record.words[layer] = 1;
}

} // namespace orvia
