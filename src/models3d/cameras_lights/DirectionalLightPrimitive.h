#pragma once

// CDirectionalLightPrimitive (type 8): a light of a colour and no position
// of its own; its GL light keeps the position parameter it has (OpenGL's
// default is the direction (0, 0, 1, 0)), and its rotation keys turn only
// its symbol, a small wire cone.

#include "models3d/cameras_lights/LightPrimitive.h"

class CDirectionalLightPrimitive : public CLightPrimitive
{
public:
    explicit CDirectionalLightPrimitive(int32_t number = -1, CNode* node = nullptr);
    // Converts another light to this kind.
    explicit CDirectionalLightPrimitive(const CLightPrimitive& from);

    using CLightPrimitive::Enable;
    void Enable(CAnimationState* state) override;
    void Disable() override;
    void DrawSymbol(CAnimationState* state) override;
    bool SetDefaultLightKeys(bool skip, int32_t frame) override;
    bool SetupTextureState(bool enable) override;

protected:
    CDirectionalLightPrimitive(int32_t number, CNode* node, int32_t typeId);
    CDirectionalLightPrimitive(const CLightPrimitive& from, int32_t typeId);
    // The imported axis turns of the symbol (none here).
    virtual void TurnSymbol() {}
};
