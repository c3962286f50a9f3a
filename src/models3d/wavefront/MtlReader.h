#pragma once

// The Wavefront material library reader: the ".mtl" file a model names,
// read into the model's material array (material 0 "default", then one per
// "newmtl"). Colours "Ka", "Kd", "Ks"; "Ns" shininess from the file's 0 to
// 1000 range to GL's 0 to 128; "d" opacity; "map_Kd" the diffuse texture
// file, resolved against the model's folder.

#include <QString>

#include <string>

namespace orvia {

struct MeshModel;

// Reads the library `name` found beside the model. When it cannot be opened
// (missing, or not a regular file) the model is told so through
// ShowModelMessage ("Error opening material file \"%s\" for \"%s\"") and
// keeps no material; false then.
bool ReadMaterialLibrary(MeshModel& model, const QString& name);

// The same over the library's bytes (the fuzz target's door).
void ReadMaterialLibraryText(MeshModel& model, std::string bytes);

} // namespace orvia
