#pragma once

// CStencilShadowCaster (kind 5, "Shadow Caster"): marks its object's node
// as a shadow caster. While the object draws, the effect shades it with a
// program of its own built from the metallic-paint shader files over a 3D
// noise texture, with fixed diffuse, specular and ambient colours, and the
// object's own surface textures off (its texture flag is cleared around the
// draw and set again after it). It has no key frames, no parameters and
// stores nothing but its kind.
//
// A caster read from a message has neither program nor noise texture (the
// loader does not initialise it): it then leaves the object's drawing as
// it is.

#include "effects/ObjectEffect.h"

class CStencilShadowCaster : public CObjectEffect
{
public:
    static constexpr const char* kName = "Shadow Caster";
    // The noise: a 16^3 lattice sampled into 64^3 texels.
    static constexpr int kLatticeSize = 16;
    static constexpr int kNoiseSize = 64;

    explicit CStencilShadowCaster(CPrimitive* owner);
    ~CStencilShadowCaster() override;

    // Needs the calling thread's GL context: the noise texture and the
    // program; false when the program does not link.
    bool Initialize() override;
    void PreRender(int32_t frame, int32_t field) override;
    void PostRender(int32_t frame, int32_t field) override;
    void OnKeyFramesChanged(int32_t prune) override { (void)prune; }

    bool HasProgram() const { return m_pShadowProgram != nullptr; }
    GLuint GetNoiseTexture() const { return m_nNoiseTexture; }

private:
    void BuildNoiseTexture();

    CGLSLProgram* m_pShadowProgram = nullptr; // one reference held
    GLuint m_nNoiseTexture = 0;
    bool m_programInUse = false;
};
