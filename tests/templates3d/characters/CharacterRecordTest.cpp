// The stored records of a 3D character: our character-object record (field
// 5), the whole character record (version 12) stored and loaded again byte
// for byte, and the refusals: another library's bytes in field 5, a newer
// version, a movie without the media service, bad counts.

#include "templates3d/Templates3dTestSupport.h"

#include "core/types/TextObject.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "templates3d/FakeCharacterMovie.h"
#include "templates3d/RecordBytes.h"
#include "templates3d/characters/CharacterObjectRecord.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

class CharacterRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_font = AcquireFont("DejaVu Sans");
        ASSERT_NE(m_font, nullptr);
    }
    void TearDown() override
    {
        CCharacterPrimitive::ClearDefaultFontData();
        ReleaseCachedFont(m_font);
    }
    // A bevelled 'Q' with a coloured face, two named layers and a transform.
    std::unique_ptr<CCharacterPrimitive> Styled()
    {
        auto character = MakeCharacter('Q', m_font);
        Extrude(*character, 0.1, CTextObject::kOuterRound, 0.015f);
        SurfaceLayer* face = character->Surfaces().Surface(0);
        face->diffuse = {0.9f, 0.1f, 0.2f, 1.0f};
        face->fileName = QStringLiteral("gold.png");
        face->textureType = SurfaceLayer::kImageFile;
        SurfaceLayer* second = character->Surfaces().Append(0);
        second->fileName = QStringLiteral("sparkle.png");
        second->textureType = SurfaceLayer::kImageFile;
        second->rgba = true;
        second->layerId = 7;
        character->SetBlockTextureTransform({2, 2, 0.5f, 0.25f, 1, 1, 0, 0});
        return character;
    }
    CFontData* m_font = nullptr;
};

TEST_F(CharacterRecords, ACharacterLoadsAsItWasStoredAndStoresTheSameBytesAgain)
{
    const auto source = Styled();
    const RecordBytes stored = StoreRecord([&](CArchive& ar) { source->Serialize(ar); });
    CCharacterPrimitive loaded(0, 1);
    ASSERT_TRUE(loaded.IsGeometryPending());
    LoadRecord(stored, [&](CArchive& ar) { loaded.Serialize(ar); });

    EXPECT_FALSE(loaded.IsGeometryPending());
    EXPECT_EQ(loaded.GetCharCode(), 'Q');
    EXPECT_EQ(loaded.GetFontData(), m_font);
    const CCharacterObject& object = loaded.CharacterObject();
    EXPECT_EQ(object.GetCornerStyle(), CTextObject::kOuterRound);
    EXPECT_EQ(object.GetCornerDepth(), 0.015f);
    EXPECT_EQ(object.GetScale(), CVector(1, 1, 0.1));
    EXPECT_EQ(object.GetMeshElementCount(), source->CharacterObject().GetMeshElementCount());
    EXPECT_FALSE(object.IsGeometryInvalid());
    EXPECT_EQ(loaded.Surfaces().Surface(0)->diffuse, source->Surfaces().Surface(0)->diffuse);
    ASSERT_EQ(loaded.Surfaces().LayerCount(0), 2);
    EXPECT_EQ(loaded.Surfaces().Layer(0, 1)->fileName, QStringLiteral("sparkle.png"));
    EXPECT_TRUE(loaded.Surfaces().Layer(0, 1)->rgba);
    EXPECT_EQ(loaded.Surfaces().Layer(0, 1)->layerId, 7u);
    EXPECT_EQ(loaded.GetBlockTextureTransform(), source->GetBlockTextureTransform());

    // Loaded and stored again, the record reads the same (the base record
    // reads one of its words as a flag, so the first load may settle it).
    const RecordBytes again = StoreRecord([&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(again.size(), stored.size());
    CCharacterPrimitive reloaded(0, 1);
    LoadRecord(again, [&](CArchive& ar) { reloaded.Serialize(ar); });
    EXPECT_EQ(StoreRecord([&](CArchive& ar) { reloaded.Serialize(ar); }), again);
}

// A scale whose coordinates do not fit the mesh's floats builds no mesh, and
// nothing of it that a float cannot hold is kept: a mesh or an advance of
// infinities would store a record that no load reads again.
TEST_F(CharacterRecords, ACharacterScaledBeyondItsCoordinatesStoresARecordThatReadsAgain)
{
    const CVector scales[] = {{1, 1, 1e300}, {1, 1, 1e30}, {1, 1, -1e7}, {1, 1e300, 0.1}, {1e300, 1, 0.1}};
    for (const CVector& scale : scales) {
        auto character = MakeCharacter('Q', m_font);
        character->CharacterObject().SetScale(scale.x, scale.y, scale.z);
        character->RebuildGeometry();
        EXPECT_EQ(character->CharacterObject().GetMeshElementCount(), 0) << scale.x << " " << scale.y << " " << scale.z;
        const RecordBytes stored = StoreRecord([&](CArchive& ar) { character->Serialize(ar); });
        CCharacterPrimitive loaded(0, 1);
        LoadRecord(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(loaded.CharacterObject().GetScale(), scale);
        EXPECT_EQ(loaded.CharacterObject().GetMeshElementCount(), 0);
    }
}

TEST_F(CharacterRecords, AMeshStoredWithTheCharacterShowsWithoutItsFont)
{
    const auto source = Styled();
    RecordBytes stored = StoreRecord([&](CArchive& ar) { source->Serialize(ar); });
    // The same record with a face that this machine does not have.
    const long face = FindWord(stored, 0x616A6544);   // "Deja" of "DejaVu"
    ASSERT_GT(face, 0);
    stored[static_cast<std::size_t>(face)] = 'Z';
    CCharacterPrimitive loaded(0, 1);
    LoadRecord(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetFontData(), nullptr);
    EXPECT_FALSE(loaded.IsGeometryPending());
    EXPECT_EQ(loaded.CharacterObject().GetMeshElementCount(), source->CharacterObject().GetMeshElementCount());
}

TEST_F(CharacterRecords, ForeignBytesInTheCharacterObjectFieldAreRefused)
{
    const auto source = Styled();
    RecordBytes stored = StoreRecord([&](CArchive& ar) { source->Serialize(ar); });
    const long signature = FindWord(stored, CharacterObjectRecord::kSignature);
    ASSERT_GT(signature, 0);
    stored[static_cast<std::size_t>(signature)] ^= 0x5A;
    CCharacterPrimitive loaded(0, 1);
    try {
        LoadRecord(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
        FAIL() << "loaded";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
    EXPECT_TRUE(loaded.IsGeometryPending());
    EXPECT_EQ(loaded.CharacterObject().GetMeshElementCount(), 0);
}

TEST_F(CharacterRecords, ANewerVersionIsRefusedBeforeAnythingElseIsRead)
{
    const auto source = Styled();
    RecordBytes stored = StoreRecord([&](CArchive& ar) { source->Serialize(ar); });
    const long version = FindWord(stored, CCharacterPrimitive::kRecordVersion);
    ASSERT_GT(version, 0);
    stored[static_cast<std::size_t>(version)] = 13;
    CCharacterPrimitive loaded(0, 1);
    EXPECT_THROW(LoadRecord(stored, [&](CArchive& ar) { loaded.Serialize(ar); }), CArchiveException);
}

TEST_F(CharacterRecords, AMovieLoadsThroughTheMediaServiceOrTheRecordIsRefused)
{
    auto source = Styled();
    auto movie = std::make_unique<FakeCharacterMovie>();
    movie->word = 0x51;
    source->SetMovie(std::move(movie));
    const RecordBytes stored = StoreRecord([&](CArchive& ar) { source->Serialize(ar); });
    {
        CCharacterPrimitive loaded(0, 1);
        try {
            LoadRecord(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
            FAIL() << "loaded without the media service";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
        }
    }
    FakeMovieSource movies;
    ScopedService<ICharacterMovieSource> installed(&movies);
    CCharacterPrimitive loaded(0, 1);
    LoadRecord(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_NE(loaded.GetMovie(), nullptr);
    EXPECT_EQ(loaded.GetMovie()->MovieWord(), 0x51u);
    EXPECT_EQ(static_cast<FakeCharacterMovie*>(loaded.GetMovie())->recordWord, 0x4D4F5649u);
}

// The character-object record alone: a table of damaged records, each refused
// with the archive's exception and none changing the object.
TEST_F(CharacterRecords, DamagedCharacterObjectRecordsAreRefusedAndChangeNothing)
{
    const auto source = Styled();
    const LogFontA font = m_font->FDLogFont();
    const RecordBytes good = StoreRecord([&](CArchive& ar) {
        CharacterObjectRecord::Store(ar, source->CharacterObject(), &font);
    });
    const auto patched = [&](std::size_t offset, uint32_t word) {
        RecordBytes bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[offset + static_cast<std::size_t>(i)] = static_cast<uint8_t>(word >> (8 * i));
        return bytes;
    };
    const struct
    {
        const char* what;
        RecordBytes bytes;
        int cause;
    } cases[] = {
        {"another signature", patched(0, 0x12345678), CArchiveException::badSchema},
        {"a later version", patched(4, 2), CArchiveException::badSchema},
        {"unknown flags", patched(8, 0x80 | CharacterObjectRecord::kHasMesh), CArchiveException::badSchema},
        {"cut short", RecordBytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCharacterObject object;
        std::optional<LogFontA> read;
        try {
            LoadRecord(c.bytes, [&](CArchive& ar) { CharacterObjectRecord::Load(ar, &object, &read); });
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_EQ(object.GetMeshElementCount(), 0);
        EXPECT_TRUE(object.GetText().empty());
    }
    CCharacterObject object;
    std::optional<LogFontA> read;
    LoadRecord(good, [&](CArchive& ar) { CharacterObjectRecord::Load(ar, &object, &read); });
    ASSERT_TRUE(read.has_value());
    EXPECT_STREQ(read->lfFaceName, "DejaVu Sans");
    EXPECT_EQ(object.GetText(), "Q");
    EXPECT_EQ(object.GetMeshElementCount(), source->CharacterObject().GetMeshElementCount());
}

} // namespace
} // namespace orvia::test
