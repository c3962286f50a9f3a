#pragma once

// The vertex buffer an edge effect reads its edges from: a 3D model's mesh
// buffer or a 3D character's glyph buffer; null for a target without one.
// `character` tells a 3D character (the glyph buffer's edges, mode 3).

class CPrimitive;
class CVBO;

namespace orvia::effects {

CVBO* TargetVertexBuffer(CPrimitive* target, bool* character = nullptr);
// Builds the buffer's edge table and face planes when it has none.
void EnsureEdgeData(CVBO& buffer);
// Loads the view of the target's output (the current view-angle matrix;
// identity without one) and applies the target's transform at its current
// frame and field: the model-view matrix the target draws under, read back.
// False without an animation state.
bool TargetModelView(CPrimitive& target, double matrix[16]);

} // namespace orvia::effects
