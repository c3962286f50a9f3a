#pragma once

// The keys that playing messages listen to: the user interface hands every
// key press here before its own handling (virtual-key code and whether
// Shift is held). Shift+Escape breaks an endless loop; while a key-press
// pause waits, any key but Escape ends it. True when the key was taken and
// must go no further.

#include <cstdint>

namespace orvia {

bool HandlePlaybackKey(int32_t virtualKey, bool shiftHeld);

} // namespace orvia
