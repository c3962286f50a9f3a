#include "models3d/mesh/ModelGeometry.h"

#include "models3d/mesh/MeshModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvia {

namespace {

constexpr float kDegreesToRadians = 0.0174532925f;
// Dot products this close to the crease threshold count as inside it (so
// perpendicular faces smooth together at exactly 90 degrees).
constexpr float kCreaseTolerance = 1.1920929e-7f;

struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

Vec3 Load(const std::vector<float>& array, uint32_t index)
{
    const size_t at = size_t{index} * 3;
    return Vec3{array[at], array[at + 1], array[at + 2]};
}

void Store(std::vector<float>& array, uint32_t index, const Vec3& v)
{
    const size_t at = size_t{index} * 3;
    array[at] = v.x;
    array[at + 1] = v.y;
    array[at + 2] = v.z;
}

Vec3 Normalised(const Vec3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0.0f || !std::isfinite(length))
        return Vec3{};
    return Vec3{v.x / length, v.y / length, v.z / length};
}

bool HasValidVertices(const MeshModel& model, const MeshTriangle& triangle)
{
    return model.IsVertexIndex(triangle.vertex[0]) && model.IsVertexIndex(triangle.vertex[1]) &&
           model.IsVertexIndex(triangle.vertex[2]) && size_t{model.EndIndex(model.vertexCount)} * 3 <= model.vertices.size();
}

struct Bounds
{
    float min[3] = {0.0f, 0.0f, 0.0f};
    float max[3] = {0.0f, 0.0f, 0.0f};
    bool any = false;
};

Bounds ModelBounds(const MeshModel& model)
{
    Bounds bounds;
    const uint64_t end = std::min<uint64_t>(model.EndIndex(model.vertexCount), model.vertices.size() / 3);
    for (uint64_t i = model.FirstIndex(); i < end; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const float value = model.vertices[i * 3 + axis];
            if (!bounds.any || value < bounds.min[axis])
                bounds.min[axis] = value;
            if (!bounds.any || value > bounds.max[axis])
                bounds.max[axis] = value;
        }
        bounds.any = true;
    }
    return bounds;
}

} // namespace

void ComputeFacetNormals(MeshModel& model)
{
    const uint32_t base = model.FirstIndex();
    model.facetNormalCount = model.TriangleCount();
    model.facetNormals.assign((size_t{model.facetNormalCount} + 1 + base) * 3, 0.0f);
    for (uint32_t i = 0; i < model.TriangleCount(); ++i) {
        MeshTriangle& triangle = model.triangles[i];
        triangle.facetNormal = base + i;
        if (!HasValidVertices(model, triangle))
            continue;
        const Vec3 p0 = Load(model.vertices, triangle.vertex[0]);
        const Vec3 p1 = Load(model.vertices, triangle.vertex[1]);
        const Vec3 p2 = Load(model.vertices, triangle.vertex[2]);
        const Vec3 a{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
        const Vec3 b{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
        const Vec3 cross{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        Store(model.facetNormals, base + i, Normalised(cross));
    }
}

void SmoothVertexNormals(MeshModel& model, float creaseAngleDegrees)
{
    const uint32_t base = model.FirstIndex();
    const float threshold = std::cos(creaseAngleDegrees * kDegreesToRadians);
    const uint32_t triangleCount = model.TriangleCount();
    for (MeshTriangle& triangle : model.triangles)
        std::fill(std::begin(triangle.normal), std::end(triangle.normal), 0u);
    const bool facetsReady = model.facetNormals.size() >= (size_t{base} + triangleCount) * 3;

    // Member lists, one run per vertex (offset by the base): each triangle
    // corner that uses the vertex.
    const uint32_t vertexCount = model.vertexCount;
    std::vector<uint32_t> start(size_t{vertexCount} + 1, 0);
    for (const MeshTriangle& triangle : model.triangles) {
        if (!HasValidVertices(model, triangle))
            continue;
        for (const uint32_t v : triangle.vertex)
            ++start[v - base + 1];
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
        start[v + 1] += start[v];
    std::vector<uint32_t> members(start[vertexCount]);
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const MeshTriangle& triangle = model.triangles[t];
        if (!HasValidVertices(model, triangle))
            continue;
        for (const uint32_t v : triangle.vertex)
            members[fill[v - base]++] = t;
    }

    // Whether the triangle's corner at v has its normal yet.
    std::vector<uint8_t> assigned(size_t{triangleCount} * 3, 0);
    auto cornerAt = [&](uint32_t t, uint32_t v) {
        for (int c = 0; c < 3; ++c) {
            if (model.triangles[t].vertex[c] == v)
                return c;
        }
        return 0;
    };
    auto isAssigned = [&](uint32_t t, uint32_t v) {
        for (int c = 0; c < 3; ++c) {
            if (model.triangles[t].vertex[c] == v && assigned[size_t{t} * 3 + c])
                return true;
        }
        return false;
    };
    auto facet = [&](uint32_t t) { return facetsReady ? Load(model.facetNormals, base + t) : Vec3{}; };

    std::vector<float> normals((size_t{base} + size_t{triangleCount} * 3) * 3, 0.0f);
    uint32_t nextNormal = base;
    std::vector<uint32_t> cluster;
    // The cluster a triangle last joined (a triangle listed twice at one
    // vertex joins once).
    std::vector<uint32_t> joined(triangleCount, std::numeric_limits<uint32_t>::max());
    for (uint32_t vi = 0; vi < vertexCount; ++vi) {
        const uint32_t v = vi + base;
        for (uint32_t m = start[vi]; m < start[vi + 1]; ++m) {
            const uint32_t seed = members[m];
            if (isAssigned(seed, v))
                continue;
            const Vec3 seedNormal = facet(seed);
            cluster.clear();
            Vec3 sum;
            for (uint32_t k = m; k < start[vi + 1]; ++k) {
                const uint32_t t = members[k];
                if (joined[t] == nextNormal || isAssigned(t, v))
                    continue;
                const Vec3 n = facet(t);
                const float dot = n.x * seedNormal.x + n.y * seedNormal.y + n.z * seedNormal.z;
                if (t == seed || dot > threshold || std::fabs(dot - threshold) <= kCreaseTolerance) {
                    cluster.push_back(t);
                    joined[t] = nextNormal;
                    sum.x += n.x;
                    sum.y += n.y;
                    sum.z += n.z;
                }
            }
            Store(normals, nextNormal, Normalised(sum));
            for (const uint32_t t : cluster) {
                const int c = cornerAt(t, v);
                model.triangles[t].normal[c] = nextNormal;
                assigned[size_t{t} * 3 + c] = 1;
            }
            ++nextNormal;
        }
    }
    model.normalCount = nextNormal - base;
    normals.resize((size_t{nextNormal} + (base == 0 ? 1 : 0)) * 3);
    model.normals = std::move(normals);
    for (uint32_t c = 0; c < base && c < nextNormal; ++c)
        Store(model.normals, c, Vec3{});
}

void ModelDimensions(const MeshModel& model, float dimensions[3])
{
    const Bounds bounds = ModelBounds(model);
    for (int axis = 0; axis < 3; ++axis)
        dimensions[axis] = std::fabs(bounds.max[axis]) + std::fabs(bounds.min[axis]);
}

float UnitizeModel(MeshModel& model)
{
    const Bounds bounds = ModelBounds(model);
    float dimensions[3];
    ModelDimensions(model, dimensions);
    const float largest = std::max({dimensions[0], dimensions[1], dimensions[2]});
    if (!bounds.any || largest == 0.0f || !std::isfinite(largest))
        return 1.0f;
    const float scale = 2.0f / largest;
    float centre[3];
    for (int axis = 0; axis < 3; ++axis)
        centre[axis] = (bounds.max[axis] + bounds.min[axis]) * 0.5f;
    const uint64_t end = std::min<uint64_t>(model.EndIndex(model.vertexCount), model.vertices.size() / 3);
    for (uint64_t i = model.FirstIndex(); i < end; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            float& value = model.vertices[i * 3 + axis];
            value = (value - centre[axis]) * scale;
        }
    }
    return scale;
}

void ReverseWinding(MeshModel& model)
{
    for (MeshTriangle& triangle : model.triangles) {
        std::swap(triangle.vertex[0], triangle.vertex[2]);
        if (model.HasNormals())
            std::swap(triangle.normal[0], triangle.normal[2]);
        if (model.HasTexCoords())
            std::swap(triangle.texCoord[0], triangle.texCoord[2]);
    }
    auto negate = [&](std::vector<float>& array, uint32_t count) {
        const uint64_t end = std::min<uint64_t>(model.EndIndex(count), array.size() / 3);
        for (uint64_t i = size_t{model.FirstIndex()} * 3; i < end * 3; ++i)
            array[i] = -array[i];
    };
    negate(model.facetNormals, model.facetNormalCount);
    negate(model.normals, model.normalCount);
}

void PlanarTextureCoords(MeshModel& model)
{
    float dimensions[3];
    ModelDimensions(model, dimensions);
    const float largest = std::fabs(std::max({dimensions[0], dimensions[1], dimensions[2]}));
    const float s = largest > 0.0f ? 2.0f / largest : 0.0f;
    model.texCoordCount = model.vertexCount;
    model.texCoords.assign((model.EndIndex(model.vertexCount) + 1) * 2, 0.0f);
    const uint64_t end = std::min<uint64_t>(model.EndIndex(model.vertexCount), model.vertices.size() / 3);
    for (uint64_t i = model.FirstIndex(); i < end; ++i) {
        model.texCoords[i * 2] = (model.vertices[i * 3] * s + 1.0f) * 0.5f;
        model.texCoords[i * 2 + 1] = (model.vertices[i * 3 + 2] * s + 1.0f) * 0.5f;
    }
    for (const auto& group : model.groups) {
        for (const uint32_t t : group->triangles) {
            if (t >= model.triangles.size())
                continue;
            MeshTriangle& triangle = model.triangles[t];
            std::copy(std::begin(triangle.vertex), std::end(triangle.vertex), triangle.texCoord);
        }
    }
}

std::unique_ptr<MeshModel> ExtractGroup(const MeshModel& model, const MeshGroup& group)
{
    std::vector<const MeshTriangle*> source;
    for (const uint32_t t : group.triangles) {
        if (t < model.triangles.size() && HasValidVertices(model, model.triangles[t]))
            source.push_back(&model.triangles[t]);
    }
    if (source.empty())
        return nullptr;
    auto part = std::make_unique<MeshModel>(model.path);
    part->materialLibrary = model.materialLibrary;
    part->indexBase = 0;
    const uint32_t corners = static_cast<uint32_t>(source.size() * 3);
    part->vertexCount = corners;
    part->vertices.assign((size_t{corners} + 1) * 3, 0.0f);
    if (model.HasNormals()) {
        part->normalCount = corners;
        part->normals.assign((size_t{corners} + 1) * 3, 0.0f);
    }
    if (model.HasTexCoords()) {
        part->texCoordCount = corners;
        part->texCoords.assign((size_t{corners} + 1) * 2, 0.0f);
    }
    MeshGroup* extracted = part->AddGroup(group.name);
    part->triangles.resize(source.size());
    for (uint32_t t = 0; t < source.size(); ++t) {
        extracted->triangles.push_back(t);
        for (int c = 0; c < 3; ++c) {
            const uint32_t k = t * 3 + static_cast<uint32_t>(c);
            Store(part->vertices, k, Load(model.vertices, source[t]->vertex[c]));
            if (model.HasNormals() && model.IsNormalIndex(source[t]->normal[c]))
                Store(part->normals, k, Load(model.normals, source[t]->normal[c]));
            if (model.HasTexCoords() && model.IsTexCoordIndex(source[t]->texCoord[c])) {
                part->texCoords[size_t{k} * 2] = model.texCoords[size_t{source[t]->texCoord[c]} * 2];
                part->texCoords[size_t{k} * 2 + 1] = model.texCoords[size_t{source[t]->texCoord[c]} * 2 + 1];
            }
            part->triangles[t].vertex[c] = k;
            part->triangles[t].normal[c] = k;
            part->triangles[t].texCoord[c] = k;
        }
    }
    part->SetupMaterials(1);
    if (const MaterialLayer* material = model.GroupMaterial(group)) {
        CopyLayerSettings(*part->materials[0], *material);
        part->materials[0]->owner = nullptr;
        part->materials[0]->groupIndex = 0;
        if (group.material < model.texturedLayerCounts.size())
            part->texturedLayerCounts[0] = model.texturedLayerCounts[group.material];
    }
    extracted->material = 0;
    return part;
}

} // namespace orvia
