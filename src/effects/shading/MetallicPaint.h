#pragma once

// CMetallicPaint (kind 6, "Metallic Paint"): a car-paint look, a clear coat
// over sparkling flecks. While the primitive draws, the kind's GLSL program
// replaces its shading; a 3D noise texture on unit 3 drives the flecks.
// The kind's program and noise texture are shared by all its instances.
//
// The settings dialog writes the four values on the user-interface thread
// while the drawing thread reads them: each is one atomic word. The
// uniforms receive 25 - scale, 100 - smoothness, the locality and
// 25 - shininess.

#include "effects/ObjectEffect.h"

#include <array>
#include <atomic>

class CEffectProgramShare;
class CGLSLProgram;

class CMetallicPaint : public CObjectEffect
{
public:
    static constexpr uint32_t kStoredVersion = 1;
    static constexpr const char* kName = "Metallic Paint";
    static constexpr GLint kNoiseUnit = 3;
    // The noise: a 32^3 lattice sampled into 64^3 texels.
    static constexpr int kLatticeSize = 32;
    static constexpr int kNoiseSize = 64;

    struct Uniforms
    {
        std::array<float, 3> specularColor;
        float speckleScale;
        float clearcoatSmoothness;
        float fleckLocality;
        float clearcoatShininess;
    };

    explicit CMetallicPaint(CPrimitive* owner);
    ~CMetallicPaint() override;

    bool Initialize() override;
    void PreRender(int32_t frame, int32_t field) override;
    void PostRender(int32_t frame, int32_t field) override;
    void Serialize(CArchive& ar) override;
    void OnKeyFramesChanged(int32_t prune) override { (void)prune; }

    float GetSpeckleScale() const { return m_speckleScale.load(std::memory_order_relaxed); }
    float GetSmoothness() const { return m_smoothness.load(std::memory_order_relaxed); }
    float GetLocality() const { return m_locality.load(std::memory_order_relaxed); }
    float GetShininess() const { return m_shininess.load(std::memory_order_relaxed); }
    void SetSpeckleScale(float value) { m_speckleScale.store(value, std::memory_order_relaxed); }
    void SetSmoothness(float value) { m_smoothness.store(value, std::memory_order_relaxed); }
    void SetLocality(float value) { m_locality.store(value, std::memory_order_relaxed); }
    void SetShininess(float value) { m_shininess.store(value, std::memory_order_relaxed); }
    // What the program receives for the current values.
    Uniforms GetUniforms() const;

    static int32_t SharedInstanceCount();
    // One hold on the kind's shared programs for the whole process, taken at
    // start-up with an output's context current (EffectProgramWarmUp.h):
    // built then, they outlive every message that uses them. False when
    // they could not be built.
    static bool HoldSharedProgramsForProcess();
    static CGLSLProgram* SharedProgram();
    static GLuint SharedNoiseTexture();

private:
    // The kind's GL objects, shared by all its instances.
    static CEffectProgramShare& Share();
    std::array<float, 3> m_specular{1.0f, 1.0f, 1.0f};
    std::atomic<float> m_speckleScale{21.0f};
    std::atomic<float> m_smoothness{95.0f};
    std::atomic<float> m_locality{15.0f};
    std::atomic<float> m_shininess{4.0f};
    bool m_holdsShare = false;
};
