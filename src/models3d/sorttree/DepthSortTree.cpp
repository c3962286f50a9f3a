#include "models3d/sorttree/DepthSortTree.h"

#include "models3d/mesh/MeshModel.h"

#include <cmath>
#include <numeric>
#include <random>
#include <utility>

namespace orvia {

SortNode::~SortNode()
{
    std::vector<std::unique_ptr<SortNode>> pending;
    if (front)
        pending.push_back(std::move(front));
    if (back)
        pending.push_back(std::move(back));
    while (!pending.empty()) {
        std::unique_ptr<SortNode> node = std::move(pending.back());
        pending.pop_back();
        if (node->front)
            pending.push_back(std::move(node->front));
        if (node->back)
            pending.push_back(std::move(node->back));
    }
}

namespace {

SortVec3 Element(const std::vector<float>& array, uint32_t index, int width)
{
    SortVec3 out{0.0f, 0.0f, 1.0f};
    const size_t at = size_t{index} * static_cast<size_t>(width);
    if (at + static_cast<size_t>(width) > array.size())
        return width == 2 ? out : SortVec3{0.0f, 0.0f, 0.0f};
    out[0] = array[at];
    out[1] = array[at + 1];
    if (width == 3)
        out[2] = array[at + 2];
    return out;
}

// The insertion order: a permutation shuffled by swapping pairs picked by
// running sums of the generator's draws.
std::vector<size_t> ShuffleOrder(size_t n, uint32_t seed)
{
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::minstd_rand generator(seed);
    size_t a = generator() % n;
    size_t b = (generator() + a) % n;
    for (size_t i = 0; i < n; ++i) {
        a = (generator() + a) % n;
        b = (generator() + b) % n;
        std::swap(order[a], order[b]);
    }
    return order;
}

} // namespace

std::vector<SortPolygon> DepthSortTree::ModelToPolygons(const MeshModel& model)
{
    std::vector<SortPolygon> polygons;
    for (const auto& group : model.groups) {
        for (const uint32_t t : group->triangles) {
            if (t >= model.triangles.size())
                continue;
            const MeshTriangle& triangle = model.triangles[t];
            SortPolygon polygon;
            polygon.material = static_cast<int32_t>(group->material);
            bool inside = true;
            for (int c = 0; c < 3; ++c) {
                if (!model.IsVertexIndex(triangle.vertex[c])) {
                    inside = false;
                    break;
                }
                polygon.vertices.push_back(Element(model.vertices, triangle.vertex[c], 3));
                polygon.normals.push_back(Element(model.normals, triangle.normal[c], 3));
                if (triangle.texCoord[c] != 0)
                    polygon.texCoords.push_back(Element(model.texCoords, triangle.texCoord[c], 2));
            }
            // Coordinates for some corners only would misalign the lists.
            if (polygon.texCoords.size() != polygon.vertices.size())
                polygon.texCoords.clear();
            if (inside && polygon.TakePlaneFromVertices())
                polygons.push_back(std::move(polygon));
        }
    }
    return polygons;
}

void DepthSortTree::Insert(const SortPolygon& polygon)
{
    // Work items: a polygon (or part) to place below a node.
    std::vector<std::pair<SortNode*, SortPolygon>> work;
    work.emplace_back(&m_root, polygon);
    while (!work.empty()) {
        auto [node, item] = std::move(work.back());
        work.pop_back();
        SortPolygon front;
        SortPolygon back;
        const PlaneSide side = SplitPolygon(item, node->plane, &front, &back);
        auto place = [&work](std::unique_ptr<SortNode>& child, SortPolygon part) {
            if (!child) {
                child = std::make_unique<SortNode>();
                child->plane.normal = part.normal;
                child->plane.distance = part.distance;
                child->polygons.push_back(std::move(part));
            } else {
                work.emplace_back(child.get(), std::move(part));
            }
        };
        switch (side) {
        case PlaneSide::Front: place(node->front, std::move(item)); break;
        case PlaneSide::Back: place(node->back, std::move(item)); break;
        case PlaneSide::Spanning:
            // The two subtrees are apart: the order of the parts changes nothing.
            place(node->back, std::move(back));
            place(node->front, std::move(front));
            break;
        case PlaneSide::Coplanar:
        case PlaneSide::On: node->polygons.push_back(std::move(item)); break;
        }
    }
}

uint32_t DepthSortTree::Build(const std::vector<SortPolygon>& polygons, uint32_t seed)
{
    if (polygons.empty())
        return 0;
    const std::vector<size_t> order = ShuffleOrder(polygons.size(), seed);
    if (m_root.polygons.empty()) {
        m_root.plane.normal = polygons[order[0]].normal;
        m_root.plane.distance = polygons[order[0]].distance;
    }
    for (const size_t i : order)
        Insert(polygons[i]);
    return CountPolygons();
}

void DepthSortTree::VisitInDrawingOrder(const SortVec3& eye, const std::function<void(const SortPolygon&)>& draw) const
{
    // Items: a node to expand, or a node whose own polygons are due.
    struct Item
    {
        const SortNode* node;
        bool polygonsDue;
    };
    std::vector<Item> stack{{&m_root, false}};
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        if (item.polygonsDue) {
            for (const SortPolygon& polygon : item.node->polygons)
                draw(polygon);
            continue;
        }
        const bool eyeBehind = ClassifyPoint(item.node->plane, eye) == PlaneSide::Back;
        const SortNode* first = eyeBehind ? item.node->back.get() : item.node->front.get();
        const SortNode* last = eyeBehind ? item.node->front.get() : item.node->back.get();
        // Pushed in reverse: the near side, the node's polygons, the far side.
        if (last)
            stack.push_back({last, false});
        stack.push_back({item.node, true});
        if (first)
            stack.push_back({first, false});
    }
}

uint32_t DepthSortTree::CountPolygons() const
{
    size_t count = m_plusZ.polygons.size() + m_minusZ.polygons.size();
    std::vector<const SortNode*> stack{&m_root};
    while (!stack.empty()) {
        const SortNode* node = stack.back();
        stack.pop_back();
        count += node->polygons.size();
        if (node->front)
            stack.push_back(node->front.get());
        if (node->back)
            stack.push_back(node->back.get());
    }
    return static_cast<uint32_t>(count);
}

void DepthSortTree::Free()
{
    m_root.front.reset();
    m_root.back.reset();
    m_root.polygons.clear();
    m_root.plane = SortPolygon{};
    m_plusZ = SortFaceList{};
    m_minusZ = SortFaceList{};
}

bool DepthSortTree::IsBuilt() const
{
    return !m_root.polygons.empty() || m_root.front || m_root.back || !m_plusZ.polygons.empty() ||
           !m_minusZ.polygons.empty();
}

bool InvertAffineMatrix(const float m[16], float out[16])
{
    // Column-major: element (row r, column c) at m[c * 4 + r].
    auto at = [m](int r, int c) { return m[c * 4 + r]; };
    const float products[6] = {
        at(0, 0) * at(1, 1) * at(2, 2), at(1, 0) * at(2, 1) * at(0, 2), at(2, 0) * at(0, 1) * at(1, 2),
        -at(2, 0) * at(1, 1) * at(0, 2), -at(1, 0) * at(0, 1) * at(2, 2), -at(0, 0) * at(2, 1) * at(1, 2)};
    float positive = 0.0f;
    float negative = 0.0f;
    for (const float p : products)
        (p >= 0.0f ? positive : negative) += p;
    const float determinant = positive + negative;
    if (determinant == 0.0f || std::fabs(determinant / (positive - negative)) < 1e-15f)
        return false;
    float inv[3][3];
    inv[0][0] = (at(1, 1) * at(2, 2) - at(2, 1) * at(1, 2)) / determinant;
    inv[0][1] = -(at(0, 1) * at(2, 2) - at(2, 1) * at(0, 2)) / determinant;
    inv[0][2] = (at(0, 1) * at(1, 2) - at(1, 1) * at(0, 2)) / determinant;
    inv[1][0] = -(at(1, 0) * at(2, 2) - at(2, 0) * at(1, 2)) / determinant;
    inv[1][1] = (at(0, 0) * at(2, 2) - at(2, 0) * at(0, 2)) / determinant;
    inv[1][2] = -(at(0, 0) * at(1, 2) - at(1, 0) * at(0, 2)) / determinant;
    inv[2][0] = (at(1, 0) * at(2, 1) - at(2, 0) * at(1, 1)) / determinant;
    inv[2][1] = -(at(0, 0) * at(2, 1) - at(2, 0) * at(0, 1)) / determinant;
    inv[2][2] = (at(0, 0) * at(1, 1) - at(1, 0) * at(0, 1)) / determinant;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            out[c * 4 + r] = inv[r][c];
        out[12 + r] = -(inv[r][0] * at(0, 3) + inv[r][1] * at(1, 3) + inv[r][2] * at(2, 3));
        out[r * 4 + 3] = 0.0f;
    }
    out[15] = 1.0f;
    return true;
}

SortVec3 TransformPoint(const float m[16], const float p[4])
{
    SortVec3 out{};
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r] * p[3];
    return out;
}

} // namespace orvia
