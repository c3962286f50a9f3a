#pragma once

// COrthographicCameraPrimitive (type 5): a camera with a parallel
// projection, always glOrtho(−a, a, −1, 1, 0.001, 2000) with a the display
// aspect of the output; its stored aspect, planes and Focus are not used.
// It keeps the projection it loads but derives no clip planes from it.

#include "models3d/cameras_lights/CameraPrimitive.h"

class COrthographicCameraPrimitive : public CCameraPrimitive
{
public:
    COrthographicCameraPrimitive();

    using CCameraPrimitive::Enable;
    void Enable(CAnimationState* state) override;
    void ApplyProjection() override;
    bool GetProjectionMatrix(double matrix[16]) const override;

private:
    void LoadProjection(bool pick);
};
