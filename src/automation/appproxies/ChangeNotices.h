#pragma once

// The change announcements of the application proxies, both only on the
// user-interface thread (elsewhere they do nothing):
// NotifyNodeChanged tells the views of a node's document that the node
// changed (the hint argument << 16 | code), only while the node's scene is
// that document's current scene; NotifyCanvasView redraws the active
// canvas view (flag bit 0 invalidates it, flags above 1 post its refresh
// message with the flags).

#include <cstdint>

class CNode;
class CPrimitive;

namespace orvia::automation {

// The hot-spot change announced to the canvas view.
inline constexpr uint32_t kHotSpotViewFlags = 16;

void NotifyNodeChanged(CNode* node, uint32_t code, uint32_t argument);
void NotifyCanvasView(CPrimitive* object, uint32_t flags);

} // namespace orvia::automation
