#pragma once

// The geometry tools of the surface page over a 3D model: triangle strips,
// the smoothing angle, a model split into one object per group and parts
// joined back into one 3D Studio object.

#include <memory>
#include <vector>

class C3DObjectPrimitive;

namespace orvia {

struct MeshGroup;

// The object's buffer draws triangle strips from now on; false (nothing
// changed) when the object has no vertex buffer.
bool StripifyModel(C3DObjectPrimitive& object);

// A new smoothing angle; the normals are smoothed again only when it
// differs. True when it changed.
bool ChangeSmoothingAngle(C3DObjectPrimitive& object, float degrees);

// Whether Deconstruct can make parts of an object of this type (Wavefront
// and 3D Studio models).
bool CanSplitModelType(int32_t type);

// A new object of the object's type over the group alone, with the object's
// smoothing angle; null when the type cannot be split or the group has no
// valid triangle.
std::unique_ptr<C3DObjectPrimitive> MakeGroupPart(const C3DObjectPrimitive& object, const MeshGroup& group);

// A 3D Studio object whose model joins the parts' models; null when no part
// has a model.
std::unique_ptr<C3DObjectPrimitive> JoinParts(const std::vector<const C3DObjectPrimitive*>& parts);

} // namespace orvia
