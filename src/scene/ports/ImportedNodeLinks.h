#pragma once

// IImportedNodeLinks: told when a node has joined a parent while the node
// or the parent is bound to an imported scene, so that the imported tree
// follows: each gets an imported node of its own when it has none, and the
// child's becomes a child of the parent's. A service; without one the
// imported tree stays as it was.
//
// Implemented by: the FBX scene layer (src/models3d/fbx/FbxNodeLinks.h),
// installed by the application.

class CNode;

namespace orvia {

class IImportedNodeLinks
{
public:
    virtual ~IImportedNodeLinks() = default;
    virtual void NodeLinked(CNode* parent, CNode* child) = 0;
};

} // namespace orvia
