#pragma once

// ICameraEyeRole: what a 2D image asks of its scene's camera to place itself
// on the screen: the camera's eye offset (the view transform from the scene's
// origin to the camera) and its projection. The camera primitive implements
// it beside CPrimitive; the image finds it on the scene's camera with a
// dynamic_cast. A scene without such a camera is seen through the identity
// eye offset and the projection current in GL.

class CGL;

namespace orvia {

class ICameraEyeRole
{
public:
    virtual ~ICameraEyeRole() = default;

    // Multiplies the current modelview matrix of `gl` by the eye offset.
    virtual void ApplyEyeOffset(CGL* gl) = 0;
    // The eye-offset matrix and the projection matrix (column-major).
    virtual void GetEyeOffsetMatrix(double matrix[16]) const = 0;
    virtual void GetProjectionMatrix(double matrix[16]) const = 0;
};

} // namespace orvia
