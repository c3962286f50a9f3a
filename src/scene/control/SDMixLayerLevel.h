#pragma once

// SetLayerLevel: one mixer layer's level in an SD mix frame record. Layers
// 1 to 4 take the level and are switched on; any other layer number (0 is
// no layer) leaves the record as it is. A second source on the same layer
// replaces the level of the first.

#include "scene/ports/SDMixerLibrary.h"

#include <cstdint>

namespace orvia {

void SetLayerLevel(uint32_t layer, SDMixFieldRecord& record, int32_t level);

} // namespace orvia
