#include "mainframe/RemoteFieldWalk.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia {

namespace {

// Edit level from which restricted editing keeps a window out of the fields.
constexpr int32_t kRestrictedEditLevel = 3;

bool Is3DTemplate(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    return primitive && primitive->GetTypeId() == ptype::Template3D;
}

} // namespace

bool CRemoteFieldWalk::IsTextWindowField(const CPrimitive& primitive)
{
    if (primitive.GetRenderPassMask() != ptype::kMaskTextWindow || primitive.GetTypeId() == ptype::ClockTimer)
        return false;
    const auto* window = dynamic_cast<const ITextWindowSceneRole*>(&primitive);
    const int32_t kind = window ? window->GetWindowKind() : ITextWindowSceneRole::kText;
    if (kind == ITextWindowSceneRole::kClock || kind == ITextWindowSceneRole::kTimerUp ||
        kind == ITextWindowSceneRole::kTimerDown || kind == ITextWindowSceneRole::kSpline)
        return false;
    const CNode* node = primitive.GetOwnerNode();
    return !CNode::IsRestrictedEditing() || !node || node->GetEditLevel() < kRestrictedEditLevel;
}

bool CRemoteFieldWalk::IsField(const CPrimitive& primitive)
{
    switch (primitive.GetTypeId()) {
    case ptype::Image2D:
    case ptype::Template3D:
    case ptype::Media:
    case ptype::WavefrontObject:
    case ptype::StudioObject:
    case ptype::PictureObject:
    case ptype::PluginObject:
        return true;
    default:
        return IsTextWindowField(primitive);
    }
}

void CRemoteFieldWalk::AddNode(const CNode& node, std::vector<CPrimitive*>& fields)
{
    CPrimitive* primitive = node.GetPrimitive();
    if (primitive && IsField(*primitive))
        fields.push_back(primitive);
}

void CRemoteFieldWalk::CollectTree(const CNode& node, bool skip3DTemplates, std::vector<CPrimitive*>& fields)
{
    if (skip3DTemplates && Is3DTemplate(node))
        return;
    AddNode(node, fields);
    for (const CNode* child = node.GetNextChild(nullptr); child; child = node.GetNextChild(child))
        CollectTree(*child, skip3DTemplates, fields);
}

std::vector<CPrimitive*> CRemoteFieldWalk::Collect(const CSceneGraph& scene, int32_t order)
{
    std::vector<CPrimitive*> fields;
    for (const CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (order == kNodeOrder)
            AddNode(*node, fields);
        else if (!node->GetParent())
            CollectTree(*node, order == kTreeWithout3DTemplates, fields);
    }
    return fields;
}

} // namespace orvia
