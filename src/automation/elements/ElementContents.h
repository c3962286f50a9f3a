#pragma once

// ContentsOf: the text a CopyContents source names: another template
// element (a text window's field, a 3D template), or a node of the scene by
// its name (text) or its id (a 16- or 32-bit integer) whose element is a 3D
// template or a text window (its first field). False for anything else.

#include "platform/dispatch/Variant.h"

#include <QString>

class CSceneGraph;

namespace orvia::automation {

bool ContentsOf(const Variant& source, CSceneGraph& scene, QString* text);

} // namespace orvia::automation
