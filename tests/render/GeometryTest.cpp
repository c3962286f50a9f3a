// Geometry helpers of the vertex buffers: strips, the edge table and the
// alpha-border frame.

#include "render/EdgeTable.h"
#include "render/PixelBlock.h"
#include "render/PixelFrame.h"
#include "render/TriangleStrips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace {

// Triangles as a set of windings, each starting at its smallest corner.
std::multiset<std::array<uint32_t, 3>> Windings(const std::vector<uint32_t>& list)
{
    std::multiset<std::array<uint32_t, 3>> windings;
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
        std::array<uint32_t, 3> t{list[i], list[i + 1], list[i + 2]};
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        windings.insert(t);
    }
    return windings;
}

// A grid of w x h cells, two counter-clockwise triangles a cell.
std::vector<uint32_t> Grid(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> list;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t a = y * (w + 1) + x, b = a + 1, c = a + w + 2, d = a + w + 1;
            list.insert(list.end(), {a, b, c, a, c, d});
        }
    }
    return list;
}

TEST(TriangleStrips, StripDrawsExactlyTheTrianglesWithTheirWinding)
{
    const std::vector<std::vector<uint32_t>> meshes = {
        Grid(1, 1), Grid(4, 3), Grid(7, 1),
        {0, 1, 2, 5, 6, 7},          // two separate triangles
        {0, 1, 2, 2, 1, 3, 9, 8, 7}, // a pair and a loner
    };
    for (const std::vector<uint32_t>& mesh : meshes) {
        const std::vector<uint32_t> strip = orvia::Stripify(mesh);
        EXPECT_EQ(Windings(orvia::StripTriangles(strip)), Windings(mesh)) << "mesh of " << mesh.size() / 3;
    }
}

TEST(TriangleStrips, ConnectedGridsNeedFewerIndices)
{
    const std::vector<uint32_t> mesh = Grid(8, 1);
    EXPECT_LT(orvia::Stripify(mesh).size(), mesh.size());
}

TEST(TriangleStrips, EmptyAndDegenerateInput)
{
    EXPECT_TRUE(orvia::Stripify({}).empty());
    EXPECT_TRUE(orvia::Stripify({1, 1, 2}).empty());
    EXPECT_TRUE(orvia::StripTriangles({0, 1}).empty());
}

orvia::VboVertex At(float x, float y, float z)
{
    orvia::VboVertex v;
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    return v;
}

// A unit cube with its corners repeated for each face (as meshes with face
// normals have them), outward counter-clockwise triangles.
void Cube(std::vector<orvia::VboVertex>* vertices, std::vector<orvia::EdgeTable::Triangle>* triangles)
{
    const float faces[6][4][3] = {
        {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}},
        {{0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
    };
    for (const auto& face : faces) {
        const uint32_t first = static_cast<uint32_t>(vertices->size());
        for (const auto& corner : face)
            vertices->push_back(At(corner[0], corner[1], corner[2]));
        triangles->push_back({first, first + 1, first + 2});
        triangles->push_back({first, first + 2, first + 3});
    }
}

TEST(EdgeTable, WeldingJoinsTheFacesOfAClosedMesh)
{
    std::vector<orvia::VboVertex> vertices;
    std::vector<orvia::EdgeTable::Triangle> triangles;
    Cube(&vertices, &triangles);
    orvia::EdgeTable welded;
    welded.Build(vertices, triangles, true);
    EXPECT_EQ(welded.TriangleCount(), 12u);
    EXPECT_EQ(welded.EdgeCount(), 18u) << "12 cube edges and 6 face diagonals";

    orvia::EdgeTable loose;
    loose.Build(vertices, triangles, false);
    EXPECT_EQ(loose.EdgeCount(), 30u) << "every face on its own: 6 x 5 edges";
}

TEST(EdgeTable, SilhouetteFromALightAboveIsTheTopRing)
{
    std::vector<orvia::VboVertex> vertices;
    std::vector<orvia::EdgeTable::Triangle> triangles;
    Cube(&vertices, &triangles);
    orvia::EdgeTable table;
    table.Build(vertices, triangles, true);
    table.ComputeFacePlanes();

    // A light straight above (a direction): the top face is lit, the sides
    // are edge-on (not lit), so the four top edges make the silhouette.
    const float light[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    orvia::VboEdges edges;
    table.Silhouette(light, &edges);
    ASSERT_EQ(edges.count, 4);
    ASSERT_EQ(edges.vertices.size(), 4u * 4u * 4u);
    for (int quad = 0; quad < edges.count; ++quad) {
        const float* v = &edges.vertices[static_cast<size_t>(quad) * 16];
        EXPECT_FLOAT_EQ(v[1], 1.0f) << "first vertex on the top edge";
        EXPECT_FLOAT_EQ(v[3], 1.0f);
        EXPECT_FLOAT_EQ(v[5], 1.0f) << "second vertex on the top edge";
        EXPECT_FLOAT_EQ(v[7], 1.0f);
        EXPECT_FLOAT_EQ(v[11], 0.0f) << "third vertex at infinity";
        EXPECT_FLOAT_EQ(v[9], -1.0f) << "away from the light";
        EXPECT_FLOAT_EQ(v[15], 0.0f);
    }
}

TEST(EdgeTable, FeatureEdgesByAngle)
{
    std::vector<orvia::VboVertex> vertices;
    std::vector<orvia::EdgeTable::Triangle> triangles;
    Cube(&vertices, &triangles);
    orvia::EdgeTable table;
    table.Build(vertices, triangles, true);
    table.ComputeFacePlanes();
    orvia::VboEdges edges;
    table.FeatureEdges(45.0f, &edges);
    EXPECT_EQ(edges.count, 12) << "the right-angled cube edges, not the flat diagonals";
    EXPECT_EQ(edges.vertices.size(), 12u * 2u * 4u);
    table.FeatureEdges(95.0f, &edges);
    EXPECT_EQ(edges.count, 0);
}

TEST(PixelFrame, ExchangingTwiceRestoresThePicture)
{
    PixelBlock* block = PixelBlock::Create(4, 3, 4);
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 4 * 3; ++i)
        block->pBits[i * 4 + 3] = static_cast<uint8_t>(100 + i);
    CPixelFrame frame(4, 3);
    EXPECT_EQ(frame.ByteCount(), 10u) << "the ring of a 4 x 3 picture";
    ASSERT_TRUE(frame.NailTo(block, 4));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool ring = x == 0 || y == 0 || x == 3 || y == 2;
            const uint8_t alpha = block->pBits[(y * 4 + x) * 4 + 3];
            EXPECT_EQ(alpha, ring ? 0 : 100 + y * 4 + x) << x << "," << y;
        }
    }
    ASSERT_TRUE(frame.NailTo(block, 4));
    for (int i = 0; i < 4 * 3; ++i)
        EXPECT_EQ(block->pBits[i * 4 + 3], 100 + i);
    PixelBlock::Free(block);
}

TEST(PixelFrame, RefusesAnotherSizeAndPixelsWithoutAlpha)
{
    PixelBlock* block = PixelBlock::Create(4, 4, 4);
    CPixelFrame other(5, 4);
    EXPECT_FALSE(other.NailTo(block, 4));
    CPixelFrame fits(4, 4);
    EXPECT_FALSE(fits.NailTo(block, 3));
    EXPECT_FALSE(fits.NailTo(nullptr, 4));
    EXPECT_EQ(CPixelFrame::RingSize(1, 1), 1u);
    EXPECT_EQ(CPixelFrame::RingSize(2, 5), 10u);
    PixelBlock::Free(block);
}

} // namespace
