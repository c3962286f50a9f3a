#pragma once

// CGLGlowShader (kind 1, "Glow"): a soft coloured halo around an object.
// After the target drew itself, the effect draws it again into a 256 x 256
// frame-buffer object, blurs that by 2 x softness ping-pong passes between
// two buffers over the target's screen rectangle plus 4 x softness pixels,
// and adds the result over the viewport. The colour, the gleam bias and the
// strength follow the effect's own key frames (GlowKey), mirrored as "AoE"
// keys on the owner node; the softness holds for the whole animation.
//
// The three programs (specular filter, blur, composite) are shared by all
// glows of the process. Picking passes never draw a halo.

#include "effects/ObjectEffect.h"
#include "effects/glow/GlowKey.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

class CEffectProgramShare;
class CGLSLProgram;
class CNode;

namespace orvia {
class CFrameBufferObject;
}

class CGLGlowShader : public CObjectEffect
{
public:
    static constexpr const char* kName = "Glow";
    static constexpr int32_t kBufferSize = 256;
    static constexpr uint32_t kStoredVersion = 2;
    // The most softness drawn (the settings dialog's maximum is 20),
    // whatever a message stores.
    static constexpr int32_t kMaxSoftness = 100;
    // Parameter groups of SetKey.
    enum KeyGroup : int32_t
    {
        kAllGroups = 0,
        kColourGroup = 1,
        kBiasGroup = 2,
        kStrengthGroup = 3,
    };
    // Programs of the kind's share, in build order.
    enum ProgramSlot : size_t
    {
        kSpecularProgram = 0,
        kBlurProgram = 1,
        kCompositeProgram = 2,
    };

    explicit CGLGlowShader(CPrimitive* owner);
    ~CGLGlowShader() override;

    bool Initialize() override;
    // Lets go of the blur buffers (they belong to one context); the next
    // draw makes them again in the context it draws in.
    void ReleaseResources() override;
    void PreRender(int32_t frame, int32_t field) override { (void)frame; (void)field; }
    void PostRender(int32_t frame, int32_t field) override;
    void DrawEffect() override;
    void Serialize(CArchive& ar) override;
    void OnKeyFramesChanged(int32_t prune) override;
    int32_t GetNextKeyFrame() const override;
    int32_t GetPrevKeyFrame() const override;

    // The values at the owner's current frame, from the keys.
    void EvaluateKeys();
    // The current values as a key at the owner's current frame, with its
    // "AoE" key on the owner node.
    void SetKey(int32_t group);
    void CopyFrom(const CGLGlowShader& source);

    int32_t GetSoftness() const { return m_nSoftness; }
    void SetSoftness(int32_t softness) { m_nSoftness = softness; }
    std::array<float, 3> GetColour() const { return {m_fGlowR, m_fGlowG, m_fGlowB}; }
    void SetColour(float red, float green, float blue);
    double GetSpecBias() const { return m_dSpecBias; }
    void SetSpecBias(double bias) { m_dSpecBias = bias; }
    float GetStrength() const { return m_fStrength; }
    void SetStrength(float strength) { m_fStrength = strength; }
    // The strength as the settings dialog's whole-number field holds it.
    int32_t GetStrengthSteps() const { return m_nStrength; }
    void SetStrengthSteps(int32_t steps) { m_nStrength = steps; }
    bool GetNoCulling() const { return m_bNoCulling; }
    void SetNoCulling(bool on) { m_bNoCulling = on; }
    bool GetGleam() const { return m_bGleam; }
    void SetGleam(bool on) { m_bGleam = on; }
    const std::map<int32_t, std::unique_ptr<orvia::effects::GlowKey>>& GetKeys() const { return m_Keys; }
    // The blur passes and the margin around the rectangle, in pixels.
    int32_t BlurPassCount() const { return 2 * DrawnSoftness(); }
    int32_t BlurMargin() const { return 4 * DrawnSoftness(); }
    int32_t DrawnSoftness() const { return std::clamp(m_nSoftness, 0, kMaxSoftness); }

    static int32_t SharedInstanceCount();
    // One hold on the kind's shared programs for the whole process, taken at
    // start-up with an output's context current (EffectProgramWarmUp.h):
    // built then, they outlive every message that uses them. False when
    // they could not be built.
    static bool HoldSharedProgramsForProcess();

private:
    // The kind's GL objects, shared by all its instances.
    static CEffectProgramShare& Share();
    struct Rect
    {
        double x0, y0, x1, y1;
    };
    void ReadKeys(CArchive& ar, uint32_t version);
    void ReleaseBuffers();
    // Makes the blur buffers in the current context, unless they are there.
    bool CreateBuffers();
    bool BuffersOnThisContext() const;
    bool CanDraw() const;
    // The near clipping distance of the scene's reference camera (0.01 without one).
    double NearDistance() const;
    Rect TargetScreenRect(const GLdouble* projection, const GLdouble* modelview, const GLint* viewport) const;
    void DrawTargetIntoBuffer();
    void DrawTemplateGlyphs(CNode& templateNode, int32_t frame, int32_t field);
    void PaintBufferInGlowColour() const;
    int32_t BlurInto(const Rect& rect, const GLint* viewport);
    void Composite(const GLint* viewport);

    std::unique_ptr<orvia::CFrameBufferObject> m_pGlowFBO1;
    std::unique_ptr<orvia::CFrameBufferObject> m_pGlowFBO2;
    int32_t m_nSoftness = 4;
    float m_fGlowR = 1.0f;
    float m_fGlowG = 1.0f;
    float m_fGlowB = 1.0f;
    bool m_bNoCulling = false;
    bool m_bGleam = false;
    double m_dSpecBias = 0.47;
    int32_t m_nStrength = 4;
    float m_fStrength = 1.0f;
    std::map<int32_t, std::unique_ptr<orvia::effects::GlowKey>> m_Keys;
    bool m_bDrawing = false;
    bool m_holdsShare = false;
};
