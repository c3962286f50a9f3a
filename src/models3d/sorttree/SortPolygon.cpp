#include "models3d/sorttree/SortPolygon.h"

#include <cmath>

namespace orvia {

namespace {

constexpr float kOnPlane = 0.00001f;
constexpr float kPlaneEqual = 0.0001f;
constexpr float kSnapFraction = 0.00001f;
constexpr float kParallel = 0.00001f;
constexpr float kSliverArea = 0.00001f;

float Dot(const SortVec3& a, const SortVec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

SortVec3 Sub(const SortVec3& a, const SortVec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

SortVec3 Cross(const SortVec3& a, const SortVec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Length(const SortVec3& v)
{
    return std::sqrt(Dot(v, v));
}

SortVec3 Lerp(const SortVec3& a, const SortVec3& b, float t)
{
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

SortVec3 Normalised(const SortVec3& v)
{
    const float length = Length(v);
    if (length == 0.0f || !std::isfinite(length))
        return v;
    return {v[0] / length, v[1] / length, v[2] / length};
}

// One corner of a polygon being built: position, normal, coordinate.
struct CornerRef
{
    SortVec3 vertex;
    SortVec3 normal;
    SortVec3 texCoord;
};

CornerRef CornerOf(const SortPolygon& polygon, size_t i)
{
    CornerRef corner{polygon.vertices[i], {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    if (i < polygon.normals.size())
        corner.normal = polygon.normals[i];
    if (i < polygon.texCoords.size())
        corner.texCoord = polygon.texCoords[i];
    return corner;
}

void Append(SortPolygon& part, const CornerRef& corner, bool withTexCoords)
{
    part.vertices.push_back(corner.vertex);
    part.normals.push_back(corner.normal);
    if (withTexCoords)
        part.texCoords.push_back(corner.texCoord);
}

// The point where the edge from `a` to `b` meets the plane, snapped to an
// end within 0.00001 of the edge's length.
CornerRef IntersectEdge(const SortPolygon& plane, const CornerRef& a, const CornerRef& b)
{
    const SortVec3 dir = Sub(b.vertex, a.vertex);
    const float s = Dot(plane.normal, dir);
    if (std::fabs(s) < kParallel)
        return a;
    const float t = -(plane.distance + Dot(plane.normal, a.vertex)) / s;
    if (t <= kSnapFraction)
        return a;
    if (t >= 1.0f - kSnapFraction)
        return b;
    return CornerRef{Lerp(a.vertex, b.vertex, t), Normalised(Lerp(a.normal, b.normal, t)),
                     Lerp(a.texCoord, b.texCoord, t)};
}

float FanArea(const SortPolygon& polygon)
{
    if (polygon.vertices.size() < 3)
        return 0.0f;
    const SortVec3& first = polygon.vertices[0];
    float sum = 0.0f;
    for (size_t i = 1; i + 1 < polygon.vertices.size(); ++i)
        sum += Length(Cross(Sub(polygon.vertices[i], first), Sub(polygon.vertices[i + 1], first)));
    return sum * 0.5f;
}

void StartPart(const SortPolygon& polygon, SortPolygon* part)
{
    *part = SortPolygon{};
    part->normal = polygon.normal;
    part->distance = polygon.distance;
    part->material = polygon.material;
}

} // namespace

bool SortPolygon::TakePlaneFromVertices()
{
    if (vertices.size() < 3)
        return false;
    const SortVec3 cross = Cross(Sub(vertices[1], vertices[0]), Sub(vertices[2], vertices[1]));
    const float length = Length(cross);
    if (!(length > 0.0f) || !std::isfinite(length))
        return false;
    normal = {cross[0] / length, cross[1] / length, cross[2] / length};
    distance = -Dot(normal, vertices[0]);
    return true;
}

PlaneSide ClassifyPoint(const SortPolygon& plane, const SortVec3& point)
{
    const float value = Dot(plane.normal, point) + plane.distance;
    if (value >= kOnPlane)
        return PlaneSide::Front;
    if (value <= -kOnPlane)
        return PlaneSide::Back;
    return PlaneSide::On;
}

bool PlanesEqual(const SortPolygon& a, const SortPolygon& b)
{
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(a.normal[i] - b.normal[i]) < kPlaneEqual))
            return false;
    }
    return std::fabs(a.distance - b.distance) < kPlaneEqual;
}

PlaneSide ClassifyPolygon(const SortPolygon& polygon, const SortPolygon& plane)
{
    if (PlanesEqual(polygon, plane))
        return PlaneSide::Coplanar;
    for (const SortVec3& vertex : polygon.vertices) {
        const PlaneSide side = ClassifyPoint(plane, vertex);
        if (side != PlaneSide::On)
            return side;
    }
    return PlaneSide::Coplanar;
}

PlaneSide SplitPolygon(const SortPolygon& polygon, const SortPolygon& plane, SortPolygon* front, SortPolygon* back)
{
    const PlaneSide start = ClassifyPolygon(polygon, plane);
    if (start == PlaneSide::Coplanar)
        return start;
    StartPart(polygon, front);
    StartPart(polygon, back);
    const bool withTexCoords = !polygon.texCoords.empty();
    auto part = [&](PlaneSide side) { return side == PlaneSide::Front ? front : back; };
    auto other = [](PlaneSide side) { return side == PlaneSide::Front ? PlaneSide::Back : PlaneSide::Front; };

    PlaneSide current = start;
    bool crossed = false;
    for (size_t i = 0; i < polygon.vertices.size(); ++i) {
        const CornerRef corner = CornerOf(polygon, i);
        const PlaneSide side = ClassifyPoint(plane, corner.vertex);
        if (side == PlaneSide::On || side == current || i == 0) {
            Append(*part(current), corner, withTexCoords);
            continue;
        }
        const CornerRef crossing = IntersectEdge(plane, CornerOf(polygon, i - 1), corner);
        Append(*part(current), crossing, withTexCoords);
        Append(*part(other(current)), crossing, withTexCoords);
        Append(*part(other(current)), corner, withTexCoords);
        current = other(current);
        crossed = true;
    }
    if (current != start) {
        const CornerRef crossing =
            IntersectEdge(plane, CornerOf(polygon, polygon.vertices.size() - 1), CornerOf(polygon, 0));
        Append(*part(current), crossing, withTexCoords);
        Append(*part(other(current)), crossing, withTexCoords);
    }
    if (!crossed)
        return start;
    if (std::fabs(FanArea(*front)) < kSliverArea)
        return PlaneSide::Back;
    if (std::fabs(FanArea(*back)) < kSliverArea)
        return PlaneSide::Front;
    return PlaneSide::Spanning;
}

} // namespace orvia
