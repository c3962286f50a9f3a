// The textures a 3D template's text effect record names: its face texture on
// the face (a movie file as a movie layer, a picture file as an image
// layer), its first edge's texture on the sides; the Bevels take the
// application's last Bevels texture; the caret character of a loaded
// template takes the record's colours when the template is reset.

#include "templates3d/Templates3dTestSupport.h"

#include "output/EglTestSupport.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/TempDir.h"
#include "templates3d/RecordBytes.h"
#include "templates3d/template/Template3D.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

class CharacterEffectTextures : public EglFixture
{
protected:
    void TearDown() override
    {
        CCharacterPrimitive::ClearDefaultFontData();
        EglFixture::TearDown();
    }
};

EFFPAR FaceTextureEffects(const std::string& face)
{
    EFFPAR effects;
    effects.SetFaceTextureName(face);
    effects.faceHasTexture = 1;
    effects.faceHasRamp = 0;
    effects.faceColor = 0x0000FFu;
    return effects;
}

TEST_F(CharacterEffectTextures, AMovieFileBecomesAMovieLayerAndAPictureAnImageLayer)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    CFontData* font = AcquireFont("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    TempDir dir;
    const std::string picture = dir.file("brick.png");
    ASSERT_TRUE(WritePng(picture, Image(8, 4)));
    {
        auto movie = MakeCharacter('M', font);
        ASSERT_TRUE(movie->ApplyEffectTextures(FaceTextureEffects(dir.file("clip.mov"))));
        EXPECT_EQ(movie->Surfaces().Surface(0)->textureType, SurfaceLayer::kMovieFile);
        auto still = MakeCharacter('P', font);
        ASSERT_TRUE(still->ApplyEffectTextures(FaceTextureEffects(picture)));
        EXPECT_EQ(still->Surfaces().Surface(0)->textureType, SurfaceLayer::kImageFile);
        EFFPAR none;
        EXPECT_FALSE(still->ApplyEffectTextures(none)) << "no texture switched on";
        still->ReleaseAllTextures();
    }
    ReleaseCachedFont(font);
}

TEST_F(CharacterEffectTextures, ALoadedTemplatesCaretCharacterTakesItsEffectRecordWhenReset)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    CFontData* font = AcquireFont("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    TempDir dir;
    C3DTemplate source;
    source.ApplyEffectParamsToCaretChar(FaceTextureEffects(dir.file("clip.mov")), false);
    const RecordBytes stored = StoreRecord([&](CArchive& ar) { source.Serialize(ar); });

    CSceneGraph scene{false};
    auto* loaded = new C3DTemplate;
    ASSERT_GE(scene.AddLink(new CNode(loaded, &scene, true), nullptr, -1, true), 0);
    LoadRecord(stored, [&](CArchive& ar) { loaded->Serialize(ar); });
    CCharacterPrimitive* caret = loaded->GetCaretCharacter();
    loaded->ResetEffects();
    double colour = 0.0;
    ASSERT_TRUE(caret->GetSurfaceDouble(10, 1, 0, &colour));
    EXPECT_EQ(colour, static_cast<double>(0x0000FFu)) << "the face colour of the record";
    scene.Clear(CSceneGraph::kClearAll);
    ReleaseCachedFont(font);
}

// A Bevels texture set on a character (as the surface page sets it on the
// template under edit) is the application's last Bevels file, and the type
// last set on the Bevels says how the effect textures give it: 1 as a
// picture, 2 by name as a movie, 0 not at all.
TEST_F(CharacterEffectTextures, TheBevelsTakeTheApplicationsLastBevelsTextureByTheTypeLastSet)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    CFontData* font = AcquireFont("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    TempDir dir;
    const std::string picture = dir.file("bevel.png");
    ASSERT_TRUE(WritePng(picture, Image(8, 4)));
    constexpr int32_t kTextureFile = 13;
    constexpr int32_t kTextureType = 14;
    constexpr int32_t kBevels = 2;
    constexpr int32_t kBevelsIndex = 1;
    const struct
    {
        std::string file;
        int32_t type;
        int32_t shown;
    } cases[] = {
        {picture, SurfaceLayer::kImageFile, SurfaceLayer::kImageFile},
        {dir.file("shine.mov"), SurfaceLayer::kMovieFile, SurfaceLayer::kMovieFile},
        {picture, SurfaceLayer::kNoTexture, SurfaceLayer::kNoTexture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.type));
        {
            auto set = MakeCharacter('S', font);
            Extrude(*set, 0.1, CTextObject::kBevel);
            ASSERT_TRUE(set->SetSurfaceStringW(kTextureFile, kBevels, 0, QString::fromStdString(c.file)));
            EXPECT_EQ(set->Surfaces().Surface(kBevelsIndex)->fileName.toStdString(), c.file);
            EXPECT_TRUE(set->Surfaces().Surface(0)->fileName.isEmpty()) << "the Bevels alone";
            ASSERT_TRUE(set->SetSurfaceInt(kTextureType, kBevels, 0, c.type));
            EXPECT_FALSE(set->SetSurfaceStringW(kTextureFile, kBevels, 0, QString())) << "a file is needed";
            set->ReleaseAllTextures();
        }
        EXPECT_EQ(CCharacterPrimitive::HasBevelsTextureDefault(), c.type != SurfaceLayer::kNoTexture);
        auto fresh = MakeCharacter('F', font);
        Extrude(*fresh, 0.1, CTextObject::kBevel);
        EFFPAR none;
        EXPECT_EQ(fresh->ApplyEffectTextures(none), c.shown != SurfaceLayer::kNoTexture);
        EXPECT_EQ(fresh->Surfaces().Surface(kBevelsIndex)->textureType, c.shown);
        EXPECT_EQ(fresh->Surfaces().Surface(0)->textureType, SurfaceLayer::kNoTexture) << "the face keeps none";
        fresh->ReleaseAllTextures();
    }

    // The application's default back: no Bevels texture.
    auto reset = MakeCharacter('R', font);
    reset->SetSurfaceInt(kTextureType, kBevels, 0, SurfaceLayer::kNoTexture);
    EXPECT_FALSE(CCharacterPrimitive::HasBevelsTextureDefault());
    reset.reset();
    ReleaseCachedFont(font);
}

} // namespace
} // namespace orvia::test
