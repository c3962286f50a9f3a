#pragma once

// IObjectEffect: an object effect (glow, particles, edge rays, ...) attached
// to a primitive, as the primitive base uses it. The effects subsystem's
// effect classes implement it (src/effects/, CObjectEffect). A primitive
// owns its effects and deletes them with itself.
//
// Each effect animates a block of attribute ids of its own, [first, end),
// from 20000 up (scene/animation/AttributeIds.h).
//
// The hooks run in this order for every frame and field: the scene's pass
// before its nodes draw (PreRenderScene), each primitive's PreRender and
// PostRender around its own drawing, and the scene's pass after its nodes
// (PostRenderScene), all on the thread that draws the scene with its GL
// context current.

#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CPrimitive;

namespace orvia {

class IObjectEffect
{
public:
    // Results of SetParam and GetParam (Win32 error numbers).
    static constexpr int32_t kParamDone = 0;
    static constexpr int32_t kParamInvalid = 87;
    static constexpr int32_t kParamBadType = 1804;

    virtual ~IObjectEffect() = default;

    // The effect's kind number (kind 2 is driven by time).
    virtual int32_t GetKind() const = 0;
    // The effect's name, as logs and the effects list show it.
    virtual QString GetName() const = 0;
    // The owner node's transformation was resized: the effect's own key
    // frames follow the timeline's keys.
    virtual void Notify() = 0;
    // Back to the state before its first frame.
    virtual void Reset() = 0;
    // One past the last attribute id of the effect's block.
    virtual int32_t GetAttributeBlockEnd() const = 0;
    virtual bool OwnsAttribute(int32_t id) const = 0;
    // Name and default of an attribute of its block; false when it has none.
    virtual bool GetAttributeName(int32_t id, QString& name) const = 0;
    virtual bool GetAttributeDefault(int32_t id, double* value) const = 0;

    // The passes around the target's drawing. A primitive that draws for
    // another node's effects (a 3D template drawing its characters) makes
    // itself the effect's target for the call and gives it back afterwards.
    // An effect that leaves the picture to the object answers true (the
    // target's draw-object flag is ANDed with it for each draw).
    virtual bool DrawsObject() const { return true; }
    virtual void SetTarget(CPrimitive* target) { (void)target; }
    // Before the scene's nodes draw, before and after the target draws,
    // and after the scene's nodes drew.
    virtual void PreRenderScene() {}
    virtual void PreRender(int32_t frame, int32_t field) { (void)frame; (void)field; }
    virtual void PostRender(int32_t frame, int32_t field) { (void)frame; (void)field; }
    virtual void PostRenderScene() {}
    // The effect's own drawing, for the kinds that draw in the scene's pass
    // after its nodes.
    virtual void DrawEffect() {}
    // On a 3D template: the pass after the nodes runs once per character
    // (true) or once for the template.
    virtual bool AppliesPerChild() const { return true; }
    // The effect draws in the pass after the scene's nodes.
    virtual bool IsPostScenePass() const { return false; }
    // Made ready after creation; an effect that fails is not attached.
    virtual bool Initialize() { return true; }
    // Frees what belongs to the calling thread's GL context.
    virtual void ReleaseResources() {}
    // The effect has joined its primitive's effect list.
    virtual void OnAttached() {}
    // Another effect of the same list was removed (it is still alive).
    virtual void OnEffectRemoved(IObjectEffect* removed) { (void)removed; }
    // The effect is being removed from its list: the key tracks of its
    // attribute block go from every transformation of the owner's node.
    virtual void DeleteAttributeKeys() {}
    // An "AoE" key that selects the effect was set (1), or the node's
    // transformation was resized (0).
    virtual void OnKeyFramesChanged(int32_t prune) { (void)prune; }
    // The effect's next and previous key frames around the owner's current
    // frame; -1 without.
    virtual int32_t GetNextKeyFrame() const { return -1; }
    virtual int32_t GetPrevKeyFrame() const { return -1; }
    // Adds the texture files the effect uses.
    virtual void CollectTextures(std::vector<QString>& files) const { (void)files; }
    // Whether an id of its block takes keys on this object.
    virtual bool SupportsAttribute(int32_t id) const { (void)id; return false; }
    // A named parameter (automation): kParamDone, kParamInvalid for a name
    // or value the effect does not take, kParamBadType for a value that does
    // not convert; a negative result means nothing changed.
    virtual int32_t SetParam(const char* name, const Variant& value) { (void)name; (void)value; return kParamDone; }
    virtual int32_t GetParam(const char* name, Variant* value) const { (void)name; (void)value; return kParamDone; }
};

// Makes object effects by kind (a service: Service<IObjectEffectFactory>(),
// installed by the application from the effects subsystem).
class IObjectEffectFactory
{
public:
    virtual ~IObjectEffectFactory() = default;
    // A new effect of `kind` owned by `owner`; null for a kind the factory
    // does not make.
    virtual std::unique_ptr<IObjectEffect> Create(int32_t kind, CPrimitive* owner) = 0;
};

} // namespace orvia
