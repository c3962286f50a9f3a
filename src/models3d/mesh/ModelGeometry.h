#pragma once

// Whole-model geometry: facet normals, vertex normals smoothed within a
// crease angle, scaling into the unit cube, dimensions, winding reversal,
// planar texture coordinates and one group taken out as a model of its own.
// Every operation counts elements from the model's index base and leaves
// out a triangle whose vertex indices lie outside the model (ValidateModel
// neutralises those before a model is drawn, but nothing here relies on it).

#include <memory>

namespace orvia {

struct MeshGroup;
struct MeshModel;

// One unit normal per triangle, (P1 - P0) x (P2 - P0) normalised ((0, 0, 0)
// for a degenerate triangle), at entries base .. base + count - 1; each
// triangle's facet-normal index names its own.
void ComputeFacetNormals(MeshModel& model);

// Replaces the vertex normals: at each vertex, the triangles that meet
// there are clustered around a seed (the first triangle not yet given a
// normal at that vertex): a triangle joins when its facet normal's dot
// product with the seed's is above cos(angle), or within 1.1920929e-7 of
// it. Each cluster's summed, normalised facet normals become one normal.
// Needs the facet normals. The normal array keeps one spare entry before
// the first (entry 0 for a model counted from 1), set to (0, 0, 0).
void SmoothVertexNormals(MeshModel& model, float creaseAngleDegrees);

// Moves the model's centre to the origin and scales it so that its largest
// extent (|max| + |min| on each axis) becomes 2; returns the scale.
// Normals are not changed. 1 for a model without vertices or extent.
float UnitizeModel(MeshModel& model);

// |max| + |min| of x, y and z over the vertices.
void ModelDimensions(const MeshModel& model, float dimensions[3]);

// Swaps the first and last corner of every triangle (vertex, normal and
// texture-coordinate indices) and negates the facet and vertex normals;
// twice gives the model back.
void ReverseWinding(MeshModel& model);

// One texture coordinate per vertex from its x and z, scaled by the
// model's largest extent into 0 .. 1; every triangle's texture-coordinate
// indices become its vertex indices.
void PlanarTextureCoords(MeshModel& model);

// A model of the group's triangles alone: three fresh corners per triangle
// (counted from 0), one material copied from the group's without its
// further layers. Null when the group has no valid triangle.
std::unique_ptr<MeshModel> ExtractGroup(const MeshModel& model, const MeshGroup& group);

} // namespace orvia
