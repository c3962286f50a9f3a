#include "templates3d/characters/extrusion/ExtrudedMeshBuilder.h"

#include "templates3d/characters/extrusion/GluTessellator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <tuple>

namespace orvia::extrusion {

namespace {

constexpr int32_t kFace = 0;
constexpr int32_t kBevels = 1;
constexpr int32_t kSides = 2;
// Opposite sides of a stroke may each move in by this share of its width.
constexpr double kInsetMargin = 0.45;

struct Vec2
{
    double x = 0.0;
    double y = 0.0;
};

Vec2 Normalised(double x, double y)
{
    const double length = std::hypot(x, y);
    return length > 0.0 ? Vec2{x / length, y / length} : Vec2{0.0, 0.0};
}

// Per contour point: the outward normal of the edge that starts there, the
// shared outward normal (when the outline turns gently there) and the
// inward mitre (the step that moves both neighbouring edges in by 1).
struct PointFrame
{
    Vec2 edgeOut;
    Vec2 smoothOut;
    bool smooth = false;
    Vec2 mitre;
};

std::vector<PointFrame> FramesOf(const Contour& contour)
{
    const std::size_t n = contour.size();
    std::vector<PointFrame> frames(n);
    // The filled region is on the left: the outward normal of a->b is its right normal.
    for (std::size_t i = 0; i < n; ++i) {
        const Point2& a = contour[i];
        const Point2& b = contour[(i + 1) % n];
        const Vec2 d = Normalised(b.x - a.x, b.y - a.y);
        frames[i].edgeOut = {d.y, -d.x};
    }
    const double smoothCos = std::cos(ExtrudedMeshBuilder::kSmoothTurnDegrees * std::numbers::pi / 180.0);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 before = frames[(i + n - 1) % n].edgeOut;
        const Vec2 after = frames[i].edgeOut;
        const double dot = before.x * after.x + before.y * after.y;
        frames[i].smooth = dot >= smoothCos;
        frames[i].smoothOut = Normalised(before.x + after.x, before.y + after.y);
        // Inward normals are the negated outward ones; the mitre meets both at distance 1.
        const double denominator = 1.0 + dot;
        Vec2 mitre = denominator > 1e-9 ? Vec2{-(before.x + after.x) / denominator, -(before.y + after.y) / denominator}
                                        : Vec2{-after.x, -after.y};
        const double length = std::hypot(mitre.x, mitre.y);
        if (length > ExtrudedMeshBuilder::kMitreLimit) {
            mitre.x *= ExtrudedMeshBuilder::kMitreLimit / length;
            mitre.y *= ExtrudedMeshBuilder::kMitreLimit / length;
        }
        frames[i].mitre = mitre;
    }
    return frames;
}

// Distance along the ray from `origin` in direction `dir` (unit) to the
// segment a-b; infinity when it misses.
double RayToSegment(Point2 origin, Vec2 dir, Point2 a, Point2 b)
{
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double denominator = dir.x * ey - dir.y * ex;
    if (std::fabs(denominator) < 1e-15)
        return std::numeric_limits<double>::infinity();
    const double ox = a.x - origin.x, oy = a.y - origin.y;
    const double t = (ox * ey - oy * ex) / denominator;
    const double s = (ox * dir.y - oy * dir.x) / denominator;
    if (t <= 1e-12 || s < 0.0 || s > 1.0)
        return std::numeric_limits<double>::infinity();
    return t;
}

// Shares positions and normals that are exactly equal.
class IndexPool
{
public:
    uint32_t Add(float x, float y, float z)
    {
        const auto key = std::make_tuple(x, y, z);
        const auto found = m_index.find(key);
        if (found != m_index.end())
            return found->second;
        const auto index = static_cast<uint32_t>(m_values.size());
        m_values.push_back({x, y, z});
        m_index.emplace(key, index);
        return index;
    }
    const std::array<float, 3>& At(uint32_t index) const { return m_values[index]; }
    std::vector<std::array<float, 3>> Take() { return std::move(m_values); }
    std::size_t Size() const { return m_values.size(); }

private:
    std::vector<std::array<float, 3>> m_values;
    std::map<std::tuple<float, float, float>, uint32_t> m_index;
};

struct BandNormal
{
    double out = 0.0;   // along the contour's outward normal
    double z = 0.0;
};

BandNormal NormalOfBand(const ProfileRing& from, const ProfileRing& to)
{
    // Outward coordinate r = -inset; the normal of (dr, dz) turned towards the outside.
    const double dr = -(to.inset - from.inset);
    const double dz = to.z - from.z;
    const Vec2 n = Normalised(-dz, dr);
    return {n.x, n.y};
}

class Builder
{
public:
    Builder(const std::vector<Contour>& contours, const std::vector<ProfileRing>& profile)
        : m_contours(contours), m_profile(profile)
    {
        for (const Contour& contour : contours)
            m_frames.push_back(FramesOf(contour));
    }

    bool Run(ExtrudedMesh* out, std::string* why)
    {
        MakeRings();
        if (!Cap(0, true, why))
            return false;
        if (m_profile.size() > 1) {
            Bands();
            if (!Cap(m_profile.size() - 1, false, why))
                return false;
        }
        if (m_positions.Size() > ExtrudedMeshBuilder::kMaxIndices || m_normals.Size() > ExtrudedMeshBuilder::kMaxIndices) {
            *why = "the glyph needs more points than a character's mesh can index";
            return false;
        }
        out->positions = m_positions.Take();
        out->normals = m_normals.Take();
        out->triangles = std::move(m_triangles);
        return true;
    }

private:
    void MakeRings()
    {
        m_rings.resize(m_profile.size());
        for (std::size_t k = 0; k < m_profile.size(); ++k) {
            const ProfileRing& ring = m_profile[k];
            m_rings[k].resize(m_contours.size());
            for (std::size_t c = 0; c < m_contours.size(); ++c) {
                const Contour& contour = m_contours[c];
                auto& indices = m_rings[k][c];
                indices.reserve(contour.size());
                for (std::size_t i = 0; i < contour.size(); ++i) {
                    const Vec2 m = m_frames[c][i].mitre;
                    indices.push_back(m_positions.Add(static_cast<float>(contour[i].x + ring.inset * m.x),
                                                      static_cast<float>(contour[i].y + ring.inset * m.y),
                                                      static_cast<float>(ring.z)));
                }
            }
        }
    }

    // The inset contours of ring k, in the plane.
    std::vector<Contour> RingContours(std::size_t k) const
    {
        std::vector<Contour> contours;
        for (std::size_t c = 0; c < m_contours.size(); ++c) {
            Contour ring;
            for (std::size_t i = 0; i < m_contours[c].size(); ++i) {
                const Vec2 m = m_frames[c][i].mitre;
                ring.push_back({m_contours[c][i].x + m_profile[k].inset * m.x, m_contours[c][i].y + m_profile[k].inset * m.y});
            }
            contours.push_back(std::move(ring));
        }
        return contours;
    }

    bool Cap(std::size_t k, bool front, std::string* why)
    {
        const std::vector<Contour> contours = RingContours(k);
        GluTessellator::Triangulation cut;
        if (!GluTessellator::Triangulate(contours, &cut)) {
            *why = "the face could not be cut into triangles";
            return false;
        }
        // A solid glyph needs faces that meet its bands point for point.
        if (!cut.madePoints.empty() && m_profile.size() > 1) {
            *why = "the inset outline crosses itself";
            return false;
        }
        std::vector<uint32_t> numbered;
        std::vector<Point2> points;
        for (std::size_t c = 0; c < contours.size(); ++c) {
            for (std::size_t i = 0; i < contours[c].size(); ++i) {
                numbered.push_back(m_rings[k][c][i]);
                points.push_back(contours[c][i]);
            }
        }
        const float z = static_cast<float>(m_profile[k].z);
        for (const Point2& made : cut.madePoints) {
            numbered.push_back(m_positions.Add(static_cast<float>(made.x), static_cast<float>(made.y), z));
            points.push_back(made);
        }
        const uint32_t normal = m_normals.Add(0.0f, 0.0f, front ? 1.0f : -1.0f);
        for (const auto& t : cut.triangles) {
            if (t[0] >= numbered.size() || t[1] >= numbered.size() || t[2] >= numbered.size())
                continue;
            const Point2& a = points[t[0]];
            const Point2& b = points[t[1]];
            const Point2& c = points[t[2]];
            const double twice = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            ExtrudedTriangle triangle;
            triangle.position = {numbered[t[0]], numbered[t[1]], numbered[t[2]]};
            if ((twice < 0.0) == front)
                std::swap(triangle.position[1], triangle.position[2]);
            triangle.normal = {normal, normal, normal};
            triangle.surface = kFace;
            Add(triangle);
        }
        return true;
    }

    // The normal of band k at ring `ring` (k or k + 1) and contour point i of
    // contour c, for the edge that starts at `edge`.
    uint32_t CornerNormal(std::size_t k, std::size_t ring, std::size_t c, std::size_t i, std::size_t edge)
    {
        BandNormal band = NormalOfBand(m_profile[k], m_profile[k + 1]);
        // A soft ring shares the normal of the bands on both sides.
        const bool neighbourExists = ring == k ? k > 0 : k + 2 < m_profile.size();
        if (!m_profile[ring].sharp && neighbourExists) {
            const BandNormal neighbour = ring == k ? NormalOfBand(m_profile[k - 1], m_profile[k])
                                                   : NormalOfBand(m_profile[k + 1], m_profile[k + 2]);
            const Vec2 n = Normalised(band.out + neighbour.out, band.z + neighbour.z);
            band = {n.x, n.y};
        }
        const PointFrame& frame = m_frames[c][i];
        const Vec2 out = frame.smooth ? frame.smoothOut : m_frames[c][edge].edgeOut;
        const double x = out.x * band.out, y = out.y * band.out, z = band.z;
        const double length = std::sqrt(x * x + y * y + z * z);
        if (length <= 0.0)
            return m_normals.Add(0.0f, 0.0f, 1.0f);
        return m_normals.Add(static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length));
    }

    void Bands()
    {
        for (std::size_t k = 0; k + 1 < m_profile.size(); ++k) {
            const int32_t surface = m_profile[k].inset == 0.0 && m_profile[k + 1].inset == 0.0 ? kSides : kBevels;
            const BandNormal band = NormalOfBand(m_profile[k], m_profile[k + 1]);
            for (std::size_t c = 0; c < m_contours.size(); ++c) {
                const std::size_t n = m_contours[c].size();
                for (std::size_t i = 0; i < n; ++i) {
                    const std::size_t j = (i + 1) % n;
                    const uint32_t a = m_rings[k][c][i], b = m_rings[k][c][j];
                    const uint32_t d = m_rings[k + 1][c][i], e = m_rings[k + 1][c][j];
                    const uint32_t na = CornerNormal(k, k, c, i, i), nb = CornerNormal(k, k, c, j, i);
                    const uint32_t nd = CornerNormal(k, k + 1, c, i, i), ne = CornerNormal(k, k + 1, c, j, i);
                    const Vec2 out = m_frames[c][i].edgeOut;
                    const double facing[3] = {out.x * band.out, out.y * band.out, band.z};
                    AddFacing({a, b, e}, {na, nb, ne}, surface, facing);
                    AddFacing({a, e, d}, {na, ne, nd}, surface, facing);
                }
            }
        }
    }

    // Adds the triangle turned so that it faces along `facing`.
    void AddFacing(std::array<uint32_t, 3> p, std::array<uint32_t, 3> n, int32_t surface, const double facing[3])
    {
        if (p[0] == p[1] || p[1] == p[2] || p[0] == p[2])
            return;
        const auto& a = m_positions.At(p[0]);
        const auto& b = m_positions.At(p[1]);
        const auto& c = m_positions.At(p[2]);
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        if (cross[0] * facing[0] + cross[1] * facing[1] + cross[2] * facing[2] < 0.0) {
            std::swap(p[1], p[2]);
            std::swap(n[1], n[2]);
        }
        ExtrudedTriangle triangle;
        triangle.position = p;
        triangle.normal = n;
        triangle.surface = surface;
        Add(triangle);
    }

    void Add(const ExtrudedTriangle& triangle) { m_triangles.push_back(triangle); }

    const std::vector<Contour>& m_contours;
    const std::vector<ProfileRing>& m_profile;
    std::vector<std::vector<PointFrame>> m_frames;
    std::vector<std::vector<std::vector<uint32_t>>> m_rings;   // [ring][contour][point] -> position
    IndexPool m_positions;
    IndexPool m_normals;
    std::vector<ExtrudedTriangle> m_triangles;
};

} // namespace

bool ExtrudedMeshBuilder::Build(const std::vector<Contour>& contours, const std::vector<ProfileRing>& profile,
                                ExtrudedMesh* out, std::string* why)
{
    *out = ExtrudedMesh{};
    if (contours.empty() || profile.empty())
        return true;
    Builder builder(contours, profile);
    return builder.Run(out, why);
}

double ExtrudedMeshBuilder::MaximumInset(const std::vector<Contour>& contours)
{
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const std::vector<PointFrame> frames = FramesOf(contours[c]);
        for (std::size_t i = 0; i < contours[c].size(); ++i) {
            const Vec2 mitre = frames[i].mitre;
            const double length = std::hypot(mitre.x, mitre.y);
            if (length <= 0.0)
                continue;
            const Vec2 dir{mitre.x / length, mitre.y / length};
            double nearest = std::numeric_limits<double>::infinity();
            for (std::size_t d = 0; d < contours.size(); ++d) {
                const Contour& other = contours[d];
                const std::size_t n = other.size();
                for (std::size_t e = 0; e < n; ++e) {
                    // The two edges that meet at the point itself are not the other side.
                    if (d == c && (e == i || (e + 1) % n == i))
                        continue;
                    nearest = std::min(nearest, RayToSegment(contours[c][i], dir, other[e], other[(e + 1) % n]));
                }
            }
            if (std::isfinite(nearest))
                best = std::min(best, kInsetMargin * nearest / length);
        }
    }
    return std::isfinite(best) ? best : 0.0;
}

} // namespace orvia::extrusion
