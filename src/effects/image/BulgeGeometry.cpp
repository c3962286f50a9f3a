#include "effects/image/BulgeGeometry.h"

#include <cmath>
#include <limits>

namespace orvia::image {

namespace {

constexpr float kMeshStep = 0.05f;
constexpr double kPointsPerUnit = 19.99999970197678;
constexpr double kSectorStep = 0.13962634015954636; // 8 degrees
constexpr double kBandStep = 0.06981317007977318;   // 4 degrees
constexpr double kFarX = 999999.0;

double Determinant2(double a, double b, double c, double d)
{
    return a * d - b * c;
}

// Where the line through (x1, y1) (x2, y2) meets the line through (x3, y3)
// (x4, y4); false when they run in parallel.
bool LineIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double* x, double* y)
{
    const double d = Determinant2(x1 - x2, y1 - y2, x3 - x4, y3 - y4);
    if (d == 0.0)
        return false;
    const double a = Determinant2(x1, y1, x2, y2);
    const double b = Determinant2(x3, y3, x4, y4);
    *x = Determinant2(a, x1 - x2, b, x3 - x4) / d;
    *y = Determinant2(a, y1 - y2, b, y3 - y4) / d;
    return true;
}

double Distance2D(double x1, double y1, double x2, double y2)
{
    return std::hypot(x2 - x1, y2 - y1);
}

} // namespace

Point2f BulgeCentre(int32_t position, double width, double height, double r)
{
    const double x = width / 2.0 + r;
    const double y = height / 2.0 + r;
    switch (position) {
    case 0: return {-x, y};
    case 1: return {0.0, y};
    case 2: return {x, y};
    case 3: return {-x, 0.0};
    case 5: return {x, 0.0};
    case 6: return {-x, -y};
    case 7: return {0.0, -y};
    case 8: return {x, -y};
    default: return {0.0, 0.0};
    }
}

int32_t BulgeMeshCount(double extent)
{
    return static_cast<int32_t>(std::lround(extent * kPointsPerUnit));
}

BulgeMesh MakeBulgeMesh(int32_t columns, int32_t rows, double width, double height)
{
    BulgeMesh mesh;
    if (columns <= 0 || rows <= 0)
        return mesh;
    mesh.columns = columns;
    mesh.rows = rows;
    mesh.points.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int32_t i = 0; i < columns; ++i)
        for (int32_t j = 0; j < rows; ++j)
            mesh.At(i, j) = Vec3f{static_cast<float>(i * static_cast<double>(kMeshStep) - width / 2.0),
                                  static_cast<float>(height / 2.0 - j * static_cast<double>(kMeshStep)), 0.0f};
    return mesh;
}

void CSphereTable::Fill(double r)
{
    if (r == m_radius)
        return;
    for (int32_t a = 0; a < kSectors; ++a) {
        for (int32_t b = 0; b < kBands; ++b) {
            const double phi = b * kBandStep;
            for (int32_t corner = 0; corner < 2; ++corner) {
                const double theta = (a + corner) * kSectorStep;
                m_points[static_cast<size_t>(corner)][static_cast<size_t>(b)][static_cast<size_t>(a)] =
                    Vec3f{static_cast<float>(std::sin(theta) * std::cos(phi) * r), static_cast<float>(std::cos(theta) * r),
                          static_cast<float>(std::sin(phi) * std::sin(theta) * r)};
            }
        }
    }
    m_radius = r;
}

bool IsInsideCell(double x, double y, const std::array<Vec3f, 4>& q)
{
    // The edges P0[b][a]-P1[b][a], P0[b][a]-P0[b+1][a], P0[b+1][a]-P1[b+1][a]
    // and P1[b+1][a]-P1[b][a] of the quad P0[b][a], P1[b][a], P1[b+1][a],
    // P0[b+1][a].
    const std::array<std::array<size_t, 2>, 4> edges = {{{0, 1}, {0, 3}, {3, 2}, {2, 1}}};
    int32_t crossed = 0;
    for (const auto& edge : edges) {
        const Vec3f& e0 = q[edge[0]];
        const Vec3f& e1 = q[edge[1]];
        double ix = 0.0;
        double iy = 0.0;
        if (!LineIntersection(x, y, kFarX, y, e0.x, e0.y, e1.x, e1.y, &ix, &iy))
            continue;
        const double low = std::fmin(e0.y, e1.y);
        const double high = std::fmax(e0.y, e1.y);
        if (ix > x && iy >= low && iy <= high)
            ++crossed;
    }
    return crossed % 2 == 1;
}

void PressSphere(BulgeMesh& mesh, const CSphereTable& table, double cx, double cy, bool inward)
{
    const double r = table.Radius();
    for (Vec3f& point : mesh.points) {
        if (point.x < cx - r || point.x > cx + r || point.y < cy - r || point.y > cy + r)
            continue;
        const double x = point.x - cx;
        const double y = point.y - cy;
        bool found = false;
        for (int32_t b = 0; b + 1 < CSphereTable::kBands && !found; ++b) {
            for (int32_t a = 0; a + 1 < CSphereTable::kSectors && !found; ++a) {
                const std::array<Vec3f, 4> q = {table.Point(0, b, a), table.Point(1, b, a), table.Point(1, b + 1, a),
                                                table.Point(0, b + 1, a)};
                if (!IsInsideCell(x, y, q))
                    continue;
                found = true;
                double nearest = std::numeric_limits<double>::max();
                for (const Vec3f& corner : q) {
                    const double d = Distance2D(x, y, corner.x, corner.y);
                    if (d < nearest) {
                        nearest = d;
                        point.z = inward ? -corner.z : corner.z;
                    }
                }
            }
        }
    }
}

} // namespace orvia::image
