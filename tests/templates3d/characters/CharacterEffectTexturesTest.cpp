// The textures a 3D template's text effect record names: its face texture on
// the face (a movie file as a movie layer, a picture file as an image
// layer), its first edge's texture on the sides; the caret character of a
// loaded template takes the record's colours when the template is reset.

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

} // namespace
} // namespace orvia::test
