#pragma once

// Appending one model to another: the second model's vertices, normals,
// texture coordinates and triangles follow the first's (its indices raised
// by the first's counts), each of its groups is put in front of the first's
// list named after the second model's path, and a group's material is the
// first model's material of the same name, else a copy appended to the
// first's materials. Models read from files merge one-based (entries 1 to
// n of each array), others zero-based (0 to n - 1).

namespace orvia {

struct MeshModel;

// Nothing happens when the second model has no vertices or no triangles.
void MergeModel(MeshModel& into, const MeshModel& second, bool oneBased);

} // namespace orvia
