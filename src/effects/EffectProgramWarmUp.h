#pragma once

// The object effects' shared GLSL programs (glow, the 2D text glow, colour
// shift, metallic paint, refraction, toon and the soft mask's), built once
// at start-up and held for the whole process. Each program's build waits
// for its link (a pause of 10 ms after each), about 10 to 20 ms a program on
// the software renderer: built at the first read of a message that uses
// them, they came between its read key and its first frame (a message with
// every effect builds 16). Needs a GL context of the outputs' share group
// current on the calling thread. Answers how many kinds were built.

#include <cstdint>

namespace orvia::effects {

int32_t HoldEffectProgramsForProcess();

} // namespace orvia::effects
