// The texture layers of 3D characters: which layer draws, the names the
// texture inventory lists, removal and release of chained layers, textures
// from the pool and from pictures, moving a layer, object textures, and the
// movie of a character as its scene hands it media frames.

#include "templates3d/Templates3dTestSupport.h"

#include "core/types/TextObject.h"
#include "output/EglTestSupport.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/services/ServiceSlot.h"
#include "render/Dib.h"
#include "render/TexInfo.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MediaFrameRole.h"
#include "scene/ports/ObjectTextureRoles.h"
#include "support/TempDir.h"
#include "templates3d/FakeCharacterMovie.h"
#include "templates3d/characters/CharacterTextureLayers.h"
#include "templates3d/characters/PixelBlockFromDib.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvia::test {
namespace {

class CharacterTextures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_font = AcquireFont("DejaVu Sans");
        ASSERT_NE(m_font, nullptr);
        m_character = MakeCharacter('H', m_font);
        Extrude(*m_character, 0.1, CTextObject::kBevel);
    }
    void TearDown() override
    {
        m_character.reset();
        CCharacterPrimitive::ClearDefaultFontData();
        ReleaseCachedFont(m_font);
    }
    // A layer that holds a GL texture of its own (no context: its deletion is queued).
    SurfaceLayer* OwnTextureLayer(int32_t surface, const QString& name, uint32_t texture)
    {
        SurfaceLayer* layer = m_character->Surfaces().LayerCount(surface) == 1 && m_character->Surfaces().Surface(surface)->fileName.isEmpty()
            ? m_character->Surfaces().Surface(surface)
            : m_character->Surfaces().Append(surface);
        layer->textureType = SurfaceLayer::kImageFile;
        layer->fileName = name;
        layer->texture = texture;
        layer->hasTexture = true;
        layer->realised = true;
        return layer;
    }

    CFontData* m_font = nullptr;
    std::unique_ptr<CCharacterPrimitive> m_character;
};

TEST_F(CharacterTextures, ALayerWithoutItsRgbaFlagIsListedAsBgra)
{
    OwnTextureLayer(0, QStringLiteral("face.png"), 11)->rgba = false;
    OwnTextureLayer(0, QStringLiteral("face.png"), 12)->rgba = false;
    OwnTextureLayer(2, QStringLiteral("sides.png"), 13)->rgba = true;
    std::list<std::string> names;
    m_character->GetFileNames(names);
    EXPECT_EQ(names, (std::list<std::string>{"face.png<BGRA>", "sides.png"}));
    QStringList media;
    CPrimitive* base = m_character.get();
    base->GetFileNamesW(media);
    EXPECT_EQ(media, (QStringList{QStringLiteral("face.png<BGRA>"), QStringLiteral("sides.png")}));
}

TEST_F(CharacterTextures, ReleasingThreeLayersRemovesThreeTexturesAndFreesTwoRecords)
{
    OwnTextureLayer(0, QStringLiteral("a.png"), 21);
    OwnTextureLayer(0, QStringLiteral("b.png"), 22);
    OwnTextureLayer(0, QStringLiteral("c.png"), 23);
    ASSERT_EQ(m_character->Surfaces().LayerCount(0), 3);
    EXPECT_EQ(m_character->ReleaseAllTextures(), 3);
    EXPECT_EQ(m_character->Surfaces().LayerCount(0), 1);
    const SurfaceLayer* own = m_character->Surfaces().Surface(0);
    EXPECT_TRUE(own->fileName.isEmpty());
    EXPECT_FALSE(own->HasTexture());
}

TEST_F(CharacterTextures, AnExtendedFaceLayerDrawsOnEverySurfaceOnlyOnceItIsLoaded)
{
    SurfaceLayer* face = OwnTextureLayer(0, QStringLiteral("face.png"), 31);
    face->extendToAll = true;
    SurfaceLayer* sides = OwnTextureLayer(2, QStringLiteral("sides.png"), 32);
    EXPECT_EQ(m_character->GetActiveLayer(2, 0), face);
    EXPECT_EQ(m_character->GetActiveLayer(1, 0), face);
    face->realised = false;
    EXPECT_EQ(m_character->GetActiveLayer(2, 0), sides);
    EXPECT_EQ(m_character->GetActiveLayer(4, 0), nullptr);
    EXPECT_EQ(m_character->GetTextureHandle(3, 0), 32u);
    EXPECT_EQ(CCharacterPrimitive::GetSurfaceName(1), QStringLiteral("Bevels"));
    EXPECT_TRUE(CCharacterPrimitive::GetSurfaceName(3).isEmpty());
}

TEST_F(CharacterTextures, MovingALayerMovesWhatItShowsAndKeepsTheSurfacesOwnRecordFirst)
{
    SurfaceLayer* first = OwnTextureLayer(0, QStringLiteral("first.png"), 41);
    OwnTextureLayer(0, QStringLiteral("second.png"), 42);
    OwnTextureLayer(0, QStringLiteral("third.png"), 43);
    first->diffuse = {0.1f, 0.2f, 0.3f, 1.0f};
    EXPECT_TRUE(m_character->MoveTextureChannelKeys(1, 0, 2));
    const CharacterSurfaces& surfaces = m_character->Surfaces();
    EXPECT_EQ(surfaces.Layer(0, 0)->fileName, QStringLiteral("second.png"));
    EXPECT_EQ(surfaces.Layer(0, 1)->fileName, QStringLiteral("third.png"));
    EXPECT_EQ(surfaces.Layer(0, 2)->fileName, QStringLiteral("first.png"));
    EXPECT_EQ(surfaces.Surface(0), first);
    EXPECT_EQ(first->diffuse[0], 0.1f);   // the material stays with the surface
    EXPECT_FALSE(m_character->MoveTextureChannelKeys(1, 1, 1));
    EXPECT_FALSE(m_character->MoveTextureChannelKeys(1, 0, 5));
}

TEST_F(CharacterTextures, AnObjectTextureShowsInItsLayerAndTheOutputsFindTheLayersTarget)
{
    CSceneGraph scene(false);
    CCharacterPrimitive* character = m_character.release();
    auto* node = new CNode(character, &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    CPrimitive* base = character;
    auto* role = dynamic_cast<IObjectTextureSurfaceRole*>(base);
    ASSERT_NE(role, nullptr);
    int32_t width = 0, height = 0;
    EXPECT_TRUE(role->GetObjectTextureSize(1, 0, &width, &height));
    EXPECT_EQ(width, 512);
    EXPECT_FALSE(role->GetObjectTextureSize(1, 3, &width, &height));
    role->ApplyObjectTexture(1, 0, 77);
    EXPECT_EQ(role->GetObjectTexture(1, 0), 77u);
    EXPECT_EQ(character->Surfaces().Surface(0)->textureType, SurfaceLayer::kLiveTarget);

    CCharacterTextureLayers layers;
    EXPECT_EQ(layers.GetLayerFboSlot(*node, 1, 0), &character->Surfaces().Surface(0)->renderTarget);
    EXPECT_EQ(layers.GetLayerFboSlot(*node, 4, 0), nullptr);
    EXPECT_EQ(layers.GetLayerFboSlot(*node, 1, 2), nullptr);
    EXPECT_TRUE(layers.ClearsBeforeDrawing(*node));
    // A live layer's texture belongs to its target: releasing deletes nothing.
    EXPECT_EQ(character->ReleaseAllTextures(), 1);
    scene.Clear(CSceneGraph::kClearAll);
}

TEST_F(CharacterTextures, TheMovieTakesTheScenesMediaFrameAndPlaysWithTheCharacter)
{
    CSceneGraph scene(false);
    CCharacterPrimitive* character = m_character.release();
    auto movie = std::make_unique<FakeCharacterMovie>();
    FakeCharacterMovie* watched = movie.get();
    character->SetMovie(std::move(movie));
    EXPECT_EQ(watched->owner, character);
    auto* node = new CNode(character, &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    EXPECT_TRUE(scene.SetMediaFrame(12));
    EXPECT_EQ(watched->frames, std::vector<int32_t>{12});
    EXPECT_TRUE(character->SetMovieFrameRate(25));
    EXPECT_EQ(watched->frameRate, 25);
    watched->loaded = false;
    EXPECT_FALSE(character->SetMovieFrameRate(30));
    // The render pass's bookkeeping flag on the node lets the movie play.
    node->SetRenderFlag(true);
    EXPECT_TRUE(watched->playing);
    node->SetRenderFlag(false);
    EXPECT_FALSE(watched->playing);
    scene.Clear(CSceneGraph::kClearAll);
}

TEST(PixelBlockFromDib, RowsLoseTheirPaddingAndOversizedPicturesAreRefused)
{
    CDib picture;
    ASSERT_TRUE(picture.Create(3, 2, 24));   // rows of 9 bytes padded to 12
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t i = 0; i < 9; ++i)
            picture.Row(y)[i] = static_cast<uint8_t>(y * 9 + i);
    }
    int32_t bytesPerPixel = 0;
    std::unique_ptr<PixelBlock, PixelBlockDeleter> block(CreatePixelBlockFromDib(&picture, &bytesPerPixel));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(bytesPerPixel, 3);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(block->pBits[i], i);
    // 3 x 2 x 3 bytes above a cap of 17 bytes: refused, whatever the product's width.
    EXPECT_EQ(CreatePixelBlockFromDib(&picture, &bytesPerPixel, 17), nullptr);
    EXPECT_EQ(CreatePixelBlockFromDib(nullptr, &bytesPerPixel), nullptr);
    CDib empty;
    EXPECT_EQ(CreatePixelBlockFromDib(&empty, &bytesPerPixel), nullptr);
}

class CharacterTexturesOnGL : public EglFixture
{
protected:
    void TearDown() override
    {
        CCharacterPrimitive::ClearDefaultFontData();
        EglFixture::TearDown();
    }
};

TEST_F(CharacterTexturesOnGL, APoolTextureIsSharedWhileALayerHoldsItAndAPictureBecomesTheLayersOwn)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    CFontData* font = AcquireFont("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    TempDir dir;
    Image image(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            image.SetPixelRGBA(x, y, 0x20C040FFu);
    const QString file = QString::fromStdString(dir.file("brick.png"));
    ASSERT_TRUE(WritePng(file.toStdString(), image));
    {
        auto flat = MakeCharacter('H', font);
        EXPECT_EQ(flat->AssignTexture(0, file, nullptr, 0, 0, 0, nullptr, false), 1);
        const SurfaceLayer* face = flat->Surfaces().Surface(0);
        EXPECT_TRUE(face->HasTexture());
        EXPECT_TRUE(face->pooled);
        EXPECT_FLOAT_EQ(face->insetU, 1.0f / 16.0f);
        // A flat glyph has no sides to take a texture.
        EXPECT_EQ(flat->AssignTexture(2, file, nullptr, 0, 0, 0, nullptr, false), 0);
        // A second layer only at the end of the chain.
        EXPECT_EQ(flat->AssignTexture(0, file, nullptr, 0, 0, 3, nullptr, false), 0);
        EXPECT_EQ(flat->AssignTexture(0, file, nullptr, 0, 0, 1, nullptr, false), 1);
        EXPECT_EQ(flat->Surfaces().LayerCount(0), 2);

        auto* picture = new CDib;
        ASSERT_TRUE(picture->Create(4, 4, 32));
        EXPECT_EQ(flat->AssignTexture(0, QStringLiteral("picture"), picture, 0, 0, 1, nullptr, true), 1);
        const SurfaceLayer* second = flat->Surfaces().Layer(0, 1);
        EXPECT_EQ(second->textureType, SurfaceLayer::kPicture);
        EXPECT_NE(second->pixels, nullptr);
        EXPECT_FALSE(second->pooled);
        EXPECT_NE(second->texture, 0u);
        EXPECT_TRUE(second->flags & SurfaceLayer::kDecodedPixels);
        EXPECT_EQ(flat->ReleaseAllTextures(), 2);
    }
    // Nothing holds the pool's entry any more.
    TexInfo info;
    EXPECT_FALSE(orvia::ServiceOrDefault<CTextureManager>().GetTexInfo(&info, file, 0, nullptr) && info.nTexName != 0);
    ReleaseCachedFont(font);
}

} // namespace
} // namespace orvia::test
