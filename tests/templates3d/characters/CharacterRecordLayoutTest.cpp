// The stored 3D character record field by field: version 12 as this program
// writes it (golden bytes from a writer of the documented layout), and older
// records written the same way (versions 6 and 8, a longer layer extension)
// read through the character's own load.

#include "templates3d/RecordBytes.h"
#include "templates3d/characters/CharacterObjectRecord.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "text/richtext/RichTextGlyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace orvia::test {
namespace {

// What a layer record holds that these tests vary.
struct StoredLayer
{
    int32_t type = 0;
    QString name;
    uint32_t wrap = GL_REPEAT;
    uint32_t generation = 0;
    uint32_t extensionLength = 20;
    uint32_t layerId = 0;
    AnchorRamp ramp{};        // a ramp layer's anchors and their count
    uint32_t anchorCount = 0;
};

// The documented layout of a layer record, for a record of `version`.
void WriteLayer(CArchive& ar, uint32_t version, const StoredLayer& layer)
{
    ar << layer.type;
    if (version >= 12)
        ar << layer.name;
    else
        ar << layer.name.toStdString();
    ar << uint32_t{0} << 1.0f << 1.0f;                       // RGBA flag, resize x and y
    if (version >= 7)
        ar << uint32_t{0};                                     // source word
    ar << 1.0f << 1.0f << 0.0f << 0.0f << 0.0f << 0.0f;       // extent, offset, rotation, transparency
    for (int flag = 0; flag < 5; ++flag)
        ar << uint32_t{0};                                     // reflection ... vertical flip
    ar << uint32_t{SurfaceLayer::kModulate};                   // environment mode
    ar << std::string() << std::string() << uint32_t{0} << std::string() << uint32_t{0};
    if (version >= 6)
        ar << layer.wrap << layer.generation;
    if (version >= 9 && layer.type == SurfaceLayer::kRamp) {
        ar.Write(layer.ramp.data(), sizeof(layer.ramp));
        ar << layer.anchorCount;
    }
    if (version >= 9) {
        ar << layer.extensionLength << layer.layerId;
        const uint8_t guid[16] = {};
        ar.Write(guid, sizeof(guid));
        for (uint32_t extra = 20; extra < layer.extensionLength; ++extra)
            ar << uint8_t{0xEE};
    }
}

void WriteSurface(CArchive& ar, uint32_t version, const SurfaceLayer& colours, const StoredLayer& layer)
{
    for (const auto* colour : {&colours.ambient, &colours.diffuse, &colours.specular, &colours.emission})
        for (float component : *colour)
            ar << component;
    ar << colours.shininess << uint32_t{colours.colourFlag ? 1u : 0u} << int32_t{0};   // N = 0: one layer
    WriteLayer(ar, version, layer);
}

// A character record of `version` in the documented layout after the
// character's own base record; no movie, no buffer of its own.
struct StoredWords
{
    uint32_t flags = 0;          // bit 0: embedded geometry (the base record's option word)
    uint32_t embedTextures = 1;
};

RecordBytes WriteCharacter(CCharacterPrimitive& character, uint32_t version, int32_t code,
                           const StoredLayer& faceLayer, const CVector& scale, uint32_t glyphReference,
                           StoredWords words = {})
{
    return StoreRecord([&](CArchive& ar) {
        character.CPrimitive::Serialize(ar);
        ar << version;
        if (version >= 7)
            ar << words.flags << words.embedTextures;
        ar << code;
        CharacterObjectRecord::Store(ar, character.CharacterObject(), nullptr);
        const SurfaceLayer& colours = *character.Surfaces().Surface(0);
        if (version >= 5) {
            WriteSurface(ar, version, colours, faceLayer);
            WriteSurface(ar, version, colours, {});
            WriteSurface(ar, version, colours, {});
        }
        ar << uint32_t{0};                      // no polygons
        ar << uint32_t{0} << uint32_t{0};       // mesh element count, polygon count
        if (version >= 3)
            ar << uint32_t{0};                  // no movie
        if (version >= 4)
            ar << uint32_t{0};                  // no buffer of its own
        if (version >= 8)
            ar << scale.x << scale.y << scale.z;
        if (version >= 9)
            ar << uint32_t{0};                  // reserved block
        if (version >= 10)
            ar << glyphReference;
        if (version >= 11) {
            ar << uint32_t{1};
            for (float value : character.GetBlockTextureTransform())
                ar << value;
        }
    });
}

// A format character of the template (no font, no mesh): its record holds
// only what these tests put in.
std::unique_ptr<CCharacterPrimitive> FormatCharacter()
{
    return std::make_unique<CCharacterPrimitive>(-1, 0);
}

TEST(CharacterRecordLayout, VersionTwelveIsStoredFieldByFieldWithATaggedGlyphReference)
{
    auto character = FormatCharacter();
    SurfaceLayer* face = character->Surfaces().Surface(0);
    face->textureType = SurfaceLayer::kImageFile;
    face->fileName = QStringLiteral("gold.png");
    face->layerId = 9;
    character->SetBlockTextureTransform({2, 2, 0.5f, 0.25f, 1, 1, 0, 0});
    CRichTextGlyph glyph(36, 4);
    glyph.SetSecondIndex(5);
    character->SetGlyph(&glyph);
    const RecordBytes stored = StoreRecord([&](CArchive& ar) { character->Serialize(ar); });
    character->SetGlyph(nullptr);

    StoredLayer storedFace;
    storedFace.type = SurfaceLayer::kImageFile;
    storedFace.name = QStringLiteral("gold.png");
    storedFace.layerId = 9;
    const uint32_t reference = 3u | (5u << 2);   // bits 0-1 are 3, the glyph's index in its run from bit 2
    // A new character embeds its geometry (the base option word's bit 0)
    // and not its textures.
    const RecordBytes expected = WriteCharacter(*character, 12, -1, storedFace, character->CharacterObject().GetScale(),
                                                reference, {1, 0});
    ASSERT_EQ(stored.size(), expected.size());
    const auto differs = std::mismatch(stored.begin(), stored.end(), expected.begin());
    EXPECT_EQ(differs.first, stored.end()) << "first difference at byte " << (differs.first - stored.begin());
}

TEST(CharacterRecordLayout, ARampLayerStoresItsAnchorsAndCountAndReadsThemBack)
{
    auto character = FormatCharacter();
    SurfaceLayer* face = character->Surfaces().Surface(0);
    face->textureType = SurfaceLayer::kRamp;
    face->fileName = QStringLiteral("ramp-red-blue");
    for (int corner = 0; corner < kAnchorCount; corner += 3) {
        AnchorInformation& anchor = face->ramp[static_cast<size_t>(corner)];
        anchor.SetColor(corner < 6 ? 0x0000FFu : 0xFF0000u);
        anchor.alpha = 200 + corner;
        anchor.position = 0.25f * static_cast<float>(corner / 3);
        anchor.inUse = 1;
    }
    face->anchorCount = 4;
    const RecordBytes stored = StoreRecord([&](CArchive& ar) { character->Serialize(ar); });

    StoredLayer storedFace;
    storedFace.type = SurfaceLayer::kRamp;
    storedFace.name = face->fileName;
    storedFace.ramp = face->ramp;
    storedFace.anchorCount = 4;
    const RecordBytes expected =
        WriteCharacter(*character, 12, -1, storedFace, character->CharacterObject().GetScale(), 0, {1, 0});
    ASSERT_EQ(stored.size(), expected.size());
    const auto differs = std::mismatch(stored.begin(), stored.end(), expected.begin());
    EXPECT_EQ(differs.first, stored.end()) << "first difference at byte " << (differs.first - stored.begin());

    auto loaded = FormatCharacter();
    LoadRecord(stored, [&](CArchive& ar) { loaded->Serialize(ar); });
    const SurfaceLayer* back = loaded->Surfaces().Surface(0);
    EXPECT_EQ(back->textureType, SurfaceLayer::kRamp);
    EXPECT_EQ(back->anchorCount, 4u);
    EXPECT_EQ(std::memcmp(back->ramp.data(), face->ramp.data(), sizeof(AnchorRamp)), 0);
}

TEST(CharacterRecordLayout, OlderVersionsLoadWithTheirOwnFields)
{
    auto source = FormatCharacter();
    struct Case
    {
        uint32_t version;
        uint32_t extensionLength;
        uint32_t generation;
        double depth;   // the stored scale's z (from version 8; the character object's before)
    } cases[] = {
        {6, 20, GL_SPHERE_MAP, source->CharacterObject().GetScale().z},    // no source word, no ramp, no extension
        {8, 20, GL_EYE_LINEAR, 0.25},   // the scale, no extension
        {12, 28, 0, 0.5},                 // a longer extension: its extra bytes skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        StoredLayer face;
        face.type = SurfaceLayer::kMovieFile;
        face.name = QStringLiteral("clip.mov");
        face.wrap = GL_CLAMP_TO_EDGE;
        face.generation = c.generation;
        face.extensionLength = c.extensionLength;
        face.layerId = 4;
        const RecordBytes bytes = WriteCharacter(*source, c.version, 'W', face, CVector(1, 1, c.depth), 0);
        auto loaded = FormatCharacter();
        LoadRecord(bytes, [&](CArchive& ar) { loaded->Serialize(ar); });
        EXPECT_EQ(loaded->GetCharCode(), 'W');
        const SurfaceLayer* layer = loaded->Surfaces().Surface(0);
        EXPECT_EQ(layer->textureType, SurfaceLayer::kMovieFile);
        EXPECT_EQ(layer->fileName, QStringLiteral("clip.mov"));
        EXPECT_EQ(layer->wrapMode, static_cast<uint32_t>(GL_CLAMP_TO_EDGE));
        EXPECT_EQ(layer->generationMode, c.generation);
        EXPECT_EQ(layer->layerId, c.version >= 9 ? 4u : 0u);
        EXPECT_EQ(loaded->CharacterObject().GetScale().z, c.depth);
        EXPECT_EQ(loaded->GetGlyph(), nullptr);
    }
}

TEST(CharacterRecordLayout, ARecordCutShortOrOfALaterVersionIsRefused)
{
    auto source = FormatCharacter();
    const RecordBytes good = WriteCharacter(*source, 12, 'A', {}, CVector(1, 1, 1), 3);
    const RecordBytes later = WriteCharacter(*source, 13, 'A', {}, CVector(1, 1, 1), 3);
    const RecordBytes cut(good.begin(), good.end() - 20);
    for (const RecordBytes* bytes : {&later, &cut}) {
        auto loaded = FormatCharacter();
        EXPECT_THROW(LoadRecord(*bytes, [&](CArchive& ar) { loaded->Serialize(ar); }), CArchiveException);
        EXPECT_EQ(loaded->GetGlyph(), nullptr);
    }
}

} // namespace
} // namespace orvia::test
