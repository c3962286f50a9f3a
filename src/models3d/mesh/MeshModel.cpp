#include "models3d/mesh/MeshModel.h"

#include <QUuid>

#include <algorithm>

namespace orvia {

void MaterialLayer::Init(bool clearParent)
{
    C3DObjectPrimitive* keptOwner = owner;
    const int32_t keptGroup = groupIndex;
    std::string keptName = std::move(name);
    static_cast<MaterialLayerFields&>(*this) = MaterialLayerFields{};
    owner = keptOwner;
    groupIndex = keptGroup;
    name = std::move(keptName);
    identity = QUuid::createUuid().toString(QUuid::WithBraces);
    next.reset();
    objectFrameBuffer.reset();
    if (clearParent)
        parent = nullptr;
}

MaterialLayer* MeshModel::GroupMaterial(const MeshGroup& group) const
{
    return group.material < materials.size() ? materials[group.material].get() : nullptr;
}

MeshGroup* MeshModel::FindGroup(const std::string& name) const
{
    for (const auto& group : groups) {
        if (group->name == name)
            return group.get();
    }
    return nullptr;
}

int32_t MeshModel::FindGroupIndex(const std::string& name) const
{
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i]->name == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

MeshGroup* MeshModel::AddGroup(const std::string& name)
{
    if (MeshGroup* existing = FindGroup(name))
        return existing;
    auto group = std::make_unique<MeshGroup>();
    group->name = name;
    group->material = groups.empty() ? 0 : static_cast<uint32_t>(groups.size() - 1);
    MeshGroup* made = group.get();
    groups.insert(groups.begin(), std::move(group));
    return made;
}

void MeshModel::RemoveGroup(const MeshGroup* group)
{
    auto found = std::find_if(groups.begin(), groups.end(), [group](const auto& g) { return g.get() == group; });
    if (found != groups.end())
        groups.erase(found);
}

int32_t MeshModel::FindMaterial(const std::string& name) const
{
    for (size_t i = 0; i < materials.size(); ++i) {
        if (materials[i]->name == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void MeshModel::SetupMaterials(uint32_t count)
{
    materials.clear();
    materials.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto material = std::make_unique<MaterialLayer>();
        material->groupIndex = static_cast<int32_t>(i);
        material->owner = owner;
        material->Init(true);
        materials.push_back(std::move(material));
    }
    texturedLayerCounts.assign(count, 0);
}

void MeshModel::SetOwner(C3DObjectPrimitive* primitive)
{
    owner = primitive;
    for (const auto& material : materials) {
        for (MaterialLayer* layer = material.get(); layer; layer = layer->next.get())
            layer->owner = primitive;
    }
}

void MeshModel::AssignLayerGroups()
{
    for (size_t g = 0; g < groups.size(); ++g) {
        MaterialLayer* material = GroupMaterial(*groups[g]);
        for (MaterialLayer* layer = material; layer; layer = layer->next.get())
            layer->groupIndex = static_cast<int32_t>(g);
    }
}

MaterialLayer* GetMaterialLayer(MaterialLayer* material, int32_t n)
{
    MaterialLayer* layer = material;
    for (int32_t i = 0; layer && i < n; ++i)
        layer = layer->next.get();
    return layer;
}

void CopyLayerSettings(MaterialLayer& target, const MaterialLayerFields& source)
{
    const QString identity = target.identity;
    static_cast<MaterialLayerFields&>(target) = source;
    target.identity = identity.isEmpty() ? QUuid::createUuid().toString(QUuid::WithBraces) : identity;
    target.glTexture = 0;
    target.pooled = false;
    target.targetTexture = false;
    target.movieOpen = false;
    target.movieHeld = false;
    target.textureInfo = 0;
}

std::unique_ptr<MaterialLayer> CopyMaterialChain(const MaterialLayer& layer)
{
    auto head = std::make_unique<MaterialLayer>();
    head->identity = QUuid::createUuid().toString(QUuid::WithBraces);
    CopyLayerSettings(*head, layer);
    MaterialLayer* last = head.get();
    for (const MaterialLayer* from = layer.next.get(); from; from = from->next.get()) {
        last->next = std::make_unique<MaterialLayer>();
        last->next->identity = QUuid::createUuid().toString(QUuid::WithBraces);
        CopyLayerSettings(*last->next, *from);
        last->next->parent = last;
        last = last->next.get();
    }
    return head;
}

std::string TrimSpaces(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace orvia
