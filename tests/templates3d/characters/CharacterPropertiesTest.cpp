// The typed surface properties of a 3D character as property pages, undo
// and keys reach them through the base primitive: texture types and the
// live-texture count, transparency and packed colours, flips and names, the
// re-keying of a pooled texture only when its mode changes; and the look a
// template copies between its default character and a glyph.

#include "templates3d/Templates3dTestSupport.h"

#include "core/types/TextObject.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "templates3d/template/Template3D.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

class CharacterProperties : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_font = AcquireFont("DejaVu Sans");
        ASSERT_NE(m_font, nullptr);
        m_character = MakeCharacter('E', m_font);
        m_primitive = m_character.get();
    }
    void TearDown() override
    {
        m_character.reset();
        CCharacterPrimitive::ClearDefaultFontData();
        ReleaseCachedFont(m_font);
    }
    CFontData* m_font = nullptr;
    std::unique_ptr<CCharacterPrimitive> m_character;
    CPrimitive* m_primitive = nullptr;
};

TEST_F(CharacterProperties, ALiveTextureTypeOnEverySurfaceCountsThreeLiveTextures)
{
    const int32_t before = m_primitive->GetObjectTextureCount();
    ASSERT_TRUE(m_primitive->SetSurfaceInt(14, 0, 0, SurfaceLayer::kLiveTarget));
    EXPECT_EQ(m_primitive->GetObjectTextureCount(), before + 3);
    ASSERT_TRUE(m_primitive->SetSurfaceInt(14, 2, 0, SurfaceLayer::kImageFile));
    EXPECT_EQ(m_primitive->GetObjectTextureCount(), before + 2) << "one surface left the live sources";
    int32_t type = 0;
    ASSERT_TRUE(m_primitive->GetSurfaceInt(14, 3, 0, &type));
    EXPECT_EQ(type, SurfaceLayer::kLiveTarget);
}

TEST_F(CharacterProperties, TransparencyAndColoursReadAsTheyArePacked)
{
    m_character->Surfaces().Surface(0)->diffuse = {1.0f, 0.5f, 0.0f, 0.25f};
    double value = 0.0;
    ASSERT_TRUE(m_primitive->GetSurfaceDouble(5, 1, 0, &value));
    EXPECT_DOUBLE_EQ(value, 75.0) << "an alpha of 0.25 is 75 % transparent";
    ASSERT_TRUE(m_primitive->GetSurfaceDouble(10, 1, 0, &value));
    EXPECT_DOUBLE_EQ(value, 32767.0) << "(1, 0.5, 0): red 255, green 127, no alpha";

    ASSERT_TRUE(m_primitive->SetSurfaceDouble(5, 0, 0, 40.0));
    for (int32_t surface = 0; surface < 3; ++surface)
        EXPECT_FLOAT_EQ(m_character->Surfaces().Surface(surface)->diffuse[3], 0.6f);
    // A diffuse key of the node reaches every surface, ambient too.
    ASSERT_TRUE(m_primitive->SetSurfaceDouble(10, 0, 0, static_cast<double>(0x0000FFu)));
    EXPECT_EQ(m_character->Surfaces().Surface(2)->ambient[0], 1.0f);
    EXPECT_EQ(m_character->Surfaces().Surface(2)->diffuse[1], 0.0f);
    EXPECT_FALSE(m_primitive->SetSurfaceDouble(10, 0, 0, -1.0)) << "no negative colour";
    EXPECT_FALSE(m_primitive->SetSurfaceDouble(4, 7, 0, 1.0)) << "no surface 7";
}

TEST_F(CharacterProperties, FlipsNamesAndLayerSettingsAreTheLayers)
{
    ASSERT_TRUE(m_primitive->SetSurfaceBool(7, 1, 0, true));
    bool flipped = false;
    ASSERT_TRUE(m_primitive->GetSurfaceBool(7, 1, 0, &flipped));
    EXPECT_TRUE(flipped);
    EXPECT_FALSE(m_character->Surfaces().Surface(1)->horizontalFlip);
    QString name;
    ASSERT_TRUE(m_primitive->GetSurfaceStringW(37, 0, 0, &name));
    EXPECT_EQ(name, QStringLiteral("All"));
    ASSERT_TRUE(m_primitive->GetSurfaceStringW(37, 3, 0, &name));
    EXPECT_EQ(name, QStringLiteral("Sides"));
    ASSERT_TRUE(m_primitive->SetSurfaceInt(41, 1, 0, GL_CLAMP_TO_EDGE));
    int32_t wrap = 0;
    ASSERT_TRUE(m_primitive->GetSurfaceInt(41, 1, 0, &wrap));
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
}

TEST_F(CharacterProperties, APooledTextureIsRekeyedOnlyWhenItsModeChanges)
{
    LogCapture log;
    SurfaceLayer* face = m_character->Surfaces().Surface(0);
    face->fileName = QStringLiteral("gold.png");
    face->pooled = true;
    const int32_t mode = face->environmentMode;
    ASSERT_TRUE(m_primitive->SetSurfaceInt(9, 0, 0, mode));
    EXPECT_EQ(log.Count("Textures", "Rekeyed gold.png"), 0u) << "the same mode keeps the key";
    ASSERT_TRUE(m_primitive->SetSurfaceInt(9, 0, 0, SurfaceLayer::kReplace));
    EXPECT_EQ(log.Count("Textures", "Rekeyed gold.png"), 1u);
    EXPECT_EQ(face->environmentMode, SurfaceLayer::kReplace);
}

TEST_F(CharacterProperties, TheBevelGeometryChangesOnlyWhileTheCharacterMayBeRebuilt)
{
    ASSERT_TRUE(m_primitive->SetSurfaceDouble(1, 0, 0, 0.015));
    double depth = 0.0;
    ASSERT_TRUE(m_primitive->GetSurfaceDouble(1, 0, 0, &depth));
    EXPECT_FLOAT_EQ(static_cast<float>(depth), 0.015f);
    ASSERT_TRUE(m_primitive->SetSurfaceBool(29, 0, 0, false));
    EXPECT_FALSE(m_primitive->SetSurfaceDouble(1, 0, 0, 0.03));
    ASSERT_TRUE(m_primitive->GetSurfaceDouble(1, 0, 0, &depth));
    EXPECT_FLOAT_EQ(static_cast<float>(depth), 0.015f);
}

TEST_F(CharacterProperties, ATemplatesGlyphsTakeItsLookAndRebuildOnlyForABevelChange)
{
    CSceneGraph scene{false};
    auto* owner = new C3DTemplate;
    ASSERT_GE(scene.AddLink(new CNode(owner, &scene, true), nullptr, -1, true), 0);
    auto glyph = MakeCharacter('F', m_font);
    owner->SyncCharacterStyle(glyph.get(), true);
    EXPECT_FALSE(glyph->Surfaces().Surface(0)->horizontalFlip) << "nothing learnt yet: nothing applied";

    // The template learns the look of an edited glyph.
    auto edited = MakeCharacter('G', m_font);
    edited->Surfaces().Surface(0)->horizontalFlip = true;
    edited->Surfaces().Surface(0)->diffuse = {0.0f, 0.0f, 1.0f, 1.0f};
    owner->SyncCharacterStyle(edited.get(), false);
    EXPECT_TRUE(owner->GetDefaultCharacter()->Surfaces().Surface(0)->horizontalFlip);

    // A flip alone: applied without a rebuild.
    const int32_t meshBefore = glyph->CharacterObject().GetMeshElementCount();
    owner->SyncCharacterStyle(glyph.get(), true);
    EXPECT_TRUE(glyph->Surfaces().Surface(0)->horizontalFlip);
    EXPECT_EQ(glyph->Surfaces().Surface(0)->diffuse[2], 1.0f);
    EXPECT_EQ(glyph->CharacterObject().GetMeshElementCount(), meshBefore);
    EXPECT_FALSE(glyph->CharacterObject().IsGeometryInvalid());

    // A new corner depth: the glyph is built again with it.
    owner->GetDefaultCharacter()->SetSurfaceDouble(2, 0, 0, CTextObject::kBevel);
    owner->GetDefaultCharacter()->SetSurfaceDouble(1, 0, 0, 0.02);
    owner->SyncCharacterStyle(glyph.get(), true);
    EXPECT_EQ(glyph->CharacterObject().GetCornerStyle(), CTextObject::kBevel);
    EXPECT_FLOAT_EQ(glyph->CharacterObject().GetCornerDepth(), 0.02f);
    EXPECT_FALSE(glyph->CharacterObject().IsGeometryInvalid()) << "rebuilt";
    scene.Clear(CSceneGraph::kClearAll);
}

} // namespace
} // namespace orvia::test
