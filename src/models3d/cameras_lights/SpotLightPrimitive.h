#pragma once

// CSpotLightPrimitive (type 10): a light at its node's position shining
// along −z turned by the node's rotation, with the cut-off angle of its
// Focus and the exponent of its Shine. Its symbol is a sphere and, for a
// cut-off of 90 degrees or less, a red wire cone of the light's opening.

#include "models3d/cameras_lights/LightPrimitive.h"

class CSpotLightPrimitive : public CLightPrimitive
{
public:
    explicit CSpotLightPrimitive(int32_t number = -1, CNode* node = nullptr);
    // Converts another light to a spot light; with a node, keys Shine 0 and
    // Focus 45 at the node's start frame.
    explicit CSpotLightPrimitive(const CLightPrimitive& from);

    using CLightPrimitive::Enable;
    void Enable(CAnimationState* state) override;
    void Disable() override;
    void DrawSymbol(CAnimationState* state) override;
    // Unless `skip`, position and rotation keys; always Shine 0 and Focus 45.
    bool SetDefaultLightKeys(bool skip, int32_t frame) override;
    // Begin: smooth lines on, lighting and texturing off; end: lighting on,
    // smooth lines off.
    bool SetupTextureState(bool enable) override;

protected:
    CSpotLightPrimitive(int32_t number, CNode* node, int32_t typeId);
    CSpotLightPrimitive(const CLightPrimitive& from, int32_t typeId);
};
