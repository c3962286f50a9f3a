#pragma once

// A 3D Studio file's meshes and materials as one model counted from 1: for
// each mesh a part model named after the mesh, its vertices turned to the
// system's axes ((x, y, z) becomes (x, z, -y)), its faces as triangles
// (indices + 1, the same as texture-coordinate indices when the mesh has
// coordinates), a group and a material for every file material its faces
// use (in the file's order), and a group and material "default" for faces
// without one; the parts merged one after the other.

#include <QString>

#include <memory>

class C3DObjectPrimitive;

namespace orvia {

struct MeshModel;
struct StudioFile;

// Null when a mesh's faces name a material the file lacks; `missing` then
// holds the line the load's message gains ("\nMaterial %s is not loaded!").
std::unique_ptr<MeshModel> BuildStudioModel(const QString& path, const StudioFile& file, C3DObjectPrimitive* owner,
                                            QString* missing);

} // namespace orvia
