#pragma once

// CColorShiftShader (kind 9, "Color Shift"): tints a 2D image towards the
// image's own colour. While the image draws, a GLSL program gets the hue,
// saturation and lightness of the image's colour (saturation and lightness
// offset by two biases, each -240..240) and a 256-texel tone curve in a 1D
// lookup texture on unit 1 that bends towards the colour's lightness.
//
// The biases are written by the settings dialog on the user-interface
// thread and read by the drawing thread: each is one atomic word.

#include "effects/EffectProgramShare.h"
#include "effects/ObjectEffect.h"

#include <array>
#include <atomic>

class C2DObjectPrimitive;

class CColorShiftShader : public CObjectEffect
{
public:
    static constexpr uint32_t kStoredVersion = 1;
    static constexpr const char* kName = "Color Shift";
    static constexpr int32_t kBiasLimit = 240;
    static constexpr int32_t kLookupSize = 256;
    static constexpr GLint kLookupUnit = 1;

    explicit CColorShiftShader(CPrimitive* owner);
    ~CColorShiftShader() override;

    bool Initialize() override;
    void PreRender(int32_t frame, int32_t field) override;
    void PostRender(int32_t frame, int32_t field) override;
    void Serialize(CArchive& ar) override;
    int32_t SetParam(const char* name, const orvia::Variant& value) override;
    int32_t GetParam(const char* name, orvia::Variant* value) const override;
    void OnKeyFramesChanged(int32_t prune) override { (void)prune; }

    // The image the target shows: itself for a 2D image, the image a movie
    // object draws its frames through, none otherwise.
    static C2DObjectPrimitive* GetImagePrimitive(CPrimitive* target);
    // The tone curve for a colour (components 0..1): 255 values of the
    // Bezier from (0, 0) to (1, 1) with both inner points at (0.5, L / 240),
    // then 1.0.
    static std::array<float, kLookupSize> ToneCurve(float red, float green, float blue);
    // Fills the lookup texture with the curve for the colour.
    void RebuildLookup(float red, float green, float blue);

    int32_t GetSaturationBias() const { return m_nSaturationBias.load(std::memory_order_relaxed); }
    int32_t GetLuminanceBias() const { return m_nLuminanceBias.load(std::memory_order_relaxed); }
    void SetSaturationBias(int32_t bias) { m_nSaturationBias.store(bias, std::memory_order_relaxed); }
    void SetLuminanceBias(int32_t bias) { m_nLuminanceBias.store(bias, std::memory_order_relaxed); }
    std::array<float, 3> GetLookupColour() const { return {m_fLookupRed, m_fLookupGreen, m_fLookupBlue}; }
    GLuint GetLookupTexture() const { return m_nLookupTexture; }
    // The values the program's "Sat", "Hue" and "Lum" get for a colour.
    std::array<GLint, 3> UniformsFor(float red, float green, float blue) const;

    // Instances holding the kind's program now.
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
    std::array<float, 3> ImageColour(C2DObjectPrimitive& image) const;

    std::atomic<int32_t> m_nSaturationBias{0};
    std::atomic<int32_t> m_nLuminanceBias{0};
    float m_fLookupRed = -1.0f;
    float m_fLookupGreen = -1.0f;
    float m_fLookupBlue = -1.0f;
    GLuint m_nLookupTexture = 0;
    bool m_holdsShare = false;
};
