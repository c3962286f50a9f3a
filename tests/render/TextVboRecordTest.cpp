// A 3D character's buffer loaded from a cached glyph's arrays, and its stored
// record (without a GL context).

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/HResult.h"
#include "render/3DTextVBO.h"
#include "render/EdgeRing.h"
#include "render/ports/GlyphMeshArrays.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orvia::test {
namespace {

VboVertex At(float x, float y, float z)
{
    VboVertex v;
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    return v;
}

// A unit square glyph: front face (two triangles wound towards +z) and one
// side wall.
class SquareGlyph : public IGlyphMeshArrays
{
public:
    SquareGlyph()
    {
        vertices = {At(0, 0, 0), At(1, 0, 0), At(1, 1, 0), At(0, 1, 0), At(0, 0, -1), At(1, 0, -1)};
        surfaces[0] = {0, 1, 2, 0, 2, 3};
        surfaces[2] = {0, 4, 5, 0, 5, 1};
    }
    const std::vector<VboVertex>& GlyphVertices() const override { return vertices; }
    const std::vector<uint32_t>& GlyphTriangles(int32_t surface) const override
    {
        return surfaces[static_cast<size_t>(surface)];
    }
    const CTextObject* GlyphTextObject() const override { return nullptr; }

    std::vector<VboVertex> vertices;
    std::array<std::vector<uint32_t>, 3> surfaces;
};

std::vector<uint8_t> Store(C3DTextVBO& vbo)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        vbo.Serialize(ar);
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void Load(C3DTextVBO& vbo, const std::vector<uint8_t>& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    vbo.Serialize(ar);
}

std::vector<uint8_t> Words(std::vector<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return bytes;
}

TEST(TextVboTest, CacheArraysLoadIntoThreeSurfacesWithTheFrontOutline)
{
    SquareGlyph glyph;
    C3DTextVBO vbo;
    EXPECT_EQ(vbo.Load(nullptr, C3DTextVBO::kLoadFromCache), orvia::E_POINTER) << "no arrays given";
    vbo.SetCacheArrays(&glyph);
    ASSERT_EQ(vbo.Load(nullptr, C3DTextVBO::kLoadFromCache), kVboOk);
    EXPECT_TRUE(vbo.IsShared()) << "the cache's buffer";
    ASSERT_EQ(vbo.Groups().size(), 3u);
    EXPECT_EQ(vbo.FaceTriangleCount(), 2);
    EXPECT_EQ(vbo.Groups()[1].triangleCount, 0);
    EXPECT_EQ(vbo.Groups()[2].triangleCount, 2);
    EXPECT_EQ(vbo.Vertices().size(), 6u);
    EXPECT_TRUE(vbo.HasContour());
    EXPECT_EQ(vbo.Outline().size(), 4u * 6u) << "the square's four sides, the diagonal is inner";
    EXPECT_EQ(vbo.Load(C3DTextVBO::kLoadFromCache), kVboOk) << "mode 3 again from the same arrays";
}

TEST(TextVboTest, BadCacheArraysAreRefused)
{
    struct Case
    {
        const char* what;
        void (*spoil)(SquareGlyph&);
        int32_t result;
    } cases[] = {
        {"index beyond the vertices", [](SquareGlyph& g) { g.surfaces[0][4] = 6; }, orvia::E_INVALIDARG},
        {"list not of triangles", [](SquareGlyph& g) { g.surfaces[2].pop_back(); }, orvia::E_INVALIDARG},
        {"no triangles", [](SquareGlyph& g) { g.surfaces[0].clear(); g.surfaces[2].clear(); }, orvia::E_FAIL},
    };
    for (const Case& c : cases) {
        SquareGlyph glyph;
        c.spoil(glyph);
        C3DTextVBO vbo;
        vbo.SetCacheArrays(&glyph);
        EXPECT_EQ(vbo.Load(nullptr, C3DTextVBO::kLoadFromCache), c.result) << c.what;
        EXPECT_TRUE(vbo.IsEmpty()) << c.what;
        EXPECT_FALSE(vbo.IsShared()) << c.what;
    }
    C3DTextVBO vbo;
    EXPECT_EQ(vbo.Load(nullptr, 2), orvia::E_INVALIDARG);
}

TEST(TextVboTest, RecordKeepsTheSharedFlagAndTheCounts)
{
    SquareGlyph glyph;
    C3DTextVBO vbo;
    vbo.SetCacheArrays(&glyph);
    ASSERT_EQ(vbo.Load(nullptr, C3DTextVBO::kLoadFromCache), kVboOk);
    const std::vector<uint8_t> expected = Words({1, C3DTextVBO::kRecordShared | C3DTextVBO::kRecordLoaded, 6, 0, 6, 6, 8});
    EXPECT_EQ(Store(vbo), expected);

    C3DTextVBO loaded;
    Load(loaded, expected);
    EXPECT_TRUE(loaded.IsShared());
    EXPECT_FALSE(loaded.StoredLayoutMatches()) << "nothing built yet";
    loaded.SetCacheArrays(&glyph);
    ASSERT_EQ(loaded.Load(nullptr, C3DTextVBO::kLoadFromCache), kVboOk);
    EXPECT_TRUE(loaded.StoredLayoutMatches());

    C3DTextVBO empty;
    EXPECT_EQ(Store(empty), Words({1, 0, 0, 0, 0, 0, 0}));
    Load(empty, Words({1, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(empty.StoredLayoutMatches());
    EXPECT_FALSE(empty.IsShared());
}

TEST(TextVboTest, BadRecordsThrowTheArchiveException)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int cause;
    } cases[] = {
        {"empty", {}, CArchiveException::endOfFile},
        {"version 2", Words({2, 0, 0, 0, 0, 0, 0}), CArchiveException::badSchema},
        {"unknown flag", Words({1, 4, 0, 0, 0, 0, 0}), CArchiveException::badSchema},
        {"negative count", Words({1, 0, 0xFFFFFFFD, 0, 0, 0, 0}), CArchiveException::badSchema},
        {"count not of triangles", Words({1, 0, 4, 0, 0, 0, 0}), CArchiveException::badSchema},
        {"short", Words({1, 0, 3, 0}), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        C3DTextVBO vbo;
        vbo.SetShared(true);
        try {
            Load(vbo, c.bytes);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
        EXPECT_TRUE(vbo.IsShared()) << c.what << ": a bad record changes nothing";
    }
}

// Finds the pair whose inner point is (x, y); its direction, or false.
bool DirectionAt(const EdgeRingData& ring, float x, float y, float* dx, float* dy)
{
    for (int32_t pair = 0; pair < ring.PairCount(); ++pair) {
        if (ring.vertices[static_cast<size_t>(pair) * 6] == x && ring.vertices[static_cast<size_t>(pair) * 6 + 1] == y) {
            *dx = ring.directions[static_cast<size_t>(pair) * 2];
            *dy = ring.directions[static_cast<size_t>(pair) * 2 + 1];
            return true;
        }
    }
    return false;
}

TEST(TextVboTest, EdgeRingOfASquareMitresOrBevelsItsCorners)
{
    SquareGlyph glyph;
    C3DTextVBO vbo;
    vbo.SetCacheArrays(&glyph);
    ASSERT_EQ(vbo.Load(nullptr, C3DTextVBO::kLoadFromCache), kVboOk);
    // A right-angle corner's mitre is sqrt(2) long.
    const struct
    {
        float threshold;
        bool fix;
        int32_t pairs;   // four corners, one or two pairs each, and the first repeated
    } cases[] = {{1.0f, false, 5}, {20.0f, true, 5}, {1.5f, true, 5}, {1.4f, true, 9}, {1.0f, true, 9},
                 {0.0f, true, 9}};
    for (const auto& c : cases) {
        EdgeRingData ring;
        ASSERT_TRUE(vbo.BuildEdgeRing(&ring, c.threshold, c.fix)) << c.threshold;
        EXPECT_EQ(ring.PairCount(), c.pairs) << c.threshold << " " << c.fix;
        ASSERT_EQ(ring.strips.size(), 1u);
        EXPECT_EQ(ring.strips[0].firstVertex, 0);
        EXPECT_EQ(ring.strips[0].vertexCount, c.pairs * 2);
        EXPECT_EQ(ring.ringVertexCount, c.pairs * 2);
        EXPECT_EQ(ring.directions.size(), static_cast<size_t>(c.pairs) * 2);
        EXPECT_EQ(ring.faceVertices.size(), 2u * 3u * 3u) << "the Face group's two triangles";
        const size_t last = static_cast<size_t>(c.pairs - 1) * 6;
        EXPECT_EQ(ring.vertices[last], ring.vertices[0]) << "closed: the first pair again";
        EXPECT_EQ(ring.vertices[3], ring.vertices[0]) << "the outer point starts on the inner one";
    }
    EdgeRingData ring;
    ASSERT_TRUE(vbo.BuildEdgeRing(&ring, 1.0f, false));
    float dx = 0, dy = 0;
    ASSERT_TRUE(DirectionAt(ring, 1, 0, &dx, &dy));
    EXPECT_FLOAT_EQ(dx, 1.0f) << "outwards: right and down at the bottom-right corner";
    EXPECT_FLOAT_EQ(dy, -1.0f);
    ASSERT_TRUE(DirectionAt(ring, 0, 1, &dx, &dy));
    EXPECT_FLOAT_EQ(dx, -1.0f);
    EXPECT_FLOAT_EQ(dy, 1.0f);
}

// A square frame: outer (0,0)-(3,3), hole (1,1)-(2,2), front face only.
class FrameGlyph : public SquareGlyph
{
public:
    FrameGlyph()
    {
        vertices = {At(0, 0, 0), At(3, 0, 0), At(3, 3, 0), At(0, 3, 0),
                    At(1, 1, 0), At(2, 1, 0), At(2, 2, 0), At(1, 2, 0)};
        surfaces[0] = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
        surfaces[2].clear();
    }
};

TEST(TextVboTest, EdgeRingGoesRoundEveryContourAwayFromTheFilledArea)
{
    FrameGlyph glyph;
    C3DTextVBO vbo;
    vbo.SetCacheArrays(&glyph);
    ASSERT_EQ(vbo.Load(nullptr, C3DTextVBO::kLoadFromCache), kVboOk);
    EdgeRingData ring;
    ASSERT_TRUE(vbo.BuildEdgeRing(&ring, 1.0f, false));
    ASSERT_EQ(ring.strips.size(), 2u);
    EXPECT_EQ(ring.strips[0].vertexCount, 10);
    EXPECT_EQ(ring.strips[1].vertexCount, 10);
    EXPECT_EQ(ring.strips[1].firstVertex, 10);
    float dx = 0, dy = 0;
    ASSERT_TRUE(DirectionAt(ring, 0, 0, &dx, &dy));
    EXPECT_FLOAT_EQ(dx, -1.0f);
    EXPECT_FLOAT_EQ(dy, -1.0f);
    ASSERT_TRUE(DirectionAt(ring, 1, 1, &dx, &dy));
    EXPECT_FLOAT_EQ(dx, 1.0f) << "into the hole";
    EXPECT_FLOAT_EQ(dy, 1.0f);
}

TEST(TextVboTest, NoContourNoRing)
{
    SquareGlyph glyph;
    glyph.surfaces[0].clear();  // only the side wall
    C3DTextVBO vbo;
    vbo.SetCacheArrays(&glyph);
    ASSERT_EQ(vbo.Load(nullptr, C3DTextVBO::kLoadFromCache), kVboOk);
    EdgeRingData ring;
    ring.strips.push_back({0, 4});
    EXPECT_FALSE(vbo.BuildEdgeRing(&ring, 1.0f, true));
    EXPECT_TRUE(ring.strips.empty()) << "cleared";
    EXPECT_FALSE(vbo.BuildEdgeRing(nullptr, 1.0f, true));
    C3DTextVBO empty;
    EXPECT_FALSE(empty.BuildEdgeRing(&ring, 1.0f, false));
}

} // namespace
} // namespace orvia::test
