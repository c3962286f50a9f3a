#include "templates3d/characters/extrusion/ExtrudedMesh.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace orvia::extrusion {

bool ExtrudedMesh::IsClosed() const
{
    if (triangles.empty())
        return false;
    // Every edge, its lower corner in the high half: sorted, each edge of a
    // closed solid is one run of exactly two. (A sorted list, not a map: a
    // glyph's solid has tens of thousands of edges, and its build may be
    // tried several times.)
    std::vector<uint64_t> edges;
    edges.reserve(triangles.size() * 3);
    for (const ExtrudedTriangle& t : triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            const uint32_t a = t.position[static_cast<std::size_t>(corner)];
            const uint32_t b = t.position[static_cast<std::size_t>((corner + 1) % 3)];
            edges.push_back((uint64_t{std::min(a, b)} << 32) | std::max(a, b));
        }
    }
    std::sort(edges.begin(), edges.end());
    for (std::size_t run = 0; run < edges.size();) {
        std::size_t end = run + 1;
        while (end < edges.size() && edges[end] == edges[run])
            ++end;
        if (end - run != 2)
            return false;
        run = end;
    }
    return true;
}

} // namespace orvia::extrusion
