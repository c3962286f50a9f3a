#include "templates3d/characters/extrusion/ExtrudedMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace orvia::extrusion {

bool ExtrudedMesh::IsClosed() const
{
    if (triangles.empty())
        return false;
    std::map<std::pair<uint32_t, uint32_t>, int> uses;
    for (const ExtrudedTriangle& t : triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            const uint32_t a = t.position[static_cast<std::size_t>(corner)];
            const uint32_t b = t.position[static_cast<std::size_t>((corner + 1) % 3)];
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    }
    return std::all_of(uses.begin(), uses.end(), [](const auto& entry) { return entry.second == 2; });
}

std::size_t ExtrudedMesh::CountSurface(int32_t surface) const
{
    return static_cast<std::size_t>(
        std::count_if(triangles.begin(), triangles.end(), [surface](const ExtrudedTriangle& t) { return t.surface == surface; }));
}

double ExtrudedMesh::FrontArea(int32_t surface) const
{
    double area = 0.0;
    for (const ExtrudedTriangle& t : triangles) {
        if (t.surface != surface)
            continue;
        const auto& a = positions[t.position[0]];
        const auto& b = positions[t.position[1]];
        const auto& c = positions[t.position[2]];
        const double twice = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
        if (twice > 0.0)
            area += twice * 0.5;
    }
    return area;
}

} // namespace orvia::extrusion
