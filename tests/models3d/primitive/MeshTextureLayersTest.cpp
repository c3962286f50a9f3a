// The render targets an output draws 3D templates into, asked of a mesh's
// texture layers the way the output asks (CFrameBuffer::GetObjectFbo through
// the installed object-texture-layers service): one target per existing
// layer, kept by the layer, cleared before each drawing; the nodes of other
// primitives go on to the next part.

#include "MeshPrimitiveTestSupport.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"

#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "models3d/primitive/MeshTextureLayers.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/services/ServiceSlot.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::test::mesh;

// The part after the meshes' (the plug-in objects', say): counts what it is handed.
class HandedOnLayers : public orvia::IObjectTextureLayers
{
public:
    std::unique_ptr<orvia::CFrameBufferObject>* GetLayerFboSlot(CNode&, int32_t, int32_t) override
    {
        ++asked;
        return &slot;
    }
    bool ClearsBeforeDrawing(const CNode&) const override { return false; }

    std::unique_ptr<orvia::CFrameBufferObject> slot;
    int asked = 0;
};

class MeshTextureLayersTest : public orvia::test::SceneTest
{
protected:
    HandedOnLayers m_next;
    orvia::CMeshTextureLayers m_layers{&m_next};
    orvia::ScopedService<orvia::IObjectTextureLayers> m_service{&m_layers};
    MeshFolder m_folder;
    orvia::PromptCollector m_prompts;
};

TEST_F(MeshTextureLayersTest, EachExistingLayerKeepsOneTargetOfItsOwn)
{
    CSceneGraph scene(false);
    std::unique_ptr<C3DObjectPrimitive> loaded = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
    ASSERT_TRUE(loaded);
    C3DObjectPrimitive* cube = loaded.get();
    CNode* node = orvia::test::camlight::AddNode(scene, loaded.release(), QStringLiteral("Cube"));
    ASSERT_NE(node, nullptr);

    orvia::CFrameBufferObject* target = orvia::CFrameBuffer::GetObjectFbo(node, 2, 0);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetName(), QStringLiteral("Cube:2:0"));
    EXPECT_EQ(cube->GetGroupMaterialLayer(1, 0)->objectFrameBuffer.get(), target) << "the layer owns it";
    EXPECT_EQ(orvia::CFrameBuffer::GetObjectFbo(node, 2, 0), target) << "asked again, the same target";
    EXPECT_NE(orvia::CFrameBuffer::GetObjectFbo(node, 1, 0), target) << "another surface, another target";
    EXPECT_TRUE(m_layers.ClearsBeforeDrawing(*node));

    const struct
    {
        int32_t surface;
        int32_t layer;
        const char* why;
    } missing[] = {{0, 0, "surfaces count from 1"}, {3, 0, "the cube has two surfaces"},
                   {1, 1, "no second layer"}, {1, -1, "no layer before the material"}};
    for (const auto& c : missing)
        EXPECT_EQ(orvia::CFrameBuffer::GetObjectFbo(node, c.surface, c.layer), nullptr) << c.why;
    EXPECT_EQ(m_next.asked, 0) << "a mesh's layers are the meshes' own";
}

TEST_F(MeshTextureLayersTest, OtherPrimitivesGoOnToTheNextPart)
{
    CSceneGraph scene(false);
    CNode* camera = orvia::test::camlight::AddNode(scene, new CPerspectiveCameraPrimitive, QStringLiteral("Camera"));
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(orvia::CFrameBuffer::GetObjectFbo(camera, 1, 0), nullptr);
    EXPECT_EQ(m_next.asked, 1);
    EXPECT_FALSE(m_layers.ClearsBeforeDrawing(*camera)) << "the next part's answer";

    orvia::CMeshTextureLayers last;
    EXPECT_EQ(last.GetLayerFboSlot(*camera, 1, 0), nullptr) << "without a next part no layer";
    EXPECT_FALSE(last.ClearsBeforeDrawing(*camera));
}

} // namespace
