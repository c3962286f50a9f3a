// The key records that the edge rays and the sketch share, through each
// effect as the timeline drives it: colour and the fourth value keyed by
// their own subsets of keys, records following their "AoE" keys, the
// stored form with its refusals; the sketch's lighting and line width.

#include "EffectTestSupport.h"

#include "effects/rays/EdgeRays.h"
#include "effects/rays/SketchEffect.h"
#include "render/VBO.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orvia::test::effects;
using orvia::effects::kUnsetComponent;

class EdgeRayKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        node = orvia::test::MakeNode(0, QStringLiteral("Logo"));
        node->AddRef();
        ASSERT_TRUE(node->ResizeTransformation(200.0f, 0, 0));
        auto made = std::make_unique<CEdgeRays>(node->GetPrimitive());
        rays = made.get();
        node->GetPrimitive()->InsertObjectEffect(std::move(made), -1);
    }
    void TearDown() override { node->Release(); }

    void At(int32_t frame) { node->GetActiveTransformation()->SetCurrentFrame(frame); }

    CNode* node = nullptr;
    CEdgeRays* rays = nullptr;
};

TEST_F(EdgeRayKeys, AColourOnlyKeyLeavesTheIntensityToTheFirstKey)
{
    EXPECT_EQ(rays->GetStartFrame(), -1);
    At(0);
    rays->SetColour(1.0f, 0.0f, 0.0f);
    rays->SetIntensity(0.1f);
    rays->SetKey(CEdgeRays::kAllGroups);
    At(20);
    rays->SetColour(0.0f, 0.0f, 1.0f);
    rays->SetIntensity(0.9f);
    rays->SetKey(CEdgeRays::kColourGroup);
    EXPECT_FLOAT_EQ(rays->GetKeys().at(20)->value, kUnsetComponent);
    At(10);
    rays->EvaluateKeys();
    EXPECT_FLOAT_EQ(rays->GetColour()[0], 0.5f);
    EXPECT_FLOAT_EQ(rays->GetColour()[1], 0.0f);
    EXPECT_FLOAT_EQ(rays->GetColour()[2], 0.5f);
    EXPECT_FLOAT_EQ(rays->GetIntensity(), 0.1f);
    EXPECT_EQ(rays->GetStartFrame(), 0);
}

TEST_F(EdgeRayKeys, MovingTheAoEKeyMovesTheRecord)
{
    At(0);
    rays->SetKey(CEdgeRays::kAllGroups);
    At(10);
    rays->SetKey(CEdgeRays::kIntensityGroup);
    ASSERT_TRUE(node->MoveKey(orvia::attr::AoE, 10, 15));
    ASSERT_TRUE(node->ResizeTransformation(210.0f, 0, 0));
    EXPECT_EQ(rays->GetKeys().count(10), 0u);
    ASSERT_EQ(rays->GetKeys().count(15), 1u);
    EXPECT_EQ(rays->GetKeys().at(15)->frame, 15);
    At(5);
    EXPECT_EQ(rays->GetNextKeyFrame(), 15);
    EXPECT_EQ(rays->GetPrevKeyFrame(), 0);
    node->GetPrimitive()->RemoveEffectAt(0);
    EXPECT_FALSE(node->GetActiveTransformation()->HasKeyTrack(orvia::attr::AoE));
}

TEST_F(EdgeRayKeys, WithoutALightOrABufferNoRaysAreMade)
{
    orvia::VboEdges made;
    EXPECT_FALSE(rays->ComputeRays(&made));
    EXPECT_EQ(made.count, 0);
    // The colours of two quads: the edge at the intensity, the far end clear.
    rays->SetColour(0.2f, 0.4f, 0.6f);
    rays->SetIntensity(0.3f);
    const std::vector<float> colours = rays->RayColours(2);
    ASSERT_EQ(colours.size(), 32u);
    EXPECT_FLOAT_EQ(colours[3], 0.3f);
    EXPECT_FLOAT_EQ(colours[7], 0.3f);
    EXPECT_FLOAT_EQ(colours[11], 0.0f);
    EXPECT_FLOAT_EQ(colours[15], 0.0f);
    EXPECT_FLOAT_EQ(colours[16 + 3], 0.3f);
}

Bytes RaysRecord(int32_t keys)
{
    Bytes b;
    for (float v : {1.0f, 0.5f, 0.25f, 0.2f}) {
        AddFloat(b, v);
    }
    Add32(b, static_cast<uint32_t>(keys));
    for (int32_t k = 0; k < keys; ++k) {
        Add32(b, static_cast<uint32_t>(k * 10));
        for (float v : {0.1f, 0.2f, 0.3f}) {
            AddFloat(b, v);
        }
        AddFloat(b, k == 0 ? 0.4f : kUnsetComponent);
    }
    return b;
}

TEST(StoredEdgeRays, ZeroKeysKeepTheStoredValuesAndDamagedCountsAreRefused)
{
    CEdgeRays rays(nullptr);
    ASSERT_EQ(Load(RaysRecord(0), [&](CArchive& ar) { rays.Serialize(ar); }), -1);
    EXPECT_TRUE(rays.GetKeys().empty());
    EXPECT_FLOAT_EQ(rays.GetColour()[2], 0.25f);
    EXPECT_FLOAT_EQ(rays.GetIntensity(), 0.2f);
    for (uint32_t count : {0xFFFFFFFFu, 3u}) {
        Bytes bad = RaysRecord(2);
        for (int i = 0; i < 4; ++i) {
            bad[16 + i] = static_cast<uint8_t>(count >> (8 * i));
        }
        CEdgeRays other(nullptr);
        EXPECT_EQ(Load(bad, [&](CArchive& ar) { other.Serialize(ar); }), CArchiveException::badSchema) << count;
        EXPECT_TRUE(other.GetKeys().empty());
        EXPECT_FLOAT_EQ(other.GetIntensity(), 0.1f);
    }
}

class SketchKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        node = orvia::test::MakeNode(0, QStringLiteral("Drawn"));
        node->AddRef();
        ASSERT_TRUE(node->ResizeTransformation(200.0f, 0, 0));
        node->GetPrimitive()->SetLighting(true);
    }
    void TearDown() override { node->Release(); }

    CNode* node = nullptr;
};

TEST_F(SketchKeys, RemovingTheSketchRestoresTheLightingItFound)
{
    CPrimitive* object = node->GetPrimitive();
    auto made = std::make_unique<CSketchEffect>(object);
    EXPECT_FALSE(object->GetLighting());
    EXPECT_TRUE(made->GetSavedLighting());
    object->InsertObjectEffect(std::move(made), -1);
    object->SetLighting(false);
    object->RemoveEffectAt(0);
    EXPECT_TRUE(object->GetLighting());
}

TEST_F(SketchKeys, GroupsKeyTheDetailOrTheColourAndTheWidthIsNotStored)
{
    CPrimitive* object = node->GetPrimitive();
    auto made = std::make_unique<CSketchEffect>(object);
    CSketchEffect* sketch = made.get();
    object->InsertObjectEffect(std::move(made), -1);
    node->GetActiveTransformation()->SetCurrentFrame(0);
    sketch->SetKey(CSketchEffect::kAllGroups);
    node->GetActiveTransformation()->SetCurrentFrame(30);
    sketch->SetDetail(0.5f);
    sketch->SetKey(CSketchEffect::kDetailGroup);
    EXPECT_FLOAT_EQ(sketch->GetKeys().at(30)->value, 0.5f);
    EXPECT_FLOAT_EQ(sketch->GetKeys().at(30)->red, kUnsetComponent);
    sketch->SetLineWidth(6);
    const Bytes stored = Store([&](CArchive& ar) { sketch->Serialize(ar); });
    EXPECT_EQ(stored.size(), 16u + 4u + 2u * 20u);
    CSketchEffect read(nullptr);
    read.SetLineWidth(4);
    ASSERT_EQ(Load(stored, [&](CArchive& ar) { read.Serialize(ar); }), -1);
    EXPECT_EQ(read.GetLineWidth(), 1);
    EXPECT_EQ(read.GetKeys().size(), 2u);
    EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), stored);
}

// A unit cube: twelve edges meet at right angles, the diagonals of its faces are flat.
class SketchCubeBuffer : public CVBO
{
public:
    int32_t Load(int32_t) override
    {
        std::vector<orvia::VboVertex> vertices(8);
        for (int i = 0; i < 8; ++i) {
            vertices[i].position[0] = (i & 1) ? 0.5f : -0.5f;
            vertices[i].position[1] = (i & 2) ? 0.5f : -0.5f;
            vertices[i].position[2] = (i & 4) ? 0.5f : -0.5f;
        }
        orvia::VboGroup group;
        group.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                         2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        SetGeometry(std::move(vertices), {group}, false, false);
        return 0;
    }
};

TEST(SketchLines, SmallDetailChangesKeepTheLinesAndLargerOnesExtractThemAgain)
{
    SketchCubeBuffer cube;
    ASSERT_EQ(cube.Load(0), 0);
    CSketchEffect sketch(nullptr);
    sketch.SetDetail(0.96f);
    EXPECT_EQ(sketch.UpdateLines(cube), 12);
    EXPECT_EQ(sketch.GetExtractionCount(), 1);
    sketch.SetDetail(0.96005f);
    EXPECT_EQ(sketch.UpdateLines(cube), 12);
    EXPECT_EQ(sketch.GetExtractionCount(), 1) << "0.00005 keeps the lines";
    sketch.SetDetail(0.961f);
    EXPECT_EQ(sketch.UpdateLines(cube), 12);
    EXPECT_EQ(sketch.GetExtractionCount(), 2) << "0.001 extracts them again";
    // A detail below the right angle's cosine leaves no feature edge: nothing
    // to draw, and the next frame tries again.
    sketch.SetDetail(-0.5f);
    EXPECT_EQ(sketch.UpdateLines(cube), 0);
    EXPECT_EQ(sketch.UpdateLines(cube), 0);
    EXPECT_EQ(sketch.GetExtractionCount(), 4);
}

TEST(SketchDetail, TheDetailIsTheCosineOfTheFeatureAngle)
{
    EXPECT_NEAR(CSketchEffect::DetailAngle(0.0f), 90.0f, 1e-4);
    EXPECT_NEAR(CSketchEffect::DetailAngle(0.5f), 60.0f, 1e-3);
    EXPECT_GT(CSketchEffect::DetailAngle(1.0f), 0.0f); // every bent edge, never no angle
}

} // namespace
