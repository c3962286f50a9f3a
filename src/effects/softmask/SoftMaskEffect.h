#pragma once

// CSoftMaskEffect (object-effect kind 12, "Soft Mask"): reveals or hides
// part of the scene through a soft-edged straight wipe line. The masked
// nodes (the effect's node's descendants, or the node itself) are drawn into
// the rendering thread's frame-buffer object (CSoftMaskTarget) and put on
// the screen by one quad of the "Shaders\SoftMask.frag" program, whose alpha
// ramps from 1 to 0 across the line.
//
// Parameters are the nine animatable attributes of its block, in order:
// progress, gradient width, blank, centre x, centre y, direction, mirror,
// invert, enabled ("SoftMaskAttribute_Progress" ...), keyed on the owner's
// node. The hooks: before the scene draws, the targets are collected and
// taken out of the normal drawing (Prepare); the mask is drawn when the
// owner has drawn (render pass 16) or after the scene (32); after the scene
// the targets are given back.
//
// The eight programs are shared by every soft mask in the process; an
// effect counts once in the share when its set-up succeeded and gives that
// count back when it goes. Without a program, or when the frame-buffer
// object cannot be made, the targets are drawn as they are (never hidden).
//
// Threads: set up on the user-interface thread; the hooks run on the thread
// that draws the scene with its context current. `m_rendering` stops a
// nested draw of the same effect.

#include "effects/ObjectEffect.h"
#include "effects/softmask/SoftMaskShading.h"

#include <QString>

#include <cstdint>
#include <map>

class CEffectProgramShare;
class CGLSLProgram;
class CNode;
class CSoftMaskTarget;

class CSoftMaskEffect : public CObjectEffect
{
public:
    // The depth range of the last composite: the scene camera's near and
    // far planes, else 0.01 and 1000.
    double GetCompositeNear() const { return m_nearPlane; }
    double GetCompositeFar() const { return m_farPlane; }
    static constexpr int32_t kAttributeCount = 9;
    static constexpr uint32_t kStoredVersion = 7;
    static constexpr const char* kName = "Soft Mask";
    static constexpr const char* kShaderFile = "Shaders\\SoftMask.frag";
    static constexpr uint32_t kDefaultFboFormat = 1538;
    // Render passes.
    static constexpr int32_t kPassOwner = 16;
    static constexpr int32_t kPassAfterScene = 32;
    // The numbers of the parameters (SetKey, FindChangedParameter); kAll
    // (any other) writes every one.
    enum Parameter : int32_t
    {
        kProgress = 1,
        kWidth = 2,
        kBlank = 3,
        kCentreX = 4,
        kCentreY = 5,
        kDirection = 6,
        kMirror = 7,
        kInvert = 8,
        kEnabled = 9,
        kNoneChanged = 10,
    };
    // A parameter record of an old file, applied as keys by Reset: a float
    // of kNotGiven or a negative integer means "not given".
    static constexpr float kNotGiven = -999.9f;
    struct PendingKey
    {
        float progress = kNotGiven;
        float centreX = kNotGiven;
        float centreY = kNotGiven;
        float direction = kNotGiven;
        float blank = kNotGiven;
        float width = kNotGiven;
        int32_t frame = 0;
        int32_t mirror = -1;
        int32_t invert = -1;
        int32_t enabled = -1;
    };
    // The values at one frame.
    struct Values
    {
        bool enabled = true;
        float centreX = 0.5f;
        float centreY = 0.5f;
        float direction = 0.0f;
        float width = 0.0f;
        float progress = 0.0f;
        float blank = 0.0f;
        int32_t mirror = 0;
        int32_t invert = 0;
    };

    explicit CSoftMaskEffect(CPrimitive* owner);
    ~CSoftMaskEffect() override;

    // Builds the shared programs that do not exist yet and the thread's
    // frame-buffer object; counts this effect in the share once. False when
    // a shader does not load or link, or the object cannot be made.
    bool Initialize() override;
    void ReleaseResources() override;
    // Prepare: collects the targets and takes them out of the normal drawing.
    void PreRenderScene() override;
    // Render pass 16: the mask, when the owner has drawn.
    void PostRender(int32_t frame, int32_t field) override;
    // Finish: render pass 32 draws the mask now; the targets are given back.
    void PostRenderScene() override;
    bool AppliesPerChild() const override { return false; }
    void Serialize(CArchive& ar) override;
    // Writes the pending records of old files as keys.
    void Reset() override;
    // InitKeys: frame-0 keys of every parameter without a track.
    void OnAttributesAssigned() override;
    void OnKeyFramesChanged(int32_t prune) override { (void)prune; }
    bool GetAttributeName(int32_t id, QString& name) const override;
    bool SupportsAttribute(int32_t id) const override { return OwnsAttribute(id); }
    bool GetAttributeDefault(int32_t id, double* value) const override;

    // The parameters at a frame (negative: the owner's current frame).
    void LoadParameters(int32_t frame);
    // Writes one cached parameter (kAll: every one) as a key at the frame.
    void SetKey(int32_t which, int32_t frame);
    void SetKeysFromRecord(const PendingKey& record, int32_t frame);
    int32_t FindChangedParameter(const Values& values, int32_t frame);
    // The mask itself.
    void Apply(int32_t frame, int32_t field);

    const Values& GetValues() const { return m_values; }
    void SetValues(const Values& values) { m_values = values; }
    uint32_t GetOptions() const { return m_options; }
    void SetOption(uint32_t option, bool on);
    int32_t GetRenderPass() const { return m_renderPass; }
    void SetPostRender(bool on) { m_renderPass = on ? kPassAfterScene : kPassOwner; }
    int32_t GetColourMode() const { return m_colourMode; }
    // The dialog's combo index: 0 Cardinal, 1 Ordinal, 2 Compass.
    void SetColourModeIndex(int32_t index);
    int32_t GetColourModeIndex() const;
    const std::multimap<double, CNode*>& GetTargets() const { return m_targets; }
    size_t GetPendingKeyCount() const { return m_pendingKeys.size(); }
    orvia::effects::softmask::Vec2 GetMaskPoint() const;

    // The shared programs (null when not built) and how many effects hold them.
    static CGLSLProgram* SharedProgram(int index);
    static int32_t SharedInstanceCount();
    // One hold on the kind's shared programs for the whole process, taken at
    // start-up with an output's context current (EffectProgramWarmUp.h):
    // built then, they outlive every message that uses them. False when
    // they could not be built.
    static bool HoldSharedProgramsForProcess();
    // The calling thread's frame-buffer object (null when none).
    static CSoftMaskTarget* ThreadTarget();

private:
    static CEffectProgramShare& Share();
    bool SetupFbo();
    bool EnsureFboSize(int width, int height, bool force);
    // The composite's near and far planes: the scene camera's.
    void UpdateDepthRange();
    void CleanUpFbo();
    void GiveTargetsBack();
    void DrawTarget(CNode& node, int32_t frame, int32_t field);
    void DrawTargets(int32_t frame, int32_t field, bool layered, CSoftMaskTarget* target, CGLSLProgram* program,
                     int width, int height);
    void Composite(CSoftMaskTarget& target, CGLSLProgram& program, int width, int height);
    int64_t NodeKey() const;
    void LoadRecord(CArchive& ar);

    // By render-order key; nodes at one depth share a key, so a multimap.
    std::multimap<double, CNode*> m_targets; // not owned
    Values m_values;
    uint32_t m_options = orvia::effects::softmask::kDefaultOptions;
    int32_t m_colourMode = orvia::effects::softmask::kColourCardinal;
    int32_t m_renderPass = kPassOwner;
    uint32_t m_fboFormat = kDefaultFboFormat;
    bool m_rendering = false;
    bool m_holdsShare = false;
    bool m_targetsWithdrawn = false;
    std::multimap<int32_t, PendingKey> m_pendingKeys;
    double m_nearPlane = 0.01;
    double m_farPlane = 1000.0;
    double m_cameraView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
