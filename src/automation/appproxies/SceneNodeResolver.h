#pragma once

// The node of a scene that a script's value names, as the proxies that take
// a reference node read it: a 16- or 32-bit integer of 0 or more is the
// 0-based position in the scene's node order (null past the end), a text the
// scene's node of that name; every other value (a negative or real number,
// an object) names nothing. References are followed.

class CNode;
class CSceneGraph;

namespace orvia {
class Variant;
}

namespace orvia::automation {

// Null without a scene or for a value that names no node.
CNode* ResolveSceneNode(const CSceneGraph* scene, const Variant& which);

} // namespace orvia::automation
