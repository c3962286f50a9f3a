#include "models3d/mesh/ModelMerge.h"

#include "models3d/mesh/MeshModel.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr uint32_t kNoMaterial = 0xFFFFFFFFu;

// Appends `count` elements of `width` floats of `from` (from its entry
// `base`) to `to`, which holds `toCount` elements from the same base.
void AppendElements(std::vector<float>& to, uint32_t toCount, const std::vector<float>& from, uint32_t count,
                    size_t width, uint32_t base)
{
    const size_t keep = (size_t{base} + toCount) * width;
    to.resize(std::max(keep, to.size()), 0.0f);
    to.resize(keep);
    const size_t first = size_t{base} * width;
    const size_t wanted = size_t{count} * width;
    for (size_t i = 0; i < wanted; ++i)
        to.push_back(first + i < from.size() ? from[first + i] : 0.0f);
    // Models counted from 0 keep a spare element after the last.
    if (base == 0)
        to.resize(to.size() + width, 0.0f);
}

} // namespace

void MergeModel(MeshModel& into, const MeshModel& second, bool oneBased)
{
    if (second.vertexCount == 0 || second.triangles.empty())
        return;
    const uint32_t base = oneBased ? 1 : 0;
    into.indexBase = base;
    const uint32_t vertices = into.vertexCount;
    const uint32_t normals = into.normalCount;
    const uint32_t texCoords = into.texCoordCount;
    const uint32_t triangles = into.TriangleCount();

    AppendElements(into.vertices, vertices, second.vertices, second.vertexCount, 3, base);
    into.vertexCount += second.vertexCount;
    if (second.normalCount) {
        AppendElements(into.normals, normals, second.normals, second.normalCount, 3, base);
        into.normalCount += second.normalCount;
    }
    if (second.texCoordCount) {
        AppendElements(into.texCoords, texCoords, second.texCoords, second.texCoordCount, 2, base);
        into.texCoordCount += second.texCoordCount;
    }

    for (MeshTriangle& triangle : into.triangles)
        triangle.facetNormal = 0;
    for (MeshTriangle triangle : second.triangles) {
        for (int c = 0; c < 3; ++c) {
            triangle.vertex[c] += vertices;
            triangle.normal[c] += normals;
            triangle.texCoord[c] += texCoords;
        }
        triangle.facetNormal = 0;
        into.triangles.push_back(triangle);
    }

    const std::string groupName = second.path.toStdString();
    for (const auto& group : second.groups) {
        auto merged = std::make_unique<MeshGroup>();
        merged->name = groupName;
        merged->primitiveMode = group->primitiveMode;
        merged->triangles.reserve(group->triangles.size());
        for (const uint32_t t : group->triangles)
            merged->triangles.push_back(t + triangles);
        const MaterialLayer* material = second.GroupMaterial(*group);
        // A group without material stays without one (drawn grey).
        merged->material = kNoMaterial;
        int32_t found = -1;
        if (material && !material->name.empty())
            found = into.FindMaterial(material->name);
        if (found >= 0) {
            merged->material = static_cast<uint32_t>(found);
        } else if (material) {
            std::unique_ptr<MaterialLayer> copy = CopyMaterialChain(*material);
            for (MaterialLayer* layer = copy.get(); layer; layer = layer->next.get())
                layer->owner = into.owner;
            merged->material = into.MaterialCount();
            into.materials.push_back(std::move(copy));
        }
        into.groups.insert(into.groups.begin(), std::move(merged));
    }

    if (!into.texturedLayerCounts.empty() && !second.texturedLayerCounts.empty()) {
        into.texturedLayerCounts.resize(into.MaterialCount(), 0);
        std::copy_n(second.texturedLayerCounts.begin(),
                    std::min(second.texturedLayerCounts.size(), into.texturedLayerCounts.size()),
                    into.texturedLayerCounts.begin());
    }
}

} // namespace orvia
