#pragma once

// Whether Escape is held down now, read from the X server's keyboard state
// (one query, no events pumped). Always false without an X display (the
// platform the program runs on is not xcb, or no server answers).

namespace orvia {

bool IsEscapeKeyDown();

} // namespace orvia
