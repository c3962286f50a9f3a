// Facet normals, crease-angle smoothing, unit scaling, winding reversal,
// planar coordinates and group extraction on small models read from text.

#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelGeometry.h"
#include "models3d/mesh/ModelValidation.h"
#include "models3d/wavefront/ObjReader.h"
#include "platform/prompt/PromptCollector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using orvia::MeshModel;

const char* const kCube =
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "g cube\n"
    "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n";

std::unique_ptr<MeshModel> FromText(const char* text)
{
    orvia::PromptCollector prompts;
    auto model = orvia::ReadObjModelText(QStringLiteral("/models/test.obj"), text, 0, nullptr);
    if (model)
        orvia::ValidateModel(*model);
    return model;
}

float Length(const std::vector<float>& a, uint32_t i)
{
    return std::sqrt(a[i * 3] * a[i * 3] + a[i * 3 + 1] * a[i * 3 + 1] + a[i * 3 + 2] * a[i * 3 + 2]);
}

TEST(ModelGeometryTest, CubeSmoothsToItsCreaseAngle)
{
    struct Case
    {
        float angle;
        uint32_t normals;
    };
    for (const Case c : {Case{15.0f, 24}, Case{90.0f, 8}}) {
        SCOPED_TRACE(c.angle);
        auto cube = FromText(kCube);
        ASSERT_TRUE(cube);
        ASSERT_EQ(cube->TriangleCount(), 12u);
        orvia::ComputeFacetNormals(*cube);
        orvia::SmoothVertexNormals(*cube, c.angle);
        EXPECT_EQ(cube->normalCount, c.normals);
        EXPECT_EQ(cube->normals[0], 0.0f);
        for (uint32_t i = 1; i <= cube->normalCount; ++i)
            EXPECT_NEAR(Length(cube->normals, i), 1.0f, 1e-5f);
        for (const orvia::MeshTriangle& t : cube->triangles) {
            for (const uint32_t n : t.normal)
                EXPECT_TRUE(cube->IsNormalIndex(n));
        }
    }
    // At 15 degrees every corner's normal is its face's own.
    auto cube = FromText(kCube);
    orvia::ComputeFacetNormals(*cube);
    orvia::SmoothVertexNormals(*cube, 15.0f);
    for (const orvia::MeshTriangle& t : cube->triangles) {
        for (const uint32_t n : t.normal) {
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_FLOAT_EQ(cube->normals[n * 3 + axis], cube->facetNormals[t.facetNormal * 3 + axis]);
        }
    }
}

TEST(ModelGeometryTest, UnitizeScalesAboutTheCentre)
{
    auto model = FromText("v -1 0 0\nv 3 1 1\nv 0 0 1\nf 1 2 3\n");
    ASSERT_TRUE(model);
    EXPECT_FLOAT_EQ(orvia::UnitizeModel(*model), 0.5f);
    // (-1, 0, 0) - (1, 0.5, 0.5) = (-2, -0.5, -0.5), halved.
    EXPECT_FLOAT_EQ(model->vertices[3], -1.0f);
    EXPECT_FLOAT_EQ(model->vertices[4], -0.25f);
    EXPECT_FLOAT_EQ(model->vertices[5], -0.25f);
    EXPECT_FLOAT_EQ(model->vertices[6], 1.0f);
}

TEST(ModelGeometryTest, TwoReversalsAreTheIdentity)
{
    auto cube = FromText(kCube);
    orvia::ComputeFacetNormals(*cube);
    orvia::SmoothVertexNormals(*cube, 30.0f);
    const std::vector<orvia::MeshTriangle> triangles = cube->triangles;
    const std::vector<float> normals = cube->normals;
    const std::vector<float> facets = cube->facetNormals;
    orvia::ReverseWinding(*cube);
    EXPECT_EQ(cube->triangles[0].vertex[0], triangles[0].vertex[2]);
    EXPECT_FLOAT_EQ(cube->normals[3], -normals[3]);
    orvia::ReverseWinding(*cube);
    EXPECT_EQ(0, std::memcmp(cube->triangles.data(), triangles.data(), triangles.size() * sizeof(triangles[0])));
    EXPECT_EQ(cube->normals, normals);
    EXPECT_EQ(cube->facetNormals, facets);
}

TEST(ModelGeometryTest, PlanarCoordinatesOfAFlatModelRunFromZeroToOne)
{
    auto model = FromText("v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\nf 1 2 3 4\n");
    ASSERT_TRUE(model);
    orvia::PlanarTextureCoords(*model);
    ASSERT_EQ(model->texCoordCount, 4u);
    EXPECT_FLOAT_EQ(model->texCoords[2], 0.0f);
    EXPECT_FLOAT_EQ(model->texCoords[3], 0.0f);
    EXPECT_FLOAT_EQ(model->texCoords[6], 1.0f);
    EXPECT_FLOAT_EQ(model->texCoords[7], 1.0f);
    EXPECT_EQ(model->triangles[1].texCoord[2], 4u);
}

TEST(ModelGeometryTest, ExtractedGroupHasItsOwnCornersAndMaterial)
{
    auto model = FromText("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\ng a\nf 1 2 3\ng b\nf 1 3 4\n");
    ASSERT_TRUE(model);
    const orvia::MeshGroup& b = *model->groups[model->FindGroupIndex("b")];
    auto part = orvia::ExtractGroup(*model, b);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->vertexCount, 3u);
    EXPECT_EQ(part->TriangleCount(), 1u);
    EXPECT_EQ(part->triangles[0].vertex[2], 2u);
    EXPECT_FLOAT_EQ(part->vertices[2 * 3 + 1], 1.0f);  // corner 2 is source vertex 4 (0, 1, 0)
    ASSERT_EQ(part->MaterialCount(), 1u);
    EXPECT_EQ(part->materials[0]->name, "b");
    EXPECT_EQ(part->groups[0]->name, "b");
}

TEST(ModelGeometryTest, NeutralisedTrianglesNeverReachOutsideTheArrays)
{
    // Indices past the count and relative ones: validation turns them into
    // the empty triangle, which the smoothing and the facets treat as any.
    auto model = FromText("v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\nf 9 -1 2\nf 0 1 2\n");
    ASSERT_TRUE(model);
    orvia::ComputeFacetNormals(*model);
    orvia::SmoothVertexNormals(*model, 15.0f);
    for (const orvia::MeshTriangle& t : model->triangles) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_TRUE(model->IsVertexIndex(t.vertex[c]));
            // A corner a degenerate triangle repeats keeps normal entry 0, (0, 0, 0).
            EXPECT_LT(size_t{t.normal[c]} * 3 + 2, model->normals.size());
        }
    }
}

} // namespace
