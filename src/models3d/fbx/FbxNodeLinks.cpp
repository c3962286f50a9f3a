#include "models3d/fbx/FbxNodeLinks.h"

#include "models3d/fbx/FBXParser.h"
#include "models3d/fbx/FbxNodeBinding.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

namespace orvia::fbx {

namespace {

std::shared_ptr<FbxScene> BoundScene(const CNode* node)
{
    const CTransformation* active = node ? node->GetActiveTransformation() : nullptr;
    const auto binding = active ? std::dynamic_pointer_cast<FbxNodeBinding>(active->GetImportedAnimation()) : nullptr;
    return binding ? binding->GetScene() : nullptr;
}

} // namespace

void FbxNodeLinks::NodeLinked(CNode* parent, CNode* child)
{
    FbxNode* parentNode = CFBXParser::EnsureExternalNode(parent);
    FbxNode* childNode = CFBXParser::EnsureExternalNode(child);
    if (parentNode && childNode && BoundScene(parent) == BoundScene(child)) {
        parentNode->AdoptChild(childNode);
    }
}

} // namespace orvia::fbx
