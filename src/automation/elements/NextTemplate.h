#pragma once

// NextTemplateProxy: the element proxy of the template that follows one in
// its scene: the scene's templates in its own order (every text window's
// fields by number, each 3D template as one), after the one given, the
// first after the last. Null when the scene holds no other template.

#include <cstdint>

class CPrimitive;
class CSceneGraph;

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

// `owner` is the text window (with the field's region number, 1 the first)
// or the 3D template (region 0) that the search starts after.
CDispatchObject* NextTemplateProxy(CSceneGraph& scene, const CPrimitive* owner, int32_t region);

} // namespace orvia::automation
