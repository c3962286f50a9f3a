#pragma once

// Drawing a model with OpenGL's immediate mode through the calling thread's
// CGL: the whole model group by group (the path of a mesh without a vertex
// buffer), or its depth-sort tree's polygons nearest the eye first (the
// path of translucent meshes, drawn without the depth test). A group or
// polygon whose material is missing is drawn in grey; a corner whose index
// lies outside the model's arrays is left out.

#include "models3d/sorttree/SortPolygon.h"

class CGL;

namespace orvia {

class DepthSortTree;
struct MeshModel;

// The grey of a model or group without material.
inline constexpr float kNoMaterialGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};

// Without `textured` every group keeps its colour and draws untextured.
void DrawModelImmediate(CGL& gl, const MeshModel& model, bool textured = true);

// For a pick (the selection render mode): each group drawn again under a
// name of its own, the group at list position p named (group count - 1 - p),
// so that the canvas view's pick reads the surface (from 1) under the
// mouse as the group count minus the name.
void DrawModelGroupNames(CGL& gl, const MeshModel& model);
// The tree's polygons from `eye` (in model space), each with its material
// (layer 0) from the model; untextured without `textured`.
void DrawSortedModel(CGL& gl, const MeshModel& model, const DepthSortTree& tree, const SortVec3& eye,
                     bool textured = true);

} // namespace orvia
