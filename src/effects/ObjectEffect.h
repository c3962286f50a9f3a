#pragma once

// CObjectEffect: the base of every object effect attached to a primitive
// (glow, colour shift, refraction, metallic paint, toon, the text window's
// edge glow, ...). It implements the primitive's port IObjectEffect and the
// record part the primitive stores it through.
//
// An effect lives in the effect list of one primitive (its owner), which
// owns it. While the owner or a primitive drawn on its behalf draws, that
// primitive is the effect's target. The effect owns a contiguous block of
// animatable attribute ids from 20000 up, [first, first + count), whose key
// tracks live in the owner node's transformations like any other
// attribute's; the list keeps the blocks dense as effects come and go.
//
// The slots keep the order of the effect interface, destructor first.
// Hooks without a known caller (SetDrawState, Reserved10, Reserved18) stay
// and do nothing.
//
// Threads: effects are added, removed and set up on the user-interface
// thread; the hooks run on whichever thread draws the scene. The live-effect
// counter is process-wide and atomic.

#include "scene/ports/ObjectEffectHooks.h"
#include "platform/egl/GLHeaders.h"
#include "scene/primitive/RecordPart.h"

#include <QString>

#include <atomic>
#include <cstdint>

class CArchive;
class CGLSLProgram;
class CNode;

namespace orvia::effects {

// The kind numbers the message file stores.
enum EffectKind : int32_t
{
    kNoEffect = 0,
    kGlow = 1,
    kParticleSystem = 2,
    kEdgeRays = 3,
    kSketch = 4,
    kShadowCaster = 5,
    kMetallicPaint = 6,
    kToon = 7,
    kRefraction = 8,
    kColorShift = 9,
    kTextWindowGlow = 10,
    kEdgeBorder3D = 11,
    kSoftMask = 12,
    kLastKind = 12,
};

// Render-pass words.
inline constexpr uint32_t kPassDefault = 0x1;
inline constexpr uint32_t kPassPostScene = 0x20;
inline constexpr uint32_t kPassSoftMask = 0x10;

} // namespace orvia::effects

class CObjectEffect : public orvia::IObjectEffect, public orvia::IRecordPart
{
public:
    explicit CObjectEffect(CPrimitive* owner);
    /*  1 */ ~CObjectEffect() override;
    CObjectEffect(const CObjectEffect&) = delete;
    CObjectEffect& operator=(const CObjectEffect&) = delete;

    /*  2 */ bool Initialize() override { return false; }
    /*  3 */ void ReleaseResources() override {}
    /*  4 */ void PreRenderScene() override {}
    /*  5 */ void PreRender(int32_t frame, int32_t field) override { (void)frame; (void)field; }
    /*  6 */ virtual void SetDrawState(int32_t state) { (void)state; }
    /*  7 */ void PostRender(int32_t frame, int32_t field) override { (void)frame; (void)field; }
    /*  8 */ void PostRenderScene() override {}
    /*  9 */ bool AppliesPerChild() const override { return true; }
    /* 10 */ void DrawEffect() override {}
    /* 11 */ virtual void Reserved10() {}
    /* 12 */ void DeleteAttributeKeys() override { UpdateAttributeKeys(true); }
    // Without bDelete every key but the first of each track of the block is
    // erased, so each parameter keeps a constant value; with it the tracks go.
    /* 13 */ virtual void UpdateAttributeKeys(bool bDelete);
    // Moves the block (and its keys) down by the removed effect's count when
    // that one lay below it.
    /* 14 */ void OnEffectRemoved(orvia::IObjectEffect* removed) override;
    // Assigns the block when it has none, then OnAttributesAssigned.
    /* 15 */ void OnAttached() override;
    /* 16 */ void Serialize(CArchive& ar) override { (void)ar; }
    /* 17 */ void Reset() override {}
    /* 18 */ void CollectTextures(std::vector<QString>& files) const override { (void)files; }
    /* 19 */ virtual void Reserved18() {}
    /* 20 */ virtual void OnAttributesAssigned() {}
    /* 21 */ virtual int32_t GetType() const { return m_nType; }
    /* 22 */ virtual int32_t GetEndAttribute() const { return m_nFirstAttribute + m_nAttributeCount; }
    /* 23 */ int32_t SetParam(const char* name, const orvia::Variant& value) override;
    /* 24 */ int32_t GetParam(const char* name, orvia::Variant* value) const override;
    /* 25 */ void OnKeyFramesChanged(int32_t prune) override = 0;
    /* 26 */ int32_t GetNextKeyFrame() const override { return -1; }
    /* 27 */ int32_t GetPrevKeyFrame() const override { return -1; }
    /* 28 */ bool OwnsAttribute(int32_t id) const override;
    /* 29 */ bool GetAttributeName(int32_t id, QString& name) const override;
    /* 30 */ bool SupportsAttribute(int32_t id) const override { (void)id; return false; }
    /* 31 */ bool GetAttributeDefault(int32_t id, double* value) const override;

    // The port's names of the slots above.
    int32_t GetKind() const override { return GetType(); }
    QString GetName() const override { return m_strName; }
    int32_t GetAttributeBlockEnd() const override { return GetEndAttribute(); }
    void Notify() override { OnKeyFramesChanged(0); }
    bool DrawsObject() const override { return m_bDrawObject; }
    void SetTarget(CPrimitive* target) override { m_pTarget = target; }
    bool IsPostScenePass() const override { return (m_dwPassFlags & orvia::effects::kPassPostScene) != 0; }

    // The 1-based position in the owner's list; -1 without an owner or
    // outside its list.
    int32_t GetIndex() const;
    CPrimitive* GetOwner() const { return m_pOwner; }
    CPrimitive* GetTarget() const { return m_pTarget; }
    CNode* GetOwnerNode() const;
    int32_t GetFirstAttribute() const { return m_nFirstAttribute; }
    int32_t GetAttributeCount() const { return m_nAttributeCount; }
    int32_t GetStartFrame() const { return m_nStartFrame; }
    uint32_t GetPassFlags() const { return m_dwPassFlags; }
    bool IsEnabled() const { return m_bEnabled; }
    int32_t GetSerial() const { return m_nSerial; }

    // The process-wide number of effects alive now.
    static int32_t LiveCount() { return s_liveEffects.load(std::memory_order_acquire); }

protected:
    // After a load: Initialize now when a GL context is current on this
    // thread, else at the first draw (EnsureInitialized), once.
    void InitializeAfterLoad();
    // From a draw hook: runs the Initialize a load left for later.
    void EnsureInitialized();
    // The owner draws with `program`, the kind's shared program this
    // effect holds a count of (its shader-program reference); the
    // destructor clears the reference while it is still this one.
    void HoldShaderProgram(CGLSLProgram* program);

    QString m_strName = QStringLiteral("None");
    bool m_bDrawObject = true;
    int32_t m_nStartFrame = 0;
    int32_t m_nType = orvia::effects::kNoEffect;
    CPrimitive* m_pOwner = nullptr;  // not owned
    CPrimitive* m_pTarget = nullptr; // not owned
    uint32_t m_dwPassFlags = orvia::effects::kPassDefault;
    int32_t m_nFirstAttribute = -1;
    int32_t m_nAttributeCount = 0;
    bool m_bEnabled = true;
    int32_t m_nSerial = 0;

private:
    // Moves the keys of the block from `oldFirst` down by `distance` ids in
    // every transformation of the owner's node.
    void MoveAttributeKeys(int32_t oldFirst, int32_t distance);

    static std::atomic<int32_t> s_liveEffects;
    bool m_initializePending = false;
    CPrimitive* m_programHolder = nullptr; // not owned: the owner given the program
    CGLSLProgram* m_heldProgram = nullptr;  // not owned: the kind's share holds it
};
