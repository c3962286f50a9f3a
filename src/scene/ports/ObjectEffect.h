#pragma once

// IObjectEffect: an object effect (glow, particles, edge rays, ...) attached
// to a primitive, as the primitive base uses it. The effects subsystem's
// effect classes implement it. A primitive owns its effects and deletes them
// with itself.
//
// Each effect animates a block of attribute ids of its own, [first, end),
// from 20000 up (scene/animation/AttributeIds.h).
//
// Implemented by: the effects subsystem, not built yet

#include <QString>

#include <cstdint>
#include <memory>

class CPrimitive;

namespace orvia {

class IObjectEffect
{
public:
    virtual ~IObjectEffect() = default;

    // The effect's kind number (kind 2 is driven by time).
    virtual int32_t GetKind() const = 0;
    // The effect's name, as logs and the effects list show it.
    virtual QString GetName() const = 0;
    // Something of the owning primitive changed.
    virtual void Notify() = 0;
    // Back to the state before its first frame.
    virtual void Reset() = 0;
    // One past the last attribute id of the effect's block.
    virtual int32_t GetAttributeBlockEnd() const = 0;
    virtual bool OwnsAttribute(int32_t id) const = 0;
    // Name and default of an attribute of its block; false when it has none.
    virtual bool GetAttributeName(int32_t id, QString& name) const = 0;
    virtual bool GetAttributeDefault(int32_t id, double* value) const = 0;

    // The passes around the owner's drawing. A primitive that draws for
    // another node's effects (a 3D template drawing its characters) makes
    // itself the effect's owner for the call and gives it back afterwards.
    // An effect that leaves the picture to the object answers true (the
    // owner's draw-object flag is ANDed with it for each draw).
    virtual bool DrawsObject() const { return true; }
    virtual void SetOwner(CPrimitive* owner) { (void)owner; }
    // Before a frame (once per frame), before and after the owner draws,
    // and applied to another node's drawing.
    virtual void PrepareFrame() {}
    virtual void PreRender(int32_t frame, int32_t field) { (void)frame; (void)field; }
    virtual void PostRender(int32_t frame, int32_t field) { (void)frame; (void)field; }
    virtual void ApplyToNode() {}
    // Made ready after creation; an effect that fails is not attached.
    virtual bool Initialize() { return true; }
    // The effect has joined its primitive's effect list.
    virtual void OnAttached() {}
};

// Makes object effects by kind (a service: Service<IObjectEffectFactory>(),
// installed by the effects subsystem).
class IObjectEffectFactory
{
public:
    virtual ~IObjectEffectFactory() = default;
    // A new effect of `kind`; null for a kind the factory does not make.
    virtual std::unique_ptr<IObjectEffect> Create(int32_t kind) = 0;
};

} // namespace orvia
