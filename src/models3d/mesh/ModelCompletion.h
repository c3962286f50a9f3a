#pragma once

// Completing a freshly read model before it may be drawn, and loading a
// Wavefront model file whole.

#include <QString>

#include <cstdint>
#include <memory>

class C3DObjectPrimitive;

namespace orvia {

struct MeshModel;

// The crease angle models are smoothed with unless their primitive says.
inline constexpr float kDefaultSmoothingAngle = 15.0f;

// Writes each group's position into its material's layers, validates the
// model (ValidateModel) and, when it is valid, scales it to unit size when
// `unitize` is set, computes its facet normals, smooths its vertex normals
// with the crease angle and clears normal entry 0 (or the spare entry of a
// model counted from 0). An invalid model gets the exclamation box "Error
// loading 3D object from file!" and false.
bool CompleteModel(MeshModel& model, float smoothingAngle, bool unitize);

// Reads a Wavefront model (ReadObjModel); null, after the message box
// "Wavefront Object %s could not be loaded!" (stop icon), when it could
// not be read.
std::unique_ptr<MeshModel> ReadWavefrontModel(const QString& path, uint32_t expectedMaterials,
                                              C3DObjectPrimitive* owner);

// Reads a Wavefront model (ReadObjModel) and completes it. Null when it
// could not be read ("Wavefront Object %s could not be loaded!", stop icon)
// or was refused by the completion.
std::unique_ptr<MeshModel> LoadWavefrontModel(const QString& path, uint32_t expectedMaterials,
                                              C3DObjectPrimitive* owner, float smoothingAngle, bool unitize);

} // namespace orvia
