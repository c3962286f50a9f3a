#pragma once

// Line doubling: a frame built from one field of an interlaced movie frame,
// each line of the chosen field copied into two lines of the target.

#include <cstddef>
#include <cstdint>

namespace orvia {

// The field modes of a movie ("MovieInterlacing"): frames as they are, or each
// texture built from one field.
enum class MovieFieldMode : int32_t { Frames = 0, UpperFirst = 1, LowerFirst = 2 };

// Whether the field asked for (the upload's field state: 0, 1 or 2) is the
// one the mode starts each frame with.
bool FieldMatchesMode(int32_t fieldMode, int32_t field);

// Copies `height` rows of `rowBytes` each (source rows `stride` bytes apart,
// target rows packed with the same stride) from one field of `source` into
// `target`: the field's rows start at row 0 when it matches the mode, else
// at row 1; each goes into two target rows. An odd last target row takes the
// source row reached (matching field) or the one two rows back.
void CopyFieldLines(uint8_t* target, const uint8_t* source, size_t rowBytes, size_t stride, int32_t height,
                    bool matches);

} // namespace orvia
