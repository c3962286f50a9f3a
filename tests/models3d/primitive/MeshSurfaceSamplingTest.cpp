// How a mesh's texture layers are sampled: each layer takes its own
// environment, wrap and generation, and the filters the mesh keeps for its
// surface at the layer's place in the chain (the surface page's filter
// word, one byte a texture unit). The pool keys a layer's texture by those
// parameters, and gives it back under the same key even when the filters
// changed in between.

#include "MeshPrimitiveTestSupport.h"

#include "gl/TexFilter.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureManager.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::test::mesh;
using orvia::MaterialLayer;

class MeshSurfaceSamplingTest : public orvia::test::HostGLSurfaceTest<>
{
protected:
    MeshSurfaceSamplingTest() : HostGLSurfaceTest(16, 16) {}

    // A card whose material shows `wood.png`, with a second layer of the
    // same picture chained after it.
    std::unique_ptr<C3DObjectPrimitive> Card()
    {
        EXPECT_TRUE(orvia::WritePng(m_folder.Path(QStringLiteral("wood.png")).toStdString(), orvia::Image(4, 4)));
        m_folder.Write(QStringLiteral("card.mtl"), "newmtl wood\nKd 1 1 1\nmap_Kd wood.png\n");
        std::unique_ptr<C3DObjectPrimitive> card = orvia::LoadModelFile(
            m_folder.Write(QStringLiteral("card.obj"), "mtllib card.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\n"
                                                       "vt 1 0\nvt 1 1\nusemtl wood\nf 1/1 2/2 3/3\n"),
            false, false);
        if (!card)
            return card;
        MaterialLayer& material = *card->GetModel()->materials.at(0);
        material.next = std::make_unique<MaterialLayer>();
        MaterialLayer& second = *material.next;
        second.parent = &material;
        second.owner = card.get();
        second.groupIndex = material.groupIndex;
        second.textureFile = material.textureFile;
        second.kind = orvia::TextureLayerKind::File;
        second.wrapMode = GL_CLAMP_TO_EDGE;
        return card;
    }
    static void SetFilters(C3DObjectPrimitive& card, unsigned unit0, unsigned unit1)
    {
        CTexFilter filter;
        filter.SetFilter(unit0, 0);
        filter.SetMagFilter(GL_NEAREST, 0);
        filter.SetFilter(unit1, 1);
        card.SetIntProperty(static_cast<int32_t>(filter.GetPacked()), true, 0);
    }

    MeshFolder m_folder;
};

TEST_F(MeshSurfaceSamplingTest, EachLayerTakesTheFiltersOfItsPlaceOnTheSurface)
{
    std::unique_ptr<C3DObjectPrimitive> card = Card();
    ASSERT_TRUE(card);
    SetFilters(*card, GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR);
    MaterialLayer& material = *card->GetModel()->materials[0];
    MaterialLayer& second = *material.next;
    ASSERT_EQ(orvia::LayerChainPosition(second), 1);

    const struct
    {
        const MaterialLayer* layer;
        CPrimitive* primitive;
        int32_t position;
        uint32_t minFilter, magFilter, wrap;
    } cases[] = {
        {&material, card.get(), 0, GL_NEAREST, GL_NEAREST, GL_REPEAT},
        {&second, card.get(), 1, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {&material, nullptr, 0, GL_LINEAR, GL_LINEAR, GL_REPEAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << (c.primitive ? "" : " without object"));
        const TexParams params = orvia::LayerTextureParams(*c.layer, c.primitive, c.position);
        EXPECT_EQ(params.minFilter, c.minFilter);
        EXPECT_EQ(params.magFilter, c.magFilter);
        EXPECT_EQ(params.wrap, c.wrap);
        EXPECT_EQ(params.texture, c.position);
        EXPECT_EQ(params.surface, c.layer->groupIndex);
    }
}

TEST_F(MeshSurfaceSamplingTest, ALayersPoolTextureGoesBackUnderTheKeyItWasTaken)
{
    if (!Ready())
        return;
    std::unique_ptr<C3DObjectPrimitive> card = Card();
    ASSERT_TRUE(card);
    orvia::MeshModel& model = *card->GetModel();
    // The textures the loading made go first: they are made again below.
    orvia::ReleaseModelLayerTextures(model);
    SetFilters(*card, GL_NEAREST, GL_LINEAR);
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    const size_t before = pool.EntryCount();
    ASSERT_TRUE(orvia::CreateModelLayerTextures(model));
    MaterialLayer& material = *model.materials[0];
    ASSERT_TRUE(material.pooled);
    ASSERT_TRUE(material.next->pooled);
    EXPECT_EQ(material.poolParams.minFilter, static_cast<uint32_t>(GL_NEAREST));
    EXPECT_EQ(pool.EntryCount(), before + 2) << "one picture sampled two ways: two textures";

    // The operator picks other filters while the textures are held.
    SetFilters(*card, GL_LINEAR, GL_NEAREST);
    orvia::ReleaseModelLayerTextures(model);
    EXPECT_EQ(pool.EntryCount(), before) << "both given back, none left behind";
}

} // namespace
