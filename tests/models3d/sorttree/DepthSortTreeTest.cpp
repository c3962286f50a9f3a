// The depth-sort tree: plane tests and splits at their tolerances, the
// partition a few planes make, the drawing order from either side, its
// stored form (byte-exact round trip, bad records refused, deep trees read
// without recursion) and a tree built from a model read from text.

#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelValidation.h"
#include "models3d/sorttree/DepthSortTree.h"
#include "models3d/wavefront/ObjReader.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptCollector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using orvia::DepthSortTree;
using orvia::PlaneSide;
using orvia::SortPolygon;
using orvia::SortVec3;

SortPolygon Triangle(SortVec3 a, SortVec3 b, SortVec3 c, int32_t material = 0)
{
    SortPolygon p;
    p.vertices = {a, b, c};
    p.normals = {SortVec3{0, 0, 1}, SortVec3{0, 0, 1}, SortVec3{0, 0, 1}};
    p.material = material;
    EXPECT_TRUE(p.TakePlaneFromVertices());
    return p;
}

// A triangle lying in the plane z = `z`, facing +Z.
SortPolygon AtZ(float z, int32_t material)
{
    return Triangle({0, 0, z}, {1, 0, z}, {0, 1, z}, material);
}

std::vector<uint8_t> Store(const DepthSortTree& tree)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    tree.Write(ar);
    ar.Close();
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void Load(DepthSortTree& tree, const std::vector<uint8_t>& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    tree.Read(ar);
}

std::vector<int32_t> DrawnMaterials(const DepthSortTree& tree, SortVec3 eye)
{
    std::vector<int32_t> drawn;
    tree.VisitInDrawingOrder(eye, [&](const SortPolygon& p) { drawn.push_back(p.material); });
    return drawn;
}

TEST(DepthSortTreeTest, SplitsAtTheirTolerances)
{
    const SortPolygon plane = AtZ(0.0f, 0);
    struct Case
    {
        const char* what;
        SortPolygon polygon;
        PlaneSide side;
    };
    const Case cases[] = {
        {"coplanar, facing away", Triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), PlaneSide::Coplanar},
        {"all in front", AtZ(1.0f, 1), PlaneSide::Front},
        {"all behind", AtZ(-1.0f, 1), PlaneSide::Back},
        {"straddling", Triangle({0, 0, -1}, {1, 0, 1}, {0, 1, 1}), PlaneSide::Spanning},
        {"a vertex 0.000005 off the plane", Triangle({0, 0, 0.000005f}, {1, 0, 1}, {0, 1, 1}), PlaneSide::Front},
        {"a sliver behind", Triangle({0, 0, -0.00002f}, {1, 0, 1}, {0, 0.001f, 1}), PlaneSide::Front},
        {"an edge meeting the plane a hair from its start", Triangle({0, 0, -0.00002f}, {0, 0, 10}, {1, 0, 10}),
         PlaneSide::Front},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SortPolygon front;
        SortPolygon back;
        EXPECT_EQ(orvia::SplitPolygon(c.polygon, plane, &front, &back), c.side);
        if (c.side == PlaneSide::Spanning) {
            EXPECT_EQ(front.vertices.size(), 4u);
            EXPECT_EQ(back.vertices.size(), 3u);
            EXPECT_EQ(front.normals.size(), front.vertices.size());
            for (const SortVec3& v : back.vertices)
                EXPECT_LE(v[2], 0.0f);
        }
    }
}

TEST(DepthSortTreeTest, CoplanarTrianglesShareANodeAndOneTriangleIsTheRoot)
{
    DepthSortTree one;
    EXPECT_EQ(one.Build({AtZ(0.0f, 7)}, 1), 1u);
    EXPECT_EQ(one.Root().polygons.size(), 1u);
    EXPECT_FALSE(one.Root().front);
    EXPECT_FALSE(one.Root().back);

    DepthSortTree two;
    EXPECT_EQ(two.Build({AtZ(0.0f, 1), Triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 2)}, 5), 2u);
    EXPECT_EQ(two.Root().polygons.size(), 2u);

    DepthSortTree none;
    EXPECT_EQ(none.Build({}, 1), 0u);
    EXPECT_FALSE(none.IsBuilt());
}

TEST(DepthSortTreeTest, NearSideIsDrawnFirstWhateverTheBuildOrder)
{
    const std::vector<SortPolygon> layers = {AtZ(0.0f, 0), AtZ(1.0f, 1), AtZ(2.0f, 2)};
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        DepthSortTree tree;
        ASSERT_EQ(tree.Build(layers, seed), 3u);
        EXPECT_EQ(DrawnMaterials(tree, {0, 0, 10}), (std::vector<int32_t>{2, 1, 0}));
        EXPECT_EQ(DrawnMaterials(tree, {0, 0, -10}), (std::vector<int32_t>{0, 1, 2}));
        // Between the layers: 1 hides 0, and 2 (on the other side) hides neither.
        const std::vector<int32_t> between = DrawnMaterials(tree, {0, 0, 1.5f});
        ASSERT_EQ(between.size(), 3u);
        EXPECT_LT(std::find(between.begin(), between.end(), 1), std::find(between.begin(), between.end(), 0));
    }
    // A straddling triangle is cut in two: both halves are drawn, each on its side.
    DepthSortTree cut;
    cut.Build({AtZ(0.0f, 0)}, 1);
    cut.Build({Triangle({0, 0, -1}, {1, 0, 1}, {0, 1, 1}, 5)}, 1);
    EXPECT_EQ(cut.CountPolygons(), 3u);
    EXPECT_EQ(DrawnMaterials(cut, {0, 0, 10}), (std::vector<int32_t>{5, 0, 5}));
}

TEST(DepthSortTreeTest, StoredFormRoundTripsByteForByte)
{
    orvia::PromptCollector prompts;
    auto cube = orvia::ReadObjModelText(
        QStringLiteral("/m/cube.obj"),
        "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\nvt 0 0\nvt 1 1\n"
        "g a\nf 1/1 4/2 3/1 2/2\nf 5 6 7 8\ng b\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\nf 1 9 2\n",
        0, nullptr);
    ASSERT_TRUE(cube);
    ASSERT_TRUE(orvia::ValidateModel(*cube));  // "f 1 9 2" becomes the empty triangle
    const std::vector<SortPolygon> polygons = DepthSortTree::ModelToPolygons(*cube);
    EXPECT_EQ(polygons.size(), 12u);
    DepthSortTree tree;
    tree.Build(polygons, 42);
    tree.MinusZ().plane = AtZ(0.0f, 0);
    tree.MinusZ().polygons.push_back(AtZ(0.0f, 3));
    const std::vector<uint8_t> stored = Store(tree);

    DepthSortTree loaded;
    Load(loaded, stored);
    EXPECT_EQ(loaded.CountPolygons(), tree.CountPolygons());
    EXPECT_EQ(Store(loaded), stored);
    EXPECT_EQ(DrawnMaterials(loaded, {3, 4, 5}), DrawnMaterials(tree, {3, 4, 5}));
}

TEST(DepthSortTreeTest, BadStoredTreesAreRefused)
{
    DepthSortTree tree;
    tree.Build({AtZ(0.0f, 0), AtZ(1.0f, 1)}, 3);
    const std::vector<uint8_t> good = Store(tree);

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int cause;
    };
    std::vector<uint8_t> negative = good;
    // Version (4), list flags (1), child flags (1), plane (20): the vertex count.
    negative[26] = 0xFF, negative[27] = 0xFF, negative[28] = 0xFF, negative[29] = 0xFF;
    std::vector<uint8_t> huge = good;
    huge[26] = 0xFF, huge[27] = 0xFF, huge[28] = 0xFF, huge[29] = 0x7F;
    std::vector<uint8_t> marker = good;
    marker[26 + 16 + 8] = 7;  // the first list marker after the root's plane
    const Case cases[] = {
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 3), CArchiveException::endOfFile},
        {"negative count", negative, CArchiveException::badSchema},
        {"count past the stream", huge, CArchiveException::endOfFile},
        {"bad list marker", marker, CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DepthSortTree loaded;
        try {
            Load(loaded, c.bytes);
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_FALSE(loaded.IsBuilt());
    }

    CMemFile file(std::span<const uint8_t>(good.data(), good.size()));
    CArchive loading(&file, CArchive::load);
    EXPECT_THROW(tree.Write(loading), CArchiveException);
}

TEST(DepthSortTreeTest, DeepStoredTreeReadsAndGoesWithoutRecursion)
{
    // A chain of 200000 front children, each with an empty list.
    std::vector<uint8_t> bytes = {1, 0, 0, 0, 0};
    auto plane = [&bytes] {
        bytes.insert(bytes.end(), 44, 0);  // 5 words of plane, 4 counts, no elements...
        bytes.resize(bytes.size() - 44 + 36);
        bytes.insert(bytes.end(), {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});  // flag, material
    };
    constexpr int kDepth = 200000;
    for (int i = 0; i < kDepth; ++i) {
        bytes.push_back(i + 1 < kDepth ? 2 : 0);
        plane();
        bytes.push_back(0);
    }
    DepthSortTree tree;
    Load(tree, bytes);
    EXPECT_EQ(tree.CountPolygons(), 0u);
    EXPECT_EQ(Store(tree), bytes);
    EXPECT_TRUE(DrawnMaterials(tree, {0, 0, 1}).empty());
    tree.Free();
    EXPECT_FALSE(tree.IsBuilt());
}

TEST(DepthSortTreeTest, EyeFromTheInverseModelView)
{
    // Translation by (1, 2, 3) after a scale of 2: the eye sits at -(1, 2, 3) / 2.
    const float m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    float inverse[16] = {};
    ASSERT_TRUE(orvia::InvertAffineMatrix(m, inverse));
    const float origin[4] = {0, 0, 0, 1};
    const SortVec3 eye = orvia::TransformPoint(inverse, origin);
    EXPECT_FLOAT_EQ(eye[0], -0.5f);
    EXPECT_FLOAT_EQ(eye[1], -1.0f);
    EXPECT_FLOAT_EQ(eye[2], -1.5f);
    const float singular[16] = {};
    float kept[16] = {7};
    EXPECT_FALSE(orvia::InvertAffineMatrix(singular, kept));
    EXPECT_EQ(kept[0], 7.0f);
}

} // namespace
