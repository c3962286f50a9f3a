#pragma once

// The bit set the scene proxy's TakeState answers: 1 not on output, 2 on
// output, 4 animating, 8 paused, 16 the active transform at its end, 32 a
// transfer effect running (which counts as on output and animating).

#include <cstdint>

namespace orvia::automation {

int32_t SceneTakeStateBits(bool on, bool animating, bool paused, bool transfer, bool atEnd);

} // namespace orvia::automation
