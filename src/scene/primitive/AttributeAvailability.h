#pragma once

// Which attributes apply to a primitive, decided from what the primitive is:
// its type id, its render-pass mask and its surface count. The primitive
// base answers its availability slot with this for every id except the
// primitive-specific ids 1000..1999, which also depend on the owner node's
// active transformation (CPrimitive::IsAttributeAvailable).
//
// A primitive is "visual" unless its mask is 32 (timeline control) or 64
// (clip) or it is the global light (type 7). Then:
//
//   0-2, 38-45     visual
//   3-5            visual, and not a positional light (type 9)
//   6-8            visual, and mask 16, 2 or 1, or type 24 or 39
//   9-11           mask 16, 2, 1 or 0, or type 10, 24 or 39
//   12             mask 8, or type 4 or 27
//   13             mask 4, or type 10
//   14             a surface count above 0, or type 10
//   15, 19, 20, 46 type 28
//   16             visual, or mask 64
//   17             mask 16 or 2
//   18, 24, 54     never
//   21-23          type 28 or 24, or mask 16
//   2000-19999     visual, and the id decodes to a texture kind 0..7
//   any other id   always (25-37, 47-53, 55-999, negative ids, 20000 up)

#include <cstdint>

namespace orvia {

struct AttributeSubject
{
    int32_t typeId = 0;
    int32_t renderPassMask = 2;
    int32_t surfaceCount = 0;
};

bool IsVisualSubject(const AttributeSubject& subject);

// The table above; for 1000..1999 the visual condition only.
bool IsAttributeAvailableFor(int32_t id, const AttributeSubject& subject);

} // namespace orvia
