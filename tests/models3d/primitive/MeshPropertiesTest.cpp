// A mesh's materials and layers through the typed property slots of its
// primitive: transparency, colours, layer kinds that append or fail, the
// ids meshes refuse, the polygon count of depth-sorted drawing, surface 0
// reaching only the materials that have the layer, and animated texture
// values keyed on the node per material index and layer.

#include "MeshPrimitiveTestSupport.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"

#include "models3d/primitive/ModelFileLoading.h"
#include "scene/animation/AnimationState.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::test::mesh;
using orvia::MaterialLayer;

class MeshProperties : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_mesh = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
        ASSERT_TRUE(m_mesh);
    }
    MeshFolder m_folder;
    orvia::PromptCollector m_prompts;
    std::unique_ptr<C3DObjectPrimitive> m_mesh;
};

TEST_F(MeshProperties, TransparencyAndColourWriteTheSurfacesMaterial)
{
    ASSERT_TRUE(m_mesh->SetSurfaceDouble(5, 1, 0, 25.0));
    const MaterialLayer* first = m_mesh->GetGroupMaterialLayer(0, 0);
    EXPECT_FLOAT_EQ(first->diffuse[3], 0.75f);
    double read = 0.0;
    ASSERT_TRUE(m_mesh->GetSurfaceDouble(5, 1, 0, &read));
    EXPECT_DOUBLE_EQ(read, 25.0);

    ASSERT_TRUE(m_mesh->SetSurfaceDouble(10, 1, 0, 255.0));
    EXPECT_EQ((std::array<float, 4>{first->diffuse[0], first->diffuse[1], first->diffuse[2], first->diffuse[3]}),
              (std::array<float, 4>{1.0f, 0.0f, 0.0f, 0.75f}));
    EXPECT_EQ((std::array<float, 3>{first->ambient[0], first->ambient[1], first->ambient[2]}),
              (std::array<float, 3>{1.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(m_mesh->GetSurfaceDouble(10, 1, 0, &read));
    EXPECT_DOUBLE_EQ(read, 255.0);
    // Surface 0: every material.
    ASSERT_TRUE(m_mesh->SetSurfaceDouble(10, 0, 0, 0x00FF00));
    for (int32_t g = 0; g < 2; ++g)
        EXPECT_FLOAT_EQ(m_mesh->GetGroupMaterialLayer(g, 0)->diffuse[1], 1.0f);
    EXPECT_FALSE(m_mesh->SetSurfaceDouble(5, 9, 0, 10.0)) << "no ninth surface";
}

TEST_F(MeshProperties, LayerKindsAppendOnlyJustPastTheChain)
{
    const struct
    {
        int32_t layer;
        int32_t kind;
        bool handled;
        int32_t chain;
    } cases[] = {
        {3, 6, false, 1},  // far beyond the end
        {1, 6, true, 2},   // just past it: appended
        {2, 1, false, 2},  // a file kind appends nothing
        {1, 0, true, 1},   // kind 0 removes the layer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << " kind " << c.kind);
        EXPECT_EQ(m_mesh->SetSurfaceInt(14, 1, c.layer, c.kind), c.handled);
        int32_t chain = 0;
        for (const MaterialLayer* l = m_mesh->GetGroupMaterialLayer(0, 0); l; l = l->next.get())
            ++chain;
        EXPECT_EQ(chain, c.chain);
    }
    EXPECT_EQ(m_mesh->GetLiveLayerCount(), 0) << "the live layer went with its record";
}

TEST_F(MeshProperties, SurfaceZeroReachesOnlyMaterialsWithTheLayer)
{
    // The first group's material gets three layers, the other keeps one.
    ASSERT_TRUE(m_mesh->SetSurfaceInt(14, 1, 1, 3));
    ASSERT_TRUE(m_mesh->SetSurfaceInt(14, 1, 2, 3));
    ASSERT_TRUE(m_mesh->SetSurfaceBool(7, 0, 2, true));
    EXPECT_EQ(m_mesh->GetGroupMaterialLayer(0, 2)->flag7, 1);
    EXPECT_EQ(m_mesh->GetGroupMaterialLayer(1, 2), nullptr);
    bool flag = true;
    EXPECT_FALSE(m_mesh->GetSurfaceBool(7, 2, 2, &flag));
    EXPECT_FALSE(flag);
}

TEST_F(MeshProperties, MeshesRefuseSomeIdsAndCountSortedPolygons)
{
    for (const int32_t id : {35, 36, 39}) {
        SCOPED_TRACE(id);
        bool value = false;
        EXPECT_FALSE(m_mesh->SetSurfaceBool(id, 1, 0, true));
        EXPECT_FALSE(m_mesh->GetSurfaceBool(id, 1, 0, &value));
    }
    int32_t count = 0;
    ASSERT_TRUE(m_mesh->GetSurfaceInt(25, 0, 0, &count));
    EXPECT_EQ(count, 12);
    ASSERT_TRUE(m_mesh->SetSurfaceBool(24, 0, 0, true));
    EXPECT_TRUE(m_mesh->GetDepthSortTree().IsBuilt());
    ASSERT_TRUE(m_mesh->GetSurfaceInt(25, 0, 0, &count));
    EXPECT_EQ(count, static_cast<int32_t>(m_mesh->GetSortedPolygonCount()));
    EXPECT_GE(count, 12);
}

TEST_F(MeshProperties, TextureValuesAreKeyedPerMaterialIndexAndLayer)
{
    CSceneGraph scene(false);
    C3DObjectPrimitive* mesh = m_mesh.get();
    CNode* node = orvia::test::camlight::AddNode(scene, m_mesh.release(), QStringLiteral("Cube"));
    ASSERT_NE(node, nullptr);
    // Surface 2 is the group at position 1; the id follows its material.
    const uint32_t material = mesh->GetModel()->groups[1]->material;
    ASSERT_TRUE(mesh->SetSurfaceDouble(17, 2, 1, 2.5));
    const int32_t id = (1 + 201 + 10 * static_cast<int32_t>(material)) * 10 + 1;
    node->InvalidateStateCaches();
    CAnimationState* state = node->GetAnimationState(mesh->GetCurrentFrame(), 0, false);
    ASSERT_NE(state, nullptr);
    EXPECT_DOUBLE_EQ(state->GetAttribute(id, true), 2.5);
    double read = 0.0;
    ASSERT_TRUE(mesh->GetSurfaceDouble(17, 2, 1, &read));
    EXPECT_DOUBLE_EQ(read, 2.5);
}

} // namespace
