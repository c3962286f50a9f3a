#pragma once

// The canvas view's half of "Animate Elements": a text window's element
// nodes move into or out of the window's animated group
// (text/window/AnimatedElementGroup.h).
//
// Animate: the nodes join the window's scene; the group is the window's,
// else the parent of the first node. A group missing from the scene is
// looked up by its name "<window node's name>.Animated" (also by that
// name's first 20 characters, as older messages shortened group names); a
// group node found so receives the nodes; otherwise the document makes a
// new group of that name holding them, over the window node's frames (0 to
// the scene's length without a node), placed directly behind the window
// node. The window keeps the group.
// Not animate: the nodes leave the scene, and the group goes too once it
// has no children left.

class CNode;
class CNodeList;
class CSceneGraph;
class CTimelineDoc;
class CWindow2D;

namespace orvia::views {

// `group` is the window's group as it was before its effect nodes were
// collected (a collection that switches the effects off forgets it).
void SetElementsAnimated(CTimelineDoc* document, CWindow2D& window, CSceneGraph& scene, CNodeList& nodes,
                         bool animate, CNode* group);

} // namespace orvia::views
