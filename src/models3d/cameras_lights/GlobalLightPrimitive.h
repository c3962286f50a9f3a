#pragma once

// CGlobalLightPrimitive (type 7, light number 0): the scene's global light,
// the ambient term of the light model. It uses no GL light of its own; it
// is never drawn as a symbol. A scene holds one: constructing a second for
// a scene that already has its global light leaves it invalid (IsValid
// false), and its maker discards it.

#include "models3d/cameras_lights/LightPrimitive.h"

#include <atomic>

class CSceneGraph;

class CGlobalLightPrimitive : public CLightPrimitive
{
public:
    // `node`: the light's node, whose scene is asked; `shown`: the scene to
    // ask when there is no node. Without either nothing is asked: the light
    // is valid, and the scene it joins refuses it when its slot 0 is taken
    // (so that a new scene made while another is shown gets its own).
    explicit CGlobalLightPrimitive(CNode* node = nullptr, CSceneGraph* shown = nullptr);
    ~CGlobalLightPrimitive() override;

    // Some global light exists in the process.
    static bool GlobalLightExists();

    using CLightPrimitive::Enable;
    void Enable(CAnimationState* state) override;
    void Disable() override;
    bool IsVisible() override { return false; }
    void ApplyColor(uint32_t glLight, CAnimationState* state) override;
    void ClearLight(uint32_t glLight) override;
    // The base refresh, then the scene re-reads the settings stored on this
    // light.
    void Refresh() override;

private:
    static std::atomic<int32_t> s_liveCount;
    bool m_counted = false;
};
