#pragma once

// CToonShader (kind 7, "Toon"): cartoon shading. While the primitive draws,
// the kind's GLSL program replaces its shading; the effect has no
// parameters and draws with its program in picking passes as well.

#include "effects/ObjectEffect.h"

class CEffectProgramShare;
class CGLSLProgram;

class CToonShader : public CObjectEffect
{
public:
    static constexpr uint32_t kStoredVersion = 1;
    static constexpr const char* kName = "Toon";

    explicit CToonShader(CPrimitive* owner);
    ~CToonShader() override;

    bool Initialize() override;
    void PreRender(int32_t frame, int32_t field) override;
    void PostRender(int32_t frame, int32_t field) override;
    // Nothing is stored; reading initialises the effect.
    void Serialize(CArchive& ar) override;
    void OnKeyFramesChanged(int32_t prune) override { (void)prune; }
    void Reserved18() override {}

    static int32_t SharedInstanceCount();
    // One hold on the kind's shared programs for the whole process, taken at
    // start-up with an output's context current (EffectProgramWarmUp.h):
    // built then, they outlive every message that uses them. False when
    // they could not be built.
    static bool HoldSharedProgramsForProcess();
    static CGLSLProgram* SharedProgram();

private:
    // The kind's GL objects, shared by all its instances.
    static CEffectProgramShare& Share();
    bool m_holdsShare = false;
};
