#pragma once

// ContentsOf: the text a template's CopyContents source names, found as the
// scene's template fields answer:
// - a template element object: a text window's field, or a 3D template
//   when the copy may take one (`takesTemplates`);
// - a 16- or 32-bit integer: the field of that template number;
// - a text: the field of that name;
// - any other value (none included): the field being edited in the scene.
// A source that is the copy's own target (`target`: its field, or its 3D
// template) names nothing. The text is the source's whole text; false when
// nothing is named.

#include "platform/dispatch/Variant.h"

#include <QString>

class CSceneGraph;

namespace orvia::automation {

bool ContentsOf(const Variant& source, CSceneGraph* scene, const void* target, bool takesTemplates, QString* text);

} // namespace orvia::automation
