#pragma once

// The change announcements of the application proxies, both only on the
// user-interface thread (elsewhere they do nothing):
// NotifyNodeChanged tells the views of a node's document that the node
// changed (the hint argument << 16 | code), only while the node's scene is
// that document's current scene; NotifyCanvasView redraws the active
// canvas view (flag bit 0 invalidates it, flags above 1 post its refresh
// message with the flags).
//
// SceneEditingDocument is the document a scene's notices and editing go to:
// the scene's own, else the canvas document published as the scenes'
// document service while it edits this scene (the program's canvas scene is
// made without a document pointer); null otherwise.

#include <cstdint>

class CNode;
class CPrimitive;
class CSceneGraph;

namespace orvia {
class ISceneDocument;
}

namespace orvia::automation {

ISceneDocument* SceneEditingDocument(const CSceneGraph& scene);

// The hot-spot change announced to the canvas view.
inline constexpr uint32_t kHotSpotViewFlags = 16;

void NotifyNodeChanged(CNode* node, uint32_t code, uint32_t argument);
void NotifyCanvasView(CPrimitive* object, uint32_t flags);

} // namespace orvia::automation
