#pragma once

// CRefractionEffect (kind 8, "Refraction"): makes its primitive look like
// clear glass. The primitive is left out of the scene's normal pass; after
// every other node has drawn, the picture so far is copied into a
// screen-sized rectangle texture and the primitive is drawn once more with
// the kind's program sampling that copy ("tex", unit 0), displaced by the
// incident vector correction ("ICorrection") and "adjust" (viewport width
// / 25). In picking passes the primitive is drawn with its selection name,
// without the copy and the program.
//
// The program and the screen texture are shared by all refraction effects
// of the process. The correction is written by the settings dialog on the
// user-interface thread: one atomic word.

#include "effects/ObjectEffect.h"

#include <atomic>

class CEffectProgramShare;
class CGLSLProgram;

class CRefractionEffect : public CObjectEffect
{
public:
    static constexpr uint32_t kStoredVersion = 1;
    static constexpr const char* kName = "Refraction";
    // Selection names of the drawn primitive: node id + this.
    static constexpr GLuint kSelectionNameBase = 200000;
    static constexpr int32_t kAdjustDivisor = 25;

    explicit CRefractionEffect(CPrimitive* owner);
    ~CRefractionEffect() override;

    bool Initialize() override;
    void PreRenderScene() override;
    void PostRender(int32_t frame, int32_t field) override;
    void PostRenderScene() override;
    void Serialize(CArchive& ar) override;
    void OnKeyFramesChanged(int32_t prune) override { (void)prune; }

    float GetCorrection() const { return m_correction.load(std::memory_order_relaxed); }
    void SetCorrection(float value) { m_correction.store(value, std::memory_order_relaxed); }

    static int32_t SharedInstanceCount();
    // One hold on the kind's shared programs for the whole process, taken at
    // start-up with an output's context current (EffectProgramWarmUp.h):
    // built then, they outlive every message that uses them. False when
    // they could not be built.
    static bool HoldSharedProgramsForProcess();
    static CGLSLProgram* SharedProgram();
    static GLuint SharedScreenTexture();

private:
    // The kind's GL objects, shared by all its instances.
    static CEffectProgramShare& Share();
    // Copies what is drawn so far into the screen texture and sets the
    // uniforms; the program is bound.
    void CaptureScreen(CGLSLProgram& program);
    void DrawTarget();

    std::atomic<float> m_correction{0.0f};
    bool m_holdsShare = false;
};
