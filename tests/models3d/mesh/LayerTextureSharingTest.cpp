// Layer textures beyond the pool's file textures: a held image uploaded in
// the format its depth and byte order name, textures shared between the
// models of one scene and given back only with their last user, and layers
// removed from a material's chain.

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/mesh/LayerImageUpload.h"
#include "models3d/mesh/MaterialLayerSharing.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/wavefront/ObjReader.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/PngFile.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

using orvia::MaterialLayer;
using orvia::MeshModel;
using orvia::TextureLayerKind;

// A model of one material with `layers` layers; layer i names file i.
std::unique_ptr<MeshModel> ModelWithLayers(int layers)
{
    auto model = std::make_unique<MeshModel>(QStringLiteral("/m/layers.obj"));
    model->SetupMaterials(1);
    MaterialLayer* last = model->materials[0].get();
    last->name = "base";
    last->diffuse[0] = 0.25f;
    last->textureFile = QStringLiteral("file0");
    for (int i = 1; i < layers; ++i) {
        last->next = std::make_unique<MaterialLayer>();
        last->next->parent = last;
        last = last->next.get();
        last->name = "layer" + std::to_string(i);
        last->diffuse[0] = 0.75f;
        last->textureFile = QStringLiteral("file%1").arg(i);
    }
    return model;
}

class LayerTextureSharingTest : public orvia::test::HostGLSurfaceTest<>
{
protected:
    LayerTextureSharingTest() : HostGLSurfaceTest(16, 16) {}

    // A one-pixel image of depth 3 whose bytes are (0, 0, 255): red when
    // read as BGR, blue as RGB.
    static std::shared_ptr<orvia::LayerImage> BgrRedPixel()
    {
        auto image = std::make_shared<orvia::LayerImage>();
        image->width = 1;
        image->height = 1;
        image->pixels = {0, 0, 255, 0};  // one row, padded to 4 bytes
        return image;
    }
};

TEST(LayerPixelFormat, FollowsDepthAndByteOrder)
{
    struct Case
    {
        int32_t depth;
        bool native;
        uint32_t format;
    };
    for (const Case& c : {Case{3, true, GL_RGB}, Case{3, false, GL_BGR_EXT}, Case{4, true, GL_RGBA},
                          Case{4, false, GL_BGRA_EXT}, Case{2, false, 0u}, Case{1, true, 0u}, Case{0, false, 0u}}) {
        EXPECT_EQ(orvia::LayerPixelFormat(c.depth, c.native), c.format) << c.depth << " " << c.native;
    }
    EXPECT_EQ(orvia::LayerImageRowBytes(1, 3), 4u);
    EXPECT_EQ(orvia::LayerImageRowBytes(4, 3), 12u);
    EXPECT_EQ(orvia::LayerImageRowBytes(0, 3), 0u);
}

TEST_F(LayerTextureSharingTest, RgbImageInForeignOrderUploadsAsBgr)
{
    if (!Ready())
        return;
    CGL& gl = *GL(ContextTypeCurrent);
    for (const bool native : {false, true}) {
        MaterialLayer layer;
        layer.kind = TextureLayerKind::ObjectSnapshot;
        layer.imageDepth = 3;
        layer.nativeByteOrder = native;
        layer.image = BgrRedPixel();
        ASSERT_TRUE(orvia::UploadLayerImage(layer));
        ASSERT_NE(layer.glTexture, 0u);
        EXPECT_FALSE(gl.IsEnabled(GL_TEXTURE_2D));
        uint8_t rgb[4] = {};
        glBindTexture(GL_TEXTURE_2D, layer.glTexture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        EXPECT_EQ(rgb[0], native ? 0 : 255) << "native " << native;
        EXPECT_EQ(rgb[2], native ? 255 : 0) << "native " << native;
        glDeleteTextures(1, &layer.glTexture);
    }
}

TEST_F(LayerTextureSharingTest, BadDepthOrShortImageIsRefused)
{
    if (!Ready())
        return;
    CGL& gl = *GL(ContextTypeCurrent);
    MaterialLayer wrongDepth;
    wrongDepth.imageDepth = 2;
    wrongDepth.image = BgrRedPixel();
    EXPECT_FALSE(orvia::UploadLayerImage(wrongDepth));
    EXPECT_FALSE(gl.IsEnabled(GL_TEXTURE_2D));

    MaterialLayer shortImage;
    shortImage.imageDepth = 4;
    shortImage.image = BgrRedPixel();
    shortImage.image->width = 64;  // 64 pixels said, 4 bytes held
    EXPECT_FALSE(orvia::UploadLayerImage(shortImage));
    EXPECT_FALSE(gl.IsEnabled(GL_TEXTURE_2D));
    for (uint32_t name : {wrongDepth.glTexture, shortImage.glTexture})
        glDeleteTextures(1, &name);
}

TEST_F(LayerTextureSharingTest, HeldImagesLoadByKindAndShareAcrossTheScene)
{
    if (!Ready())
        return;
    CGL& gl = *GL(ContextTypeCurrent);
    auto first = ModelWithLayers(1);
    auto second = ModelWithLayers(1);
    for (MeshModel* model : {first.get(), second.get()}) {
        MaterialLayer& layer = *model->materials[0];
        layer.kind = TextureLayerKind::ObjectSnapshot;
        layer.imageDepth = 3;
        layer.textureFile = QStringLiteral("Snapshot");
    }
    first->materials[0]->image = BgrRedPixel();
    orvia::LayerTextureScope scope;
    scope.sceneModels = {first.get(), second.get()};
    ASSERT_TRUE(orvia::CreateModelLayerTextures(*first, scope));
    const uint32_t texture = first->materials[0]->glTexture;
    ASSERT_TRUE(gl.IsTexture(texture));
    EXPECT_EQ(first->texturedLayerCounts[0], 1);

    MaterialLayer& borrower = *second->materials[0];
    borrower.image = BgrRedPixel();  // an image of its own, given up for the shared one
    ASSERT_TRUE(orvia::UploadLayerImage(borrower));
    const uint32_t ownTexture = borrower.glTexture;
    borrower.textureFile = QStringLiteral("SNAPSHOT");
    EXPECT_EQ(orvia::FindSharedLayer(borrower, *second, scope), first->materials[0].get());
    ASSERT_TRUE(orvia::ShareTextureFromModel(*second, borrower, scope));
    EXPECT_EQ(borrower.glTexture, texture);
    EXPECT_FALSE(gl.IsTexture(ownTexture)) << "the texture it gave up is deleted";
    EXPECT_EQ(borrower.image, first->materials[0]->image);

    orvia::ReleaseLayerTexture(*second, borrower, scope);
    EXPECT_TRUE(gl.IsTexture(texture)) << "the first model still shows it";
    orvia::ReleaseLayerTexture(*first, *first->materials[0], scope);
    EXPECT_FALSE(gl.IsTexture(texture)) << "its last user gave it back";
    EXPECT_EQ(first->texturedLayerCounts[0], 0);
}

TEST_F(LayerTextureSharingTest, PoolTextureSharedAcrossModelsHoldsOneReferenceEach)
{
    if (!Ready())
        return;
    QTemporaryDir folder;
    orvia::Image image(4, 4);
    ASSERT_TRUE(orvia::WritePng(folder.filePath("wood.png").toStdString(), image));
    QFile library(folder.filePath("wood.mtl"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write("newmtl wood\nmap_Kd wood.png\n");
    library.close();
    const std::string text = "mtllib wood.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nusemtl wood\nf 1 2 3\n";
    auto first = orvia::ReadObjModelText(folder.filePath("a.obj"), text, 0, nullptr);
    auto second = orvia::ReadObjModelText(folder.filePath("b.obj"), text, 0, nullptr);
    ASSERT_TRUE(first && second);
    orvia::LayerTextureScope scope;
    scope.sceneModels = {first.get(), second.get()};
    ASSERT_TRUE(orvia::CreateModelLayerTextures(*first, scope));
    MaterialLayer& source = *first->GroupMaterial(*first->groups[0]);
    MaterialLayer& target = *second->GroupMaterial(*second->groups[0]);
    ASSERT_TRUE(source.pooled);
    ASSERT_TRUE(orvia::ShareTextureFromModel(*second, target, scope));
    EXPECT_TRUE(target.pooled);
    EXPECT_EQ(target.glTexture, source.glTexture);
    CGL& gl = *GL(ContextTypeCurrent);
    const uint32_t texture = source.glTexture;
    orvia::ReleaseModelLayerTextures(*first, scope);
    EXPECT_TRUE(gl.IsTexture(texture)) << "the second model's reference keeps it";
    orvia::ReleaseModelLayerTextures(*second, scope);
    EXPECT_FALSE(gl.IsTexture(texture));
}

TEST(LayerTextures, WithoutContextNothingLoads)
{
    // A thread of its own has no context current.
    MeshModel model;
    model.SetupMaterials(1);
    model.materials[0]->textureFile = QStringLiteral("wood.png");
    model.texturedLayerCounts.assign(1, 0);
    bool loaded = true;
    std::thread([&] { loaded = orvia::CreateModelLayerTextures(model); }).join();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(model.texturedLayerCounts, std::vector<uint8_t>{0}) << "nothing counted";
    EXPECT_FALSE(model.materials[0]->pooled);
}

TEST(LayerTextures, RemovingLayersKeepsTheChainWhole)
{
    auto model = ModelWithLayers(3);
    MaterialLayer* material = model->materials[0].get();
    MaterialLayer* middle = material->next.get();
    MaterialLayer* last = middle->next.get();

    ASSERT_TRUE(orvia::RemoveMaterialLayer(*middle, *model, 0));
    ASSERT_EQ(material->next.get(), last);
    EXPECT_EQ(last->parent, material);

    ASSERT_TRUE(orvia::RemoveMaterialLayer(*material, *model, 0));
    EXPECT_EQ(material->name, "base") << "the material keeps its name and colours";
    EXPECT_EQ(material->diffuse[0], 0.25f);
    EXPECT_EQ(material->textureFile, QStringLiteral("file2")) << "and shows the next layer's texture";
    EXPECT_EQ(material->parent, nullptr);
    EXPECT_EQ(material->next, nullptr);

    EXPECT_TRUE(orvia::RemoveMaterialLayer(*material, *model, 0)) << "a lone material keeps its record";
    EXPECT_EQ(model->materials[0].get(), material);
    MaterialLayer stranger;
    EXPECT_FALSE(orvia::RemoveMaterialLayer(stranger, *model, 0));
    EXPECT_FALSE(orvia::RemoveMaterialLayer(*material, *model, 3));
}

} // namespace
