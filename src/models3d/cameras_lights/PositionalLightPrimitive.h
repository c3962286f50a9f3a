#pragma once

// CPositionalLightPrimitive (type 9): a point light at its node's position,
// shining every way (cut-off 180, exponent 0). Its symbol is a small sphere
// of the light's colour, drawn unlit and untextured.

#include "models3d/cameras_lights/LightPrimitive.h"

class CPositionalLightPrimitive : public CLightPrimitive
{
public:
    explicit CPositionalLightPrimitive(int32_t number = -1, CNode* node = nullptr);
    explicit CPositionalLightPrimitive(const CLightPrimitive& from);

    using CLightPrimitive::Enable;
    void Enable(CAnimationState* state) override;
    void Disable() override;
    void DrawSymbol(CAnimationState* state) override;
    bool SetDefaultLightKeys(bool skip, int32_t frame) override;
    // Begin: colour material, texturing and lighting off; end: lighting on.
    bool SetupTextureState(bool enable) override;
};
