// What is painted on a mesh's surfaces, through the primitive's slots: the
// text properties of texture files (setting a file appends a layer only just
// past a chain, surface 0 only on materials already textured that far), the
// surface and layer texts read back, moving a layer along its chain with its
// animated values, and a texture change while the scene plays.

#include "MeshPrimitiveTestSupport.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"

#include "gl/GLSelect.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "platform/egl/PngFile.h"
#include "render/Dib.h"
#include "scene/animation/AnimationState.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace orvia::test::mesh;
using orvia::MaterialLayer;
using orvia::TextureLayerKind;

constexpr int32_t kLoadFile = 13;
constexpr int32_t kFileName = 22;
constexpr int32_t kSurfaceName = 37;
constexpr int32_t kSetUpFile = 38;
constexpr int32_t kLayerIdentity = 44;
constexpr int32_t kLayerKind = 14;
constexpr int32_t kTextureVScale = 17;
constexpr uint32_t kRunning = 0x4;
constexpr int32_t kSnapshot = 13;
constexpr int32_t kRamp = 32;

// A ramp from red at the top to blue at the bottom (colours packed R + 256 G + 65536 B).
AnchorRamp RedOverBlue()
{
    AnchorRamp ramp{};
    const std::pair<int, uint32_t> corners[] = {{0, 0x0000FF}, {3, 0xFF0000}, {6, 0xFF0000}, {9, 0x0000FF}};
    for (const auto& [index, colour] : corners) {
        ramp[static_cast<size_t>(index)].SetColor(colour);
        ramp[static_cast<size_t>(index)].alpha = 255;
        ramp[static_cast<size_t>(index)].inUse = 1;
    }
    return ramp;
}

int ChainLength(const MaterialLayer* material)
{
    int n = 0;
    for (; material; material = material->next.get())
        ++n;
    return n;
}

class MeshSurfaces : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_mesh = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
        ASSERT_TRUE(m_mesh);
        m_primitive = m_mesh.get();
    }
    // The layers of surface 1's material, each given a file and kind 1.
    void GiveSurfaceOneFiles(const std::vector<QString>& files)
    {
        for (size_t n = 0; n < files.size(); ++n) {
            const auto layer = static_cast<int32_t>(n);
            ASSERT_TRUE(m_primitive->SetSurfaceStringW(kSetUpFile, 1, layer, files[n]));
            ASSERT_TRUE(m_primitive->SetSurfaceInt(kLayerKind, 1, layer, 1));
        }
    }
    std::vector<QString> SurfaceOneFiles() const
    {
        std::vector<QString> files;
        for (const MaterialLayer* l = m_mesh->GetGroupMaterialLayer(0, 0); l; l = l->next.get())
            files.push_back(l->textureFile);
        return files;
    }

    MeshFolder m_folder;
    orvia::PromptCollector m_prompts;
    std::unique_ptr<C3DObjectPrimitive> m_mesh;
    CPrimitive* m_primitive = nullptr;
};

TEST_F(MeshSurfaces, SurfaceTextsNameTheGroupMaterialFileAndIdentity)
{
    // List order: the group made last ("shade", blue) is surface 1.
    const struct
    {
        int32_t property;
        int32_t surface;
        bool answered;
        QString text;
    } cases[] = {
        {kSurfaceName, 0, true, QStringLiteral("All")},
        {kSurfaceName, 1, true, QStringLiteral("shade : blue")},
        {kSurfaceName, 2, true, QStringLiteral("lit : red")},
        {kSurfaceName, 3, false, QString()},
        {kFileName, 1, false, QString()},  // no file yet
        {kLayerIdentity, 0, true, QString()},
        {kLayerIdentity, 2, true, m_mesh->GetGroupMaterialLayer(1, 0)->identity},
        {kLayerIdentity, 5, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "property " << c.property << " surface " << c.surface);
        QString text = QStringLiteral("unchanged");
        EXPECT_EQ(m_primitive->GetSurfaceStringW(c.property, c.surface, 0, &text), c.answered);
        if (c.answered || c.property == kFileName) {
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST_F(MeshSurfaces, FileNamesSetAndReadWithoutLoading)
{
    ASSERT_TRUE(m_primitive->SetSurfaceStringW(kFileName, 1, 0, QStringLiteral("logo.png")));
    QString text;
    // Surfaces 0 and 1 both read the first group.
    for (const int32_t surface : {0, 1}) {
        ASSERT_TRUE(m_primitive->GetSurfaceStringW(kFileName, surface, 0, &text));
        EXPECT_EQ(text, QStringLiteral("logo.png"));
    }
    EXPECT_FALSE(m_primitive->SetSurfaceStringW(kFileName, 1, 0, QString())) << "an empty name changes nothing";
    EXPECT_FALSE(m_primitive->SetSurfaceStringW(kFileName, 1, 1, QStringLiteral("x.png"))) << "no layer 1";
    EXPECT_EQ(ChainLength(m_mesh->GetGroupMaterialLayer(0, 0)), 1) << "renaming appends nothing";
    ASSERT_TRUE(m_primitive->SetSurfaceStringW(kFileName, 0, 0, QStringLiteral("all.png")));
    EXPECT_EQ(m_mesh->GetGroupMaterialLayer(1, 0)->textureFile, QStringLiteral("all.png"));
}

TEST_F(MeshSurfaces, SettingAFileAppendsJustPastTheChain)
{
    MaterialLayer* material = m_mesh->GetGroupMaterialLayer(0, 0);
    // Layer 1 of a one-record chain is appended, named like its material.
    EXPECT_FALSE(m_primitive->SetSurfaceStringW(kLoadFile, 1, 1, QStringLiteral("wood.png")))
        << "no texture loads without a context";
    ASSERT_EQ(ChainLength(material), 2);
    const MaterialLayer* added = material->next.get();
    EXPECT_EQ(added->name, material->name);
    EXPECT_FLOAT_EQ(added->layerOpacity, 0.5f);
    EXPECT_EQ(added->parent, material);
    EXPECT_EQ(added->owner, m_mesh.get());
    EXPECT_EQ(added->textureFile, QStringLiteral("wood.png")) << "kept, to load with the next textures";
    EXPECT_EQ(added->firstTexturePath, QStringLiteral("wood.png"));

    // Far past the end: the last record takes the file, and the call fails.
    EXPECT_FALSE(m_primitive->SetSurfaceStringW(kLoadFile, 1, 4, QStringLiteral("far.png")));
    EXPECT_EQ(ChainLength(material), 2);
    EXPECT_EQ(added->textureFile, QStringLiteral("far.png"));
    // 38 sets nothing up there.
    EXPECT_FALSE(m_primitive->SetSurfaceStringW(kSetUpFile, 1, 4, QStringLiteral("none.png")));
    EXPECT_EQ(added->textureFile, QStringLiteral("far.png"));
}

TEST_F(MeshSurfaces, SurfaceZeroAppendsOnlyToMaterialsTexturedThatFar)
{
    // Only the first group's material has a textured layer.
    ASSERT_TRUE(m_primitive->SetSurfaceStringW(kSetUpFile, 1, 0, QStringLiteral("base.png")));
    ASSERT_TRUE(m_primitive->SetSurfaceStringW(kSetUpFile, 0, 1, QStringLiteral("over.png")));
    EXPECT_EQ(ChainLength(m_mesh->GetGroupMaterialLayer(0, 0)), 2);
    EXPECT_EQ(m_mesh->GetGroupMaterialLayer(0, 1)->textureFile, QStringLiteral("over.png"));
    EXPECT_EQ(ChainLength(m_mesh->GetGroupMaterialLayer(1, 0)), 1) << "the untextured material gets none";
}

TEST_F(MeshSurfaces, MovingALayerCarriesWhatItShows)
{
    GiveSurfaceOneFiles({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
    MaterialLayer* material = m_mesh->GetGroupMaterialLayer(0, 0);
    const QString identityA = material->identity;
    const int32_t group = material->groupIndex;
    const struct
    {
        int32_t from;
        int32_t to;
        bool moved;
        std::vector<QString> files;
    } cases[] = {
        {0, 2, true, {"b.png", "c.png", "a.png"}},  // the material record's texture goes down the chain
        {2, 0, true, {"a.png", "b.png", "c.png"}},  // and back up
        {1, 1, false, {"a.png", "b.png", "c.png"}},
        {0, 3, false, {"a.png", "b.png", "c.png"}},  // no fourth record
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_EQ(m_primitive->MoveTextureChannelKeys(1, c.from, c.to), c.moved);
        EXPECT_EQ(SurfaceOneFiles(), c.files);
        EXPECT_EQ(m_mesh->GetModel()->materials[m_mesh->GetModel()->groups[0]->material].get(), material)
            << "the material record stays the head of its chain";
        EXPECT_EQ(material->groupIndex, group);
        EXPECT_EQ(material->next->parent, material);
    }
    ASSERT_TRUE(m_primitive->MoveTextureChannelKeys(1, 0, 1));
    EXPECT_EQ(material->next->identity, identityA) << "a layer's identity moves with it";

    // A layer without a texture kind does not move.
    ASSERT_TRUE(m_primitive->SetSurfaceInt(kLayerKind, 1, 2, 0));  // removes layer 2
    ASSERT_TRUE(m_primitive->SetSurfaceStringW(kSetUpFile, 1, 2, QStringLiteral("d.png")));
    EXPECT_FALSE(m_primitive->MoveTextureChannelKeys(1, 2, 0));
}

TEST_F(MeshSurfaces, MovingALayerTakesItsKeysAlong)
{
    CSceneGraph scene(false);
    CNode* node = orvia::test::camlight::AddNode(scene, m_mesh.release(), QStringLiteral("Cube"));
    ASSERT_NE(node, nullptr);
    C3DObjectPrimitive* mesh = static_cast<C3DObjectPrimitive*>(m_primitive);
    GiveSurfaceOneFiles({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
    // Values keyed on layers 0 and 1; layer 2 has none.
    ASSERT_TRUE(m_primitive->SetSurfaceDouble(kTextureVScale, 1, 0, 2.5));
    ASSERT_TRUE(m_primitive->SetSurfaceDouble(kTextureVScale, 1, 1, 4.0));
    ASSERT_TRUE(m_primitive->MoveTextureChannelKeys(1, 0, 2));

    const auto material = static_cast<int32_t>(mesh->GetModel()->groups[0]->material);
    const auto keyed = [node, material](int32_t layer) {
        const int32_t id = (layer + 201 + 10 * material) * 10 + 1;
        return node->GetActiveTransformation()->GetKeyTrack(id) != nullptr;
    };
    EXPECT_TRUE(keyed(0));
    EXPECT_FALSE(keyed(1)) << "layer 2 had no keys and moved to position 1";
    EXPECT_TRUE(keyed(2));
    double value = 0.0;
    ASSERT_TRUE(m_primitive->GetSurfaceDouble(kTextureVScale, 1, 2, &value));
    EXPECT_DOUBLE_EQ(value, 2.5);
    ASSERT_TRUE(m_primitive->GetSurfaceDouble(kTextureVScale, 1, 0, &value));
    EXPECT_DOUBLE_EQ(value, 4.0);
}

TEST_F(MeshSurfaces, PicturesAreHeldByTheirLayers)
{
    const AnchorRamp anchors = RedOverBlue();
    CDib ramp;
    ASSERT_TRUE(ramp.CreateDibFromAnchor(64, 32, anchors.data(), kDrawCorners));
    CDib snapshot;
    ASSERT_TRUE(snapshot.Create(8, 4, 24));
    snapshot.Name(QStringLiteral("Lower third"));
    CDib empty;
    const struct
    {
        const char* name;
        int32_t property;
        int32_t surface;
        int32_t layer;
        CDib* picture;
        bool taken;
        TextureLayerKind kind;
        int32_t depth;
        QString file;
    } cases[] = {
        {"ramp, appended", kRamp, 1, 1, &ramp, true, TextureLayerKind::ColourRamp, 4, ramp.GradatedName()},
        {"snapshot", kSnapshot, 2, 0, &snapshot, true, TextureLayerKind::ObjectSnapshot, 3, QStringLiteral("Lower third")},
        {"no picture", kRamp, 1, 0, nullptr, false, {}, 0, {}},
        {"empty picture", kSnapshot, 1, 0, &empty, false, {}, 0, {}},
        {"past the chain", kRamp, 1, 5, &ramp, false, {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_primitive->SetSurfaceReference(c.property, c.surface, c.layer, c.picture), c.taken);
        if (!c.taken)
            continue;
        const MaterialLayer* layer = m_mesh->GetGroupMaterialLayer(c.surface - 1, c.layer);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->kind, c.kind);
        EXPECT_EQ(layer->imageDepth, c.depth);
        EXPECT_EQ(layer->textureFile, c.file);
        ASSERT_TRUE(layer->image);
        EXPECT_EQ(layer->image->width, c.picture->Width());
        EXPECT_EQ(layer->image->pixels.size(), c.picture->ByteCount());
        EXPECT_FALSE(layer->nativeByteOrder) << "the picture's bytes are B, G, R";
    }
    const MaterialLayer* rampLayer = m_mesh->GetGroupMaterialLayer(0, 1);
    EXPECT_EQ(std::memcmp(rampLayer->rampAnchors, anchors.data(), sizeof anchors), 0);
}

// A ramp's picture is not stored with the message: the layer draws it again
// from its anchors when it is read, once for all the layers of that ramp.
TEST_F(MeshSurfaces, AStoredRampIsDrawnAgainFromItsAnchors)
{
    const AnchorRamp anchors = RedOverBlue();
    CDib ramp;
    ASSERT_TRUE(ramp.CreateDibFromAnchor(16, 16, anchors.data(), kDrawCorners));
    ASSERT_TRUE(m_primitive->SetSurfaceReference(kRamp, 0, 0, &ramp));  // both materials
    CWavefrontPrimitive loaded;
    ASSERT_EQ(LoadPrimitive(loaded, StorePrimitive(*m_mesh)), -1);
    const MaterialLayer* layer = loaded.GetGroupMaterialLayer(0, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->kind, TextureLayerKind::ColourRamp);
    ASSERT_TRUE(layer->image);
    EXPECT_EQ((std::pair{layer->image->width, layer->image->height}), (std::pair{512, 512}));
    EXPECT_EQ(layer->imageDepth, 4);
    EXPECT_EQ(layer->textureFile, ramp.GradatedName());
    // B, G, R, A bytes, bottom row first: blue at the bottom, red at the top.
    const std::vector<uint8_t>& pixels = layer->image->pixels;
    const size_t top = 511u * 512u * 4u;
    EXPECT_GT(pixels[0], 0xF0) << "blue below";
    EXPECT_LT(pixels[2], 0x10);
    EXPECT_GT(pixels[top + 2], 0xF0) << "red above";
    EXPECT_LT(pixels[top], 0x10);
    EXPECT_EQ(loaded.GetGroupMaterialLayer(1, 0)->image, layer->image) << "one picture for one ramp";
}

class MeshLiveTexture : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    MeshLiveTexture() : HostGLSurfaceTest(16, 16) {}
    QString WriteImage(const QString& name, uint32_t rgba) const
    {
        orvia::Image image(8, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                image.SetPixelRGBA(x, y, rgba);
        }
        const QString path = m_folder.Path(name);
        EXPECT_TRUE(orvia::WritePng(path.toStdString(), image));
        return path;
    }
    MeshFolder m_folder;
    orvia::PromptCollector m_prompts;
};

TEST_F(MeshLiveTexture, APlayingSceneSwapsTexturesAndIgnoresACaseOnlyChange)
{
    ASSERT_TRUE(Ready());
    CSceneGraph scene(false);
    std::unique_ptr<C3DObjectPrimitive> cube = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
    ASSERT_TRUE(cube);
    C3DObjectPrimitive* mesh = cube.get();
    CPrimitive* primitive = mesh;
    ASSERT_NE(orvia::test::camlight::AddNode(scene, cube.release(), QStringLiteral("Cube")), nullptr);
    const QString red = WriteImage(QStringLiteral("red.png"), 0xFF0000FFu);
    const QString green = WriteImage(QStringLiteral("green.png"), 0x00FF00FFu);

    ASSERT_TRUE(primitive->SetSurfaceStringW(kLoadFile, 1, 0, red));
    MaterialLayer* layer = mesh->GetGroupMaterialLayer(0, 0);
    const uint32_t redTexture = layer->glTexture;
    ASSERT_NE(redTexture, 0u);
    EXPECT_EQ(layer->kind, TextureLayerKind::File);

    scene.SetPlayStateWord(kRunning);
    ASSERT_TRUE(primitive->SetSurfaceStringW(kLoadFile, 1, 0, red.toUpper()));
    EXPECT_EQ(layer->textureFile, red) << "the same file in other letters changes nothing while playing";
    EXPECT_EQ(layer->glTexture, redTexture);

    ASSERT_TRUE(primitive->SetSurfaceStringW(kLoadFile, 1, 0, green));
    EXPECT_EQ(layer->textureFile, green);
    EXPECT_NE(layer->glTexture, 0u);
    EXPECT_NE(layer->glTexture, redTexture);
    EXPECT_TRUE(layer->pooled);

    // A file that cannot be read falls back to the first texture path once.
    ASSERT_TRUE(primitive->SetSurfaceStringW(kLoadFile, 1, 0, m_folder.Path(QStringLiteral("missing.png"))));
    EXPECT_EQ(layer->textureFile, red);
    EXPECT_NE(layer->glTexture, 0u);
    scene.SetPlayStateWord(0);
    orvia::ReleaseModelLayerTextures(*mesh->GetModel());
}

} // namespace
