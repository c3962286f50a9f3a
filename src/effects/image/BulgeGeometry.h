#pragma once

// The Bulge as pure functions: a mesh of points 0.05 apart over the picture
// and a hemisphere pressed through it: each mesh point under the
// hemisphere's outline takes the depth of the nearest corner of the
// hemisphere cell it lies in (46 x 22 cells of 4 x 8 degrees, a table per
// effect for one radius).

#include "effects/image/EffectPiece.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia::image {

// The centre of position 0 LTop ... 8 RBottom for a hemisphere of radius r:
// outside the picture by r, except the centre (0, 0). Another code is the
// centre too.
Point2f BulgeCentre(int32_t position, double width, double height, double r);

struct BulgeMesh
{
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<Vec3f> points; // point (i, j) at i x rows + j
    Vec3f& At(int32_t i, int32_t j)
    {
        return points[static_cast<size_t>(i) * static_cast<size_t>(rows) + static_cast<size_t>(j)];
    }
    const Vec3f& At(int32_t i, int32_t j) const
    {
        return points[static_cast<size_t>(i) * static_cast<size_t>(rows) + static_cast<size_t>(j)];
    }
};
// The mesh counts of a picture (20 points per unit each way).
int32_t BulgeMeshCount(double extent);
// The mesh of columns x rows points from the picture's top-left corner,
// flat.
BulgeMesh MakeBulgeMesh(int32_t columns, int32_t rows, double width, double height);

class CSphereTable
{
public:
    static constexpr int32_t kBands = 46;   // b: 4 degrees each
    static constexpr int32_t kSectors = 22; // a: 8 degrees each
    // Fills the table for radius r unless it holds r already.
    void Fill(double r);
    double Radius() const { return m_radius; }
    // Corner 0 or 1 of cell (b, a).
    const Vec3f& Point(int32_t corner, int32_t b, int32_t a) const
    {
        return m_points[static_cast<size_t>(corner)][static_cast<size_t>(b)][static_cast<size_t>(a)];
    }

private:
    double m_radius = -1.0;
    std::array<std::array<std::array<Vec3f, kSectors>, kBands>, 2> m_points{};
};

// Whether (x, y) lies inside the quad of cell corners q (in order), by the
// edges crossed on the way to x = 999999.
bool IsInsideCell(double x, double y, const std::array<Vec3f, 4>& q);
// Presses the hemisphere of `table` centred at (cx, cy) through the mesh:
// depth negated when inward. Points outside keep their depth.
void PressSphere(BulgeMesh& mesh, const CSphereTable& table, double cx, double cy, bool inward);

} // namespace orvia::image
