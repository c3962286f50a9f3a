#pragma once

// C2DObjectEffect: a 2D image effect as the primitive that owns the effect's
// texture (its texture owner) holds it. The image-effect classes of the
// effects subsystem derive from it. The primitive does not own the effect:
// it attaches and detaches it (CPrimitive::SetAttachedImageEffect) and asks
// it to prepare itself again when the primitive rebuilds (Reset). The slot
// numbers of the effect's interface stand before the operations.

class CPrimitive;

class C2DObjectEffect
{
public:
    /*  1 */ virtual ~C2DObjectEffect() = default;

    // The primitive whose texture the effect works on (null: none).
    /* 25 */ virtual void SetOwner(CPrimitive* owner) = 0;
    /* 26 */ virtual CPrimitive* GetOwner() const = 0;
    // The primitive lets go of the effect: it no longer draws through it.
    /* 27 */ virtual void Detach() = 0;
    // The effect may be deleted by the primitive that holds it (no other
    // user keeps it).
    /* 29 */ virtual bool CanDispose() const = 0;
    // Releases the GL resources the effect prepared and marks it to be
    // prepared again at its next use.
    /* 36 */ virtual void Reset() = 0;
};
