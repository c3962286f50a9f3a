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
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginTextures.h"
#include "templates3d/characters/CharacterObjectRecord.h"
#include "templates3d/ports/TemplateMediaFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

// A character of a node: one that loads a movie changes every frame, so its
// node is no longer static; one without keeps the node as it was.
TEST_F(CharacterRecords, ALoadedMovieMakesItsNodeNotStatic)
{
    FakeMovieSource movies;
    ScopedService<ICharacterMovieSource> installed(&movies);
    for (const bool withMovie : {true, false}) {
        SCOPED_TRACE(withMovie ? "with a movie" : "without");
        auto source = Styled();
        if (withMovie)
            source->SetMovie(std::make_unique<FakeCharacterMovie>());
        const RecordBytes stored = StoreRecord([&](CArchive& ar) { source->Serialize(ar); });
        CSceneGraph scene(false);
        auto* loaded = new CCharacterPrimitive(0, 1);
        auto* node = new CNode(loaded, &scene, true);
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        ASSERT_TRUE(node->GetStaticFlag());
        LoadRecord(stored, [&](CArchive& ar) { loaded->Serialize(ar); });
        EXPECT_EQ(loaded->GetMovie() != nullptr, withMovie);
        EXPECT_EQ(node->GetStaticFlag(), !withMovie);
        scene.Clear(CSceneGraph::kClearAll);
    }
}

// The media folders of a message moved to another machine.
class MovedMedia : public ITemplateMediaFolders
{
public:
    explicit MovedMedia(const QString& root) : m_root(root) {}
    QString GetMediaFolder(const QString& category) const override { return m_root + QLatin1Char('/') + category; }

private:
    QString m_root;
};

// A plug-in object that turns its texture upside down.
class FlippingPlugin : public IPluginTextureSource, public IPluginTextureHost
{
public:
    bool TakeTextureChanged() override { return false; }
    bool AlwaysUpdates() const override { return false; }
    QStringList GetTextureNodeNames(const QString&) const override { return {}; }
    void UpdateTexture(const PluginTextureUpdate&) override {}
    uint32_t GetFlags() const override { return kFlipVToggle; }
    IPluginTextureSource* FindPluginObjectByName(const QString& name) override
    {
        return name == QStringLiteral("Ticker") ? this : nullptr;
    }
    QString ResolvePluginTextureName(const QString& textureName) override
    {
        return textureName.left(textureName.indexOf(QLatin1Char('{'))) + QStringLiteral("{run}");
    }
};

// A message whose textures were moved with its media: image and movie
// layers are found in the media folders by their file names; a file where
// it is named, or found nowhere, keeps its name; a plug-in layer takes the
// name the host gives it and the plug-in's flip.
TEST_F(CharacterRecords, TexturesThatMovedWithTheMediaAreFoundInTheMediaFolders)
{
    QTemporaryDir media;
    ASSERT_TRUE(media.isValid());
    ASSERT_TRUE(QDir(media.path()).mkpath(QStringLiteral("IMAGES")));
    ASSERT_TRUE(QDir(media.path()).mkpath(QStringLiteral("MOVIES")));
    const auto touch = [&](const QString& relative) {
        QFile file(media.path() + QLatin1Char('/') + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    };
    touch(QStringLiteral("IMAGES/gold.png"));
    touch(QStringLiteral("MOVIES/waves.mov"));
    touch(QStringLiteral("here.png"));
    const QString here = media.path() + QStringLiteral("/here.png");
    const struct
    {
        const char* name;
        int32_t type;
        QString stored;
        QString loaded;
    } layers[] = {
        {"an image moved", SurfaceLayer::kImageFile, QStringLiteral("C:\\Old\\gold.png"),
         QDir(media.path()).canonicalPath() + QStringLiteral("/IMAGES/gold.png")},
        {"a movie moved", SurfaceLayer::kMovieFile, QStringLiteral("/old/waves.mov"),
         QDir(media.path()).canonicalPath() + QStringLiteral("/MOVIES/waves.mov")},
        {"an image where it is named", SurfaceLayer::kImageFile, here, here},
        {"an image found nowhere", SurfaceLayer::kImageFile, QStringLiteral("/old/lost.png"),
         QStringLiteral("/old/lost.png")},
        {"a movie is not an image", SurfaceLayer::kImageFile, QStringLiteral("/old/waves.mov"),
         QStringLiteral("/old/waves.mov")},
        {"a plug-in texture", SurfaceLayer::kLiveSource, QStringLiteral("Ticker{1234}"), QStringLiteral("Ticker{run}")},
    };
    MovedMedia folders(media.path());
    ScopedService<ITemplateMediaFolders> installedFolders(&folders);
    FlippingPlugin plugin;
    ScopedService<IPluginTextureHost> installedPlugin(&plugin);
    for (const auto& l : layers) {
        SCOPED_TRACE(l.name);
        auto source = MakeCharacter('Q', m_font);
        SurfaceLayer* face = source->Surfaces().Surface(0);
        face->textureType = l.type;
        face->fileName = l.stored;
        const RecordBytes stored = StoreRecord([&](CArchive& ar) { source->Serialize(ar); });
        CCharacterPrimitive loaded(0, 1);
        LoadRecord(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
        const SurfaceLayer* read = loaded.Surfaces().Surface(0);
        EXPECT_EQ(read->fileName, l.loaded);
        EXPECT_EQ(read->verticalFlip, l.type == SurfaceLayer::kLiveSource) << "the plug-in turns its texture over";
        EXPECT_EQ((read->flags & SurfaceLayer::kPluginLayer) != 0, l.type == SurfaceLayer::kLiveSource);
    }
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
