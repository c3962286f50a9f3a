// Whether an extruded mesh is a closed solid: every edge in exactly two
// triangles, counted by corner pair whatever the winding.

#include "templates3d/characters/extrusion/ExtrudedMesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvia::extrusion {
namespace {

ExtrudedTriangle Triangle(uint32_t a, uint32_t b, uint32_t c)
{
    ExtrudedTriangle triangle;
    triangle.position = {a, b, c};
    return triangle;
}

TEST(ExtrudedMeshClosure, EveryEdgeMustBeInExactlyTwoTriangles)
{
    // A tetrahedron over corners 0 to 3.
    const std::vector<ExtrudedTriangle> tetrahedron = {Triangle(0, 1, 2), Triangle(0, 3, 1), Triangle(1, 3, 2),
                                                       Triangle(2, 3, 0)};
    struct Case
    {
        const char* what;
        std::vector<ExtrudedTriangle> triangles;
        bool closed;
    };
    std::vector<ExtrudedTriangle> open(tetrahedron.begin(), tetrahedron.end() - 1);
    std::vector<ExtrudedTriangle> doubled = tetrahedron;
    doubled.push_back(Triangle(2, 1, 0));
    // Corner numbers above 16 bits are kept apart from those below.
    const std::vector<ExtrudedTriangle> large = {Triangle(0x10000, 1, 0x20000), Triangle(0x10000, 3, 1),
                                                 Triangle(1, 3, 0x20000), Triangle(0x20000, 3, 0x10000)};
    const Case cases[] = {
        {"a tetrahedron", tetrahedron, true},
        {"corners beyond 16 bits", large, true},
        {"a face missing", open, false},
        {"a face twice", doubled, false},
        {"no triangles", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExtrudedMesh mesh;
        mesh.triangles = c.triangles;
        EXPECT_EQ(mesh.IsClosed(), c.closed);
    }
}

} // namespace
} // namespace orvia::extrusion
