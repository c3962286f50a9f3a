#pragma once

// NextTemplateProxy: the element proxy of the template that follows one in
// its scene, the one the operator steps to: the scene's templates in its
// own order (every text window's fields by number, each 3D template as
// one), after the one given, the first after the last; while Shift is held
// (document/ports/InputState.h) the one before it, the last before the
// first. The template stepped to becomes the active one (a field gets the
// caret in its window, a 3D template is selected). Null when the scene
// holds no other template.

#include <cstdint>

class CPrimitive;
class CSceneGraph;

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

// `owner` is the text window (with the field's region number, 1 the first)
// or the 3D template (region 0) that the step starts from.
CDispatchObject* NextTemplateProxy(CSceneGraph& scene, const CPrimitive* owner, int32_t region);

} // namespace orvia::automation
