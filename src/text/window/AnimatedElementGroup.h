#pragma once

// The animated group of a text window: while its advanced text effects give
// its characters nodes of their own, those nodes hang below one group node
// of the scene, "<window node's name>.Animated", which the canvas view makes
// (views/AnimatedElementGroup.h) and the window keeps
// (CWindow2D::GetLinkedNode). Characters made later (a template's new
// text) join the same group.

class CNodeList;
class CSceneGraph;
class CWindow2D;

namespace orvia::text {

// The listed nodes that are in `scene` become children of the window's
// animated group, when the window has one in that scene.
void JoinAnimatedGroup(CWindow2D& window, CSceneGraph& scene, const CNodeList& nodes);

} // namespace orvia::text
