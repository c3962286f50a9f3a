// Colour ramps of a 3D character: the application's default ramps that
// property 34 sets (block and switches), the layer's ramp that property 33
// reads, and what a template's format character keeps of a ramp (it is
// never drawn, so it holds the anchors for the glyphs that copy its look).

#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterRampBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orvia::test {
namespace {

constexpr int32_t kRampAnchors = 33;
constexpr int32_t kRampDefaults = 34;

// A ramp from red at the origin corner to blue at the far one.
CharacterRampBlock CornerRamp(uint32_t from, uint32_t to)
{
    CharacterRampBlock block;
    for (int corner = 0; corner < kAnchorCount; corner += 3) {
        AnchorInformation& anchor = block.anchors[static_cast<size_t>(corner)];
        anchor.SetColor(corner < 6 ? from : to);
        anchor.alpha = 255;
        anchor.inUse = 1;
    }
    block.anchorCount = 4;
    return block;
}

CharacterRampBlock DefaultRampOf(CCharacterPrimitive& character, int32_t surface)
{
    CharacterRampBlock block;
    uint32_t size = sizeof block;
    EXPECT_TRUE(character.GetSurfaceBlock(kRampDefaults, surface, 0, &block, &size)) << surface;
    EXPECT_EQ(size, sizeof block);
    return block;
}

bool SameBlock(const CharacterRampBlock& a, const CharacterRampBlock& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class CharacterRamps : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The defaults are the application's: back to none for the next suite.
        const CharacterRampBlock none;
        m_format.SetSurfaceBlock(kRampDefaults, 0, 0, &none, sizeof none);
        m_format.SetSurfaceBlock(kRampDefaults, 2, 0, &none, sizeof none);
        m_format.SetSurfaceBool(kRampDefaults, 0, 0, false);
    }
    bool Switch(int32_t surface)
    {
        bool on = false;
        EXPECT_TRUE(m_format.GetSurfaceBool(kRampDefaults, surface, 0, &on));
        return on;
    }
    CCharacterPrimitive m_format{CCharacterPrimitive::kDefaultCharacterCode, 0};
};

TEST_F(CharacterRamps, TheDefaultRampsGoToTheirSurfacesAndTheSwitchesToOneOrAllThree)
{
    const CharacterRampBlock warm = CornerRamp(0x0000FF, 0x00FFFF);
    const CharacterRampBlock cold = CornerRamp(0xFF0000, 0xFFFF00);
    const CharacterRampBlock none;
    // Surface 0: the face's default and, with it, the sides'.
    ASSERT_TRUE(m_format.SetSurfaceBlock(kRampDefaults, 0, 0, &warm, sizeof warm));
    EXPECT_TRUE(SameBlock(DefaultRampOf(m_format, 1), warm));
    EXPECT_TRUE(SameBlock(DefaultRampOf(m_format, 3), warm));
    EXPECT_TRUE(SameBlock(DefaultRampOf(m_format, 2), none)) << "the bevels keep theirs";
    EXPECT_FALSE(Switch(2));
    // The bevels' default switches their ramp on.
    ASSERT_TRUE(m_format.SetSurfaceBlock(kRampDefaults, 2, 0, &cold, sizeof cold));
    EXPECT_TRUE(SameBlock(DefaultRampOf(m_format, 2), cold));
    EXPECT_TRUE(Switch(2));
    EXPECT_FALSE(Switch(1));
    // The 192 anchor bytes alone count the anchors in use.
    ASSERT_TRUE(m_format.SetSurfaceBlock(kRampDefaults, 3, 0, cold.anchors.data(), sizeof(AnchorRamp)));
    EXPECT_TRUE(SameBlock(DefaultRampOf(m_format, 3), cold));
    EXPECT_FALSE(m_format.SetSurfaceBlock(kRampDefaults, 3, 0, &cold, 100)) << "a block of another size";
    EXPECT_FALSE(m_format.SetSurfaceBlock(kRampDefaults, 4, 0, &cold, sizeof cold)) << "no fourth surface";

    // Switches: one surface, then all three.
    ASSERT_TRUE(m_format.SetSurfaceBool(kRampDefaults, 3, 0, true));
    EXPECT_TRUE(Switch(3));
    EXPECT_FALSE(Switch(1));
    ASSERT_TRUE(m_format.SetSurfaceBool(kRampDefaults, 0, 0, true));
    EXPECT_TRUE(Switch(1));
    EXPECT_TRUE(Switch(2));
    EXPECT_TRUE(Switch(3));
    ASSERT_TRUE(m_format.SetSurfaceBool(kRampDefaults, 0, 0, false));
    EXPECT_FALSE(Switch(1) || Switch(2) || Switch(3));
}

TEST_F(CharacterRamps, TheLayersRampReadsForASurfaceAndNothingForSurfaceZero)
{
    const CharacterRampBlock warm = CornerRamp(0x0000FF, 0x00FFFF);
    ASSERT_TRUE(m_format.SetSurfaceBlock(kRampAnchors, 1, 0, &warm, sizeof warm));
    CharacterRampBlock read;
    uint32_t size = sizeof read;
    ASSERT_TRUE(m_format.GetSurfaceBlock(kRampAnchors, 1, 0, &read, &size));
    EXPECT_TRUE(SameBlock(read, warm));

    // Surface 0 names no surface: true, and the buffer stays as it was.
    CharacterRampBlock untouched = CornerRamp(0xABABAB, 0x121212);
    untouched.anchorCount = 0xABABABABu;
    CharacterRampBlock probe = untouched;
    size = sizeof probe;
    EXPECT_TRUE(m_format.GetSurfaceBlock(kRampAnchors, 0, 0, &probe, &size));
    EXPECT_TRUE(SameBlock(probe, untouched));
    EXPECT_EQ(size, sizeof probe);
}

TEST_F(CharacterRamps, AFormatCharacterKeepsARampWithoutATextureAndLetsItGo)
{
    const CharacterRampBlock warm = CornerRamp(0x0000FF, 0x00FFFF);
    EXPECT_FALSE(m_format.ShowsRamp(1, warm.anchors, warm.anchorCount));
    ASSERT_TRUE(m_format.ShowRamp(1, warm.anchors, warm.anchorCount));
    const SurfaceLayer* face = m_format.Surfaces().Surface(0);
    EXPECT_EQ(face->textureType, SurfaceLayer::kRamp);
    EXPECT_FALSE(face->HasTexture());
    EXPECT_FALSE(face->fileName.isEmpty()) << "named by its ramp";
    EXPECT_TRUE(m_format.ShowsRamp(1, warm.anchors, warm.anchorCount));
    EXPECT_FALSE(m_format.ShowsRamp(1, warm.anchors, 3)) << "another anchor count";

    // An effect record with the face ramp off takes it away; the defaults
    // take the record's switches.
    EFFPAR plain;
    plain.faceHasRamp = 0;
    EXPECT_TRUE(m_format.ApplyEffectRamps(&plain));
    EXPECT_EQ(face->textureType, SurfaceLayer::kNoTexture);
    EXPECT_FALSE(m_format.RemoveRamp(1)) << "no ramp left";

    // One with the face ramp on puts it back and makes it the face's default.
    EFFPAR ramped;
    std::memcpy(ramped.faceRamp, warm.anchors.data(), sizeof(AnchorRamp));
    ramped.faceRampCount = 4;
    ramped.faceHasRamp = 1;
    EXPECT_TRUE(m_format.ApplyEffectRamps(&ramped));
    EXPECT_TRUE(m_format.ShowsRamp(1, warm.anchors, 4));
    EXPECT_TRUE(SameBlock(DefaultRampOf(m_format, 1), warm));
    EXPECT_TRUE(Switch(1));
    EXPECT_FALSE(m_format.ApplyEffectRamps(&ramped)) << "the face shows that ramp already";

    // Without a record every ramp comes from the defaults.
    CCharacterPrimitive caret(CCharacterPrimitive::kCaretCharacterCode, 0);
    EXPECT_TRUE(caret.ApplyEffectRamps(nullptr));
    EXPECT_TRUE(caret.ShowsRamp(1, warm.anchors, 4));
    EXPECT_NE(caret.Surfaces().Surface(2)->textureType, SurfaceLayer::kRamp) << "the sides' default is off";
}

} // namespace
} // namespace orvia::test
