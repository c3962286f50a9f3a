#pragma once

// The vertex buffer an edge effect reads its edges from: a 3D model's mesh
// buffer or a 3D character's glyph buffer; null for a target without one.
// `character` tells a 3D character (the glyph buffer's edges, mode 3).

class CPrimitive;
class CVBO;

namespace orvia::effects {

CVBO* TargetVertexBuffer(CPrimitive* target, bool* character = nullptr);
// The scale a 3D character's draw puts on its glyph mesh after its
// transform (its character object's drawing scale, on X and Y); 1 for any
// other target. The edges are drawn under the same scale.
float TargetGlyphScale(const CPrimitive* target);
// Builds the buffer's edge table and face planes when it has none.
void EnsureEdgeData(CVBO& buffer);
// Loads the view of the target's output (the scene camera's view when the
// output draws by fields, moved back for a 45-degree camera; else the
// output's current view-angle matrix; identity without either) and applies the target's transform at its current
// frame and field: the model-view matrix the target draws under, read back.
// False without an animation state.
bool TargetModelView(CPrimitive& target, double matrix[16]);

} // namespace orvia::effects
