#include "templates3d/characters/extrusion/ExtrudedMesh.h"

#include <algorithm>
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

} // namespace orvia::extrusion
