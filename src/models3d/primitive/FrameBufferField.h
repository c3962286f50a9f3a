#pragma once

// The field at which imported animation is evaluated: the output's current
// field (0 a whole frame, 1 and 2 its fields), with 1 and 2 exchanged when
// the output does not show field one first, so that 2 is always the field
// that comes second in time. 0 without an output.

#include <cstdint>

namespace orvia {

class ISceneOutput;

int32_t GetFrameBufferField(const ISceneOutput* output);

} // namespace orvia
