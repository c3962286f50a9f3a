#pragma once

// CRemoteFieldWalk: the fields of a scene that remote field data fills, in
// the order the "VL ORDER" preference chooses:
//   1      every node of the scene in node order (the node map's id order);
//   2      the root nodes, each followed by its children (child-map order),
//          3D templates and everything below them left out;
//   other  the root nodes, each followed by its children.
// A field is an object that takes a value: a text window that shows
// templates (clocks, timers and spline windows do not; under restricted
// editing only windows below edit level 3), a 2D image, a 3D template, a
// media object, a 3D object (Wavefront, studio or picture object) or a
// plug-in object. Any other node is passed over.
//
// User-interface thread only (the scene is the canvas document's).

#include <cstdint>
#include <vector>

class CNode;
class CPrimitive;
class CSceneGraph;

namespace orvia {

class CRemoteFieldWalk
{
public:
    static constexpr int32_t kNodeOrder = 1;
    static constexpr int32_t kTreeWithout3DTemplates = 2;

    // The scene's fields in the order `order` chooses.
    static std::vector<CPrimitive*> Collect(const CSceneGraph& scene, int32_t order);
    // Whether the primitive is a field (see above).
    static bool IsField(const CPrimitive& primitive);
    static bool IsTextWindowField(const CPrimitive& primitive);

private:
    static void CollectTree(const CNode& node, bool skip3DTemplates, std::vector<CPrimitive*>& fields);
    static void AddNode(const CNode& node, std::vector<CPrimitive*>& fields);
};

} // namespace orvia
