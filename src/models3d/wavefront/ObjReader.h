#pragma once

// The Wavefront model reader: an ".obj" file with the ".mtl" material
// library it names, read into a MeshModel counted from 1 (entry 0 of each
// element array unused).
//
// Two passes over the file: the first counts vertices, normals, texture
// coordinates and triangles, builds the groups and reads the material
// library; the arrays are then made to the counted sizes and the second pass
// fills them. A statement is known by the first letter of its keyword (the
// second for "vn" and "vt"): "#" comment, "v" vertex, "f" face, "g" group,
// "u" material use, "m" material library; any other is skipped. Faces of k
// corners become the fan of k - 2 triangles; their indices are kept as
// written (relative indices included) for ValidateModel to report.

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class C3DObjectPrimitive;

namespace orvia {

struct MeshModel;

// Reads a model file (a local path or a stored Windows path). The expected
// material count is the one recorded with the object (0 for a first import):
// when it is not below the number of materials read, the library's materials
// and the empty groups stay as they are; otherwise every group gets a
// material of its own. Null when the file cannot be opened (after the
// message box "Error opening .OBJ file: can't open \"%s\"." titled "Error
// loading Wavefront OBJ file!") or holds no vertices, triangles or groups.
std::unique_ptr<MeshModel> ReadObjModel(const QString& path, uint32_t expectedMaterials,
                                        C3DObjectPrimitive* owner);

// The same over bytes already read (the fuzz target's door); `path` only
// names the model in messages and places its material library.
std::unique_ptr<MeshModel> ReadObjModelText(const QString& path, std::string bytes, uint32_t expectedMaterials,
                                            C3DObjectPrimitive* owner);

// The local file a name in a model file means: a stored Windows path or a
// relative name (".\wal67ar_small.jpg") against the model's folder, looked
// up without regard to case when it does not exist exactly.
std::string ResolveModelRelativePath(const QString& modelPath, const QString& name);

} // namespace orvia
