#pragma once

// IEdgeBorderRole: the 3D edge and border effect (object-effect kind 11) as
// a 3D template reads it for the cache of its dominant hard edge: the steps
// of its soft edge (0: a hard edge, drawn from the glyphs' edge rings), the
// edge size, the threshold of its mitred corners and whether obtuse corners
// are fixed. The effect's class implements it beside IObjectEffect; a kind-11
// effect without it counts as a soft edge.
//
// The template also calls RenderStage around the drawing of its glyphs
// (stage 0 just before, 1 just after), where a hard edge draws.
//
// Implemented by: C3DEdgeBorder (src/templates3d/edge/)

#include <cstdint>

namespace orvia {

class IEdgeBorderRole
{
public:
    static constexpr int32_t kEffectKind = 11;

    virtual ~IEdgeBorderRole() = default;
    virtual int32_t GetSteps() const = 0;
    virtual float GetEdgeSize() const = 0;
    virtual float GetThreshold() const = 0;
    virtual bool GetFixObtuseAngle() const = 0;
    virtual void RenderStage(int32_t stage) { (void)stage; }
};

} // namespace orvia
