#pragma once

// IImportedCameraView: the view of a camera imported from a scene file,
// answered by the importer's binding of the camera node's transformation
// (the same object as its IImportedAnimation). The camera builds its look-at
// from it when its active transformation carries such a binding.

#include <cstdint>

namespace orvia {

class IImportedCameraView
{
public:
    virtual ~IImportedCameraView() = default;

    // At a frame of the transformation and a field of it (0 the whole
    // frame, 2 the field that comes second in time: GetFrameBufferField):
    // the eye, the point looked at (the bound target's position, or the eye
    // moved along the camera's own axis), the up vector and the roll in
    // degrees. False when the bound node is missing or carries no camera.
    virtual bool GetCameraView(int32_t frame, int32_t field, double eye[3], double interest[3], double up[3],
                               double* rollDegrees) const = 0;
};

} // namespace orvia
