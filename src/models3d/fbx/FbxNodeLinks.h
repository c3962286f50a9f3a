#pragma once

// FbxNodeLinks: the FBX tree following the scene's parent links
// (orvia::IImportedNodeLinks): a node that joins a parent while either is
// bound gets an FBX node of its own when it has none (carrying its keys),
// and the child's FBX node goes under the parent's when both belong to the
// same FBX scene.

#include "scene/ports/ImportedNodeLinks.h"

namespace orvia::fbx {

class FbxNodeLinks : public orvia::IImportedNodeLinks
{
public:
    void NodeLinked(CNode* parent, CNode* child) override;
};

} // namespace orvia::fbx
