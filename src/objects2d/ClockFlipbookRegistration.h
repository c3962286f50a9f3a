#pragma once

// Registers with the primitive factory the kinds of this folder that a
// message load makes by type id: clocks and timers (16), flipbooks (19) and
// auto-spacing groups (39); and gives text windows the maker of their solid
// and ramp background objects. The application calls it at start-up (safe
// to call more than once).

namespace orvia {

void RegisterClockFlipbookAndSpacingPrimitives();

} // namespace orvia
