#pragma once

// C3DEdgeBorder: the object effect (kind 11, "3DEdge - Border") that draws a
// border around the glyphs of a 3D template: a ring around each glyph's
// outline coloured by a four-corner gradient (optionally modulated by an
// image), drawn directly (Steps 0, the hard edge) or softened by Steps
// separable blur passes over the template rendered into a target of its own
// and composited back (the soft edge).
//
// Its animatable parameters are a block of 25 attributes of the owner's
// node (four corner colours, Softness, Strength, offsets, scales and
// Enabled); the values come from the node's keys (LoadParameters) and a
// panel writes them back by key group (SetKeys).
//
// Files: EdgeBorder.cpp (parameters, attributes, the effect hooks),
// EdgeBorderKeys.cpp (keys and the panel comparison), EdgeBorderRecord.cpp
// (the stored record, docs/formats/edge-border.md), EdgeBorderSoft.cpp (the
// render target, programs, gradient and the soft edge), EdgeBorderHard.cpp
// (the hard edge's walks over the glyphs and its buffers). The GL working
// state is EdgeBorderGpu (private).
//
// Threads: everything runs on the thread whose GL context draws the scene
// (the user-interface thread while editing); the effect holds no lock.

#include "scene/ports/ObjectEffectHooks.h"
#include "scene/primitive/RecordPart.h"
#include "templates3d/edge/EdgeBorderTypes.h"
#include "templates3d/ports/EdgeBorderRole.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CAnimationState;
class CArchive;
class CNode;
class CPrimitive;
class C3DTemplate;
class C3DTextMgr;
class CCharacterPrimitive;

namespace orvia::edge {
struct EdgeBorderGpu;
struct EdgeGlyph;
}

class C3DEdgeBorder : public orvia::IObjectEffect, public orvia::IRecordPart, public orvia::IEdgeBorderRole
{
public:
    // Option word bits.
    static constexpr uint16_t kApplyTexture = 0x1;
    // Texture-flag bit: the image is flipped vertically.
    static constexpr uint32_t kFlipImage = 0x2;

    explicit C3DEdgeBorder(CPrimitive* owner);
    ~C3DEdgeBorder() override;
    C3DEdgeBorder(const C3DEdgeBorder&) = delete;
    C3DEdgeBorder& operator=(const C3DEdgeBorder&) = delete;

    // ---- IObjectEffect ----
    int32_t GetKind() const override { return orvia::edge::kEffectKind; }
    QString GetName() const override { return QString::fromLatin1(orvia::edge::kEffectName); }
    void Notify() override {}
    // After a load: an old file's per-frame records become keys.
    void Reset() override { FlushLegacyKeys(); }
    int32_t GetAttributeBlockEnd() const override { return m_firstAttribute + orvia::edge::kAttributeCount; }
    bool OwnsAttribute(int32_t id) const override;
    bool GetAttributeName(int32_t id, QString& name) const override;
    bool GetAttributeDefault(int32_t id, double* value) const override;
    void SetTarget(CPrimitive* target) override { m_target = target; }
    // Before the scene draws: the parameters at the owner's current frame.
    void PreRenderScene() override { UpdateFromAnimation(); }
    void PreRender(int32_t frame, int32_t field) override;
    void PostRender(int32_t frame, int32_t field) override;
    // The soft edge of a template in quality mode, once the scene drew.
    void PostRenderScene() override { PostSceneRender(); }
    bool AppliesPerChild() const override { return false; }
    bool IsPostScenePass() const override { return true; }
    bool Initialize() override { return InitShaders(); }
    void ReleaseResources() override;
    void OnAttached() override;
    void OnEffectRemoved(orvia::IObjectEffect* removed) override;
    void DeleteAttributeKeys() override;
    void CollectTextures(std::vector<QString>& files) const override;
    bool SupportsAttribute(int32_t id) const override { return IsKeyableAttribute(id); }

    // ---- IRecordPart ----
    void Serialize(CArchive& ar) override;

    // ---- IEdgeBorderRole ----
    int32_t GetSteps() const override { return m_steps; }
    float GetEdgeSize() const override { return m_strength; }
    float GetThreshold() const override { return m_threshold; }
    bool GetFixObtuseAngle() const override { return m_fixObtuseAngle; }
    void RenderStage(int32_t stage) override;

    // ---- the effect's own operations ----
    // Makes the render target and both programs; takes the image texture
    // when the image is on. True only when target and programs exist.
    bool InitShaders();
    // A new effect made ready for use: with a GL context current the
    // answer of InitShaders (a creator drops the effect on false); without
    // one the shaders wait for the first draw and the answer is true.
    bool InitializeForUse();
    void UpdateFromAnimation();
    void PostSceneRender();
    // The edge of one frame: soft, or hard with Steps 0.
    void Render();
    // Whether the gradient must be drawn again for these sixteen values
    // (R[4], G[4], B[4], A[4]) and the image as it is now.
    bool EdgeParamsHaveChanged(const std::array<float, 16>& colours) const;
    // Draws the gradient into the bound target's gradient attachment.
    void LoadHardEdgeTexture(const std::array<float, 16>& colours);
    // The hard edge's depth rank in its owner's list: count + 1 - position
    // (each rank draws 0.0005 farther, so later edges draw nearer).
    int32_t EdgeDepthRank() const;
    // Keyable: the id's change code is (every id of the block).
    bool IsKeyableAttribute(int32_t id) const { return orvia::edge::IsKeyableChange(GetChangeCode(id)); }
    // The change code of an attribute id (0x80000 outside the block).
    uint32_t GetChangeCode(int32_t id) const;
    // The first attribute of a change code's parameter; -1 when it has none.
    int32_t GetAttributeForChange(uint32_t code) const;

    void SetSteps(int32_t steps);
    void SetFixObtuseAngle(bool fix) { m_fixObtuseAngle = fix; }
    void SetThreshold(float threshold) { m_threshold = threshold; }
    // The row of the size table; whether a render target exists afterwards.
    bool SetSizeIndex(int32_t index);
    void SetTaps(int32_t taps) { m_taps = taps; }
    void SetSoftness(float softness) { m_softness = softness; }
    void SetStrength(float strength) { m_strength = strength; }
    void SetOffset(int32_t axis, float value) { m_offset[Axis(axis)] = value; }
    void SetScale(int32_t axis, float value) { m_scale[Axis(axis)] = value; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    void SetBlendParentAlpha(bool blend) { m_blendParentAlpha = blend; }
    void SetApplyTexture(bool apply);
    // Corner k (0..3) as a packed 24-bit colour and an alpha 0..255.
    void SetCornerColour(int32_t corner, const orvia::edge::CornerColour& colour);
    void SetCornerColour(int32_t corner, float r, float g, float b, float a);
    // R, G, B of all four corners from one packed colour; alphas stay.
    void SetAllColours(uint32_t packed);
    // Copies Steps, the colours and Strength; with `writeKeys` keys of all
    // groups at the current frame.
    void CopyFrom(const C3DEdgeBorder& other, bool writeKeys);
    // A new image file; the image-enabled flag afterwards.
    bool SetImage(const QString& name);

    // ---- keys (EdgeBorderKeys.cpp) ----
    // The animation at a frame (negative: the owner's current) into the parameters.
    void LoadParameters(int32_t frame);
    void SetKeys(int32_t group, int32_t frame);
    void SetKey(int32_t index, int32_t frame, double value, const QString& transformation, int32_t interpolation);
    // On the key attribute `index` already has at `frame` in the named
    // transformation: the interpolation and the key's parameter word (the
    // ease length, `value` truncated toward zero), the kind before it
    // forgotten. Nothing without a node, such a transformation or such a
    // key, nor for a value that is not a finite number.
    void SetAttributeKeyParams(int32_t index, int32_t frame, float value, const QString& transformation,
                               int32_t interpolation);
    // The key group a panel snapshot changes (11: none).
    int32_t ComparePanel(const orvia::edge::EdgeParamRecord& record);
    void CreateDefaultKeys(bool enableActive);
    void FlushLegacyKeys();
    void ClearAttributeKeys();
    double GetStrengthNow() const;
    // The edge effects at this one's position in the effect list on every
    // top-level timeline node of the owner's scene (this one first).
    std::vector<C3DEdgeBorder*> CollectSameSlotEffects() const;

    // ---- what the hooks and the panel read ----
    CPrimitive* GetOwner() const { return m_owner; }
    CPrimitive* GetTarget() const { return m_target; }
    CNode* GetOwnerNode() const;
    int32_t GetFirstAttribute() const { return m_firstAttribute; }
    int32_t GetSerial() const { return m_serial; }
    int32_t GetStartFrame() const { return m_startFrame; }
    bool IsEnabled() const { return m_enabled; }
    float GetStrength() const { return m_strength; }
    float GetSoftness() const { return m_softness; }
    int32_t GetTaps() const { return m_taps; }
    float GetOffset(int32_t axis) const { return m_offset[Axis(axis)]; }
    float GetScale(int32_t axis) const { return m_scale[Axis(axis)]; }
    bool GetBlendParentAlpha() const { return m_blendParentAlpha; }
    bool GetApplyTexture() const { return (m_options & kApplyTexture) != 0; }
    uint16_t GetOptions() const { return m_options; }
    int32_t GetSizeIndex() const { return m_sizeIndex; }
    int32_t GetTextureWidth() const { return m_textureWidth; }
    int32_t GetTextureHeight() const { return m_textureHeight; }
    bool IsImageEnabled() const { return m_imageEnabled; }
    const QString& GetImageName() const { return m_imageName; }
    uint32_t GetTextureFlags() const { return m_textureFlags; }
    uint32_t GetImageTexture() const { return m_imageTexture; }
    // Corner k's R, G, B, A (0..1).
    std::array<float, 4> GetCornerColour(int32_t corner) const;
    orvia::edge::CornerColour GetPackedCorner(int32_t corner) const;
    // The sixteen values R[4], G[4], B[4], A[4].
    std::array<float, 16> GetColourValues() const;
    size_t GetLegacyRecordCount() const { return m_legacy.size(); }
    const std::map<int32_t, orvia::edge::EdgeParamRecord>& GetLegacyRecords() const { return m_legacy; }
    // The GL working state (tests and benchmarks read its counters).
    const orvia::edge::EdgeBorderGpu& Gpu() const { return *m_gpu; }
    orvia::edge::EdgeBorderGpu& Gpu() { return *m_gpu; }

    // The client arrays of the edge buffers; false when they cannot be had
    // (logged on "EdgeBorder" and told through the prompt service, which
    // asks nobody on a playout thread).
    bool AllocEdgeArrays(std::vector<float>& strips, size_t stripFloats, std::vector<float>& triangles,
                         size_t triangleFloats);

    // The live-effect counter the serials come from.
    static int32_t LiveCount() { return s_live.load(std::memory_order_acquire); }

private:
    static int32_t Axis(int32_t axis) { return axis < 0 ? 0 : axis > 2 ? 2 : axis; }
    void ReleaseImage();
    void TakeImageTexture();
    void LoadRecord(CArchive& ar, uint32_t version);
    void LoadLegacyRecords(CArchive& ar, uint32_t version);
    void StoreRecord(CArchive& ar) const;
    void WriteRecordKeys(const orvia::edge::EdgeParamRecord& record, int32_t frame);
    void InitializeAfterLoad();
    void EnsureInitialized();
    // The soft and hard sides (EdgeBorderSoft.cpp, EdgeBorderHard.cpp).
    bool CreateRenderTarget(bool recreate);
    bool CreatePrograms();
    bool CanRender(int32_t* frame, int32_t* field, CAnimationState** state) const;
    void UpdateBlurState();
    // Left, right, bottom, top of the target's picture on the screen.
    std::array<float, 4> RenderTemplateToTarget(CAnimationState* state, int32_t frame, int32_t field);
    void RenderSoft();
    void RenderHardEdge();
    // The hard edge glyph by glyph: the template's glyph nodes, or on air
    // the characters of its text manager's render units (a unit whose
    // type-on has not started ends the walk). Each glyph's ring is drawn at
    // the glyph's own transform.
    struct GlyphWalk
    {
        double opacity = 1.0;
        int32_t frame = 0;
        int32_t field = 0;
        uint32_t passes = 0;
        float lastAlpha = -1.0f;
        bool changed = false;   // a ring was built again
    };
    void TraverseTemplate(C3DTemplate& templ, int32_t frame, int32_t field, uint32_t passes, bool stencil);
    void TraverseRenderUnits(C3DTemplate& templ, C3DTextMgr& manager, int32_t frame, int32_t field, uint32_t passes,
                             bool stencil);
    static void BeginGlyphWalk(uint32_t passes, bool stencil);
    void DrawGlyphRing(GlyphWalk& walk, CNode& node, CCharacterPrimitive& glyph);
    // The edge buffers of a template in vertex-buffer mode (EdgeBorderBuffers.cpp).
    void RebuildEdgeBuffers(C3DTemplate& templ);
    // The glyphs the buffers are built from: the template's glyph nodes, or
    // on air its text manager's units' characters (with their unit serials).
    static std::vector<orvia::edge::EdgeGlyph> TemplateGlyphs(C3DTemplate& templ);
    static std::vector<orvia::edge::EdgeGlyph> UnitGlyphs(C3DTextMgr& manager, std::vector<uint64_t>* serials);
    bool UnitsChanged(C3DTemplate& templ) const;
    void BuildEdgeBuffers(C3DTemplate& templ, const std::vector<orvia::edge::EdgeGlyph>& glyphs);
    bool UploadEdgeBuffers(const std::vector<float>& strips, const std::vector<float>& triangles);
    void DrawEdgeBuffers(C3DTemplate& templ, uint32_t passes, bool stencil);
    void RunSoftEntry(const char* marker);
    bool IsQualityTemplate(const CPrimitive* primitive) const;

    friend struct orvia::edge::EdgeBorderGpu;

    CPrimitive* m_owner = nullptr;  // not owned
    CPrimitive* m_target = nullptr; // not owned
    int32_t m_startFrame = 0;
    int32_t m_firstAttribute = -1;
    bool m_enabled = true;
    int32_t m_serial = 0;

    int32_t m_steps = 1;
    uint32_t m_textureFlags = 0;
    std::array<float, 3> m_offset{0.0f, 0.0f, 0.0f};
    std::array<float, 3> m_scale{1.0f, 1.0f, 1.0f};
    std::array<float, 4> m_red{0, 0, 0, 0};
    std::array<float, 4> m_green{0, 0, 0, 0};
    std::array<float, 4> m_blue{0, 0, 0, 0};
    std::array<float, 4> m_alpha{1, 1, 1, 1};
    float m_strength = 1.0f;
    uint32_t m_imageTexture = 0;
    bool m_imageEnabled = false;
    QString m_imageName;
    bool m_fixObtuseAngle = false;
    float m_threshold = 1.0f;
    float m_softness = 5.0f;
    int32_t m_taps = 5;
    bool m_blendParentAlpha = true;
    uint16_t m_options = kApplyTexture;
    int32_t m_textureWidth = 384;
    int32_t m_textureHeight = 384;
    int32_t m_sizeIndex = orvia::edge::kDefaultSizeIndex;
    bool m_initializePending = false;

    std::map<int32_t, orvia::edge::EdgeParamRecord> m_legacy;
    std::unique_ptr<orvia::edge::EdgeBorderGpu> m_gpu;

    static std::atomic<int32_t> s_live;
};
