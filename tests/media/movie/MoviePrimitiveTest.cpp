// The movie object: its stored form, its range, clearing, taking over a
// running movie, quiet loads and what a load reports.

#include "MovieFixtures.h"

#include "media/decoders/grabbers/MovieMessages.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/DBLinkInfo.h"
#include "objects2d/ports/ImageEffectAttachment.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/Variant.h"
#include "render/MissingImageList.h"
#include "render/TextureDroplet.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include "support/LogCapture.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

using namespace orvia;
using test::FakeGrabberScope;
using test::FakeMovie;
using Bytes = std::vector<uint8_t>;

Bytes StoreRecord(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return Bytes(data.begin(), data.end());
}

void LoadRecord(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    ar.Close();
}

// The process pool's entries of a name, whatever their key bits, and the
// first of them.
TextureDroplet* PoolEntryOfMovie(const QString& name, size_t* count)
{
    TextureDroplet* first = nullptr;
    *count = 0;
    for (const uint32_t bits : {0u, kTexBelow32Bits, kTexExactSize, kTexBelow32Bits | kTexExactSize}) {
        if (TextureDroplet* entry = orvia::ServiceOrDefault<CTextureManager>().FindTexture(name, bits)) {
            ++*count;
            first = first ? first : entry;
        }
    }
    return first;
}

bool MissingListHasMovieTexture()
{
    for (const QString& name : orvia::ServiceOrDefault<CMissingImageList>().Names())
        if (name.startsWith(QStringLiteral("<MOVIEFILE>")))
            return true;
    return false;
}

void PutRecordWord(Bytes& out, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

void PutRecordText(Bytes& out, const std::string& text)
{
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// An image effect that notes what is done to it.
class NotingImageEffect : public IImageEffect
{
public:
    explicit NotingImageEffect(std::vector<std::string>* notes, bool enabled) : m_notes(notes), m_enabled(enabled) {}
    int32_t GetKind() const override { return 11; }
    void Serialize(CArchive&) override {}
    bool IsEnabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override
    {
        m_enabled = enabled;
        m_notes->push_back(enabled ? "on" : "off");
    }
    bool IsActive() const override { return m_enabled; }
    void SetPrimitive(CPrimitive* primitive) override
    {
        m_notes->push_back(primitive ? "attached" : "detached");
    }
    void Enable(CAnimationState*, bool) override {}
    bool Render(CAnimationState*, const int32_t*, int32_t) override { return false; }
    bool Refresh() override
    {
        m_notes->push_back("refreshed");
        return true;
    }

private:
    std::vector<std::string>* m_notes;
    bool m_enabled;
};

// Movie objects in a scene with a property store, opening the fake movie.
class MoviePrimitiveTest : public ::testing::Test
{
protected:
    MoviePrimitiveTest() : m_grabbers(FakeMovie{64, 48, 10, 25.0f})
    {
        CS standard;
        standard.frameRate = 25.0f;
        m_output.canvasStandard = standard;
        m_scene.SetDefaultFrameBuffer(&m_output);
        CMoviePrimitive::RegisterType();
    }
    ~MoviePrimitiveTest() override { m_scene.SetDefaultFrameBuffer(nullptr); }
    CMoviePrimitive* AddMovie(const QString& file)
    {
        auto* movie = new CMoviePrimitive();
        auto* node = new CNode(movie, &m_scene, true);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        if (!file.isEmpty()) {
            EXPECT_TRUE(movie->SetMovieFile(file, false, false, false));
        }
        return movie;
    }
    // The bytes the base primitive writes for `movie`.
    static Bytes BaseBytes(CMoviePrimitive& movie)
    {
        return StoreRecord([&](CArchive& ar) { movie.CPrimitive::Serialize(ar); });
    }

    test::FakePropertyManager m_properties;
    test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    FakeGrabberScope m_grabbers;
};

TEST_F(MoviePrimitiveTest, TheFactoryMakesTheMovieKind)
{
    EXPECT_EQ(PrimitiveFactory::FindPending(ptype::Media), nullptr) << "no longer a pending kind";
    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<PrimitiveFactory>().Create(ptype::Media);
    ASSERT_NE(dynamic_cast<CMoviePrimitive*>(made.get()), nullptr);
    EXPECT_EQ(made->GetTypeId(), 27);
}

TEST_F(MoviePrimitiveTest, StoresItsBlockAfterTheBaseByteForByte)
{
    CMoviePrimitive* movie = AddMovie(QStringLiteral("/clips/clip.mov"));
    movie->SetLinkRecord({"Weather", "Today", ""}, 3, 0x0000FF);
    movie->SetImageSwitchWord(0x5);
    movie->SetTextureFlags(1, 0);
    const Bytes bytes = StoreRecord([&](CArchive& ar) { movie->Serialize(ar); });
    const Bytes base = BaseBytes(*movie);
    ASSERT_GT(bytes.size(), base.size());
    ASSERT_TRUE(std::equal(base.begin(), base.end(), bytes.begin()));
    Bytes expected = StoreRecord([&](CArchive& ar) { movie->GetMovieMgr().Serialize(ar); });
    PutRecordWord(expected, 0xFFFFFFFFu); // no image effect
    PutRecordWord(expected, 0);           // second texture flag
    PutRecordWord(expected, 1);           // first texture flag
    PutRecordText(expected, "Weather");
    PutRecordText(expected, "Today");
    PutRecordText(expected, "");
    PutRecordWord(expected, 3);
    PutRecordWord(expected, 0xFF);
    PutRecordWord(expected, 0x5);
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(base.size()), bytes.end()), expected);

    CMoviePrimitive* copy = AddMovie(QString());
    LoadRecord(bytes, [&](CArchive& ar) { copy->Serialize(ar); });
    EXPECT_EQ(copy->GetMovieMgr().GetPath(), QStringLiteral("\\clips\\clip.mov"));
    EXPECT_TRUE(copy->HasImage()) << "the stored movie opened";
    EXPECT_EQ(copy->GetLinkTexts()[0], "Weather");
    EXPECT_EQ(copy->GetLinkNumber(), 3);
    EXPECT_EQ(copy->GetLinkValue(), 0xFF);
    EXPECT_EQ(copy->GetImageSwitchWord(), 0x5u);
    EXPECT_EQ(copy->GetFirstTextureFlag(), 1);
}

TEST_F(MoviePrimitiveTest, OlderBlocksLoadWithoutTheFieldsTheyLack)
{
    CMoviePrimitive* source = AddMovie(QStringLiteral("/clips/clip.mov"));
    const Bytes base = BaseBytes(*source);
    struct Case
    {
        uint32_t version;
        bool hasLink;
        bool hasSwitches;
    };
    for (const Case& c : {Case{3, false, false}, Case{4, true, false}, Case{5, true, true}}) {
        Bytes bytes = base;
        PutRecordWord(bytes, c.version);
        PutRecordText(bytes, "clip.mov");
        PutRecordWord(bytes, 0x800011);
        PutRecordWord(bytes, 0);
        PutRecordWord(bytes, 9);
        PutRecordWord(bytes, 0);
        PutRecordWord(bytes, 0xFFFFFFFFu);
        PutRecordWord(bytes, 1); // second texture flag
        PutRecordWord(bytes, 0); // first texture flag
        if (c.hasLink) {
            PutRecordText(bytes, "A");
            PutRecordText(bytes, "B");
            PutRecordText(bytes, "C");
            PutRecordWord(bytes, 7);
            PutRecordWord(bytes, 0x00332211); // a packed colour keeps its first component
        }
        if (c.hasSwitches)
            PutRecordWord(bytes, 0x3);
        CMoviePrimitive* movie = AddMovie(QString());
        LoadRecord(bytes, [&](CArchive& ar) { movie->Serialize(ar); });
        EXPECT_EQ(movie->GetLinkTexts()[0], c.hasLink ? "A" : "") << c.version;
        EXPECT_EQ(movie->GetLinkNumber(), c.hasLink ? 7 : 1) << c.version;
        EXPECT_EQ(movie->GetLinkValue(), c.hasLink ? 0x11 : 0) << c.version;
        EXPECT_EQ(movie->GetImageSwitchWord(), c.hasSwitches ? 0x3u : 0u) << c.version;
        EXPECT_EQ(movie->GetSecondTextureFlag(), 1) << c.version;
    }
}

TEST_F(MoviePrimitiveTest, AMissingMovieLeavesTheObjectWithoutTextureAndTheLoadGoesOn)
{
    CMoviePrimitive* source = AddMovie(QString());
    EXPECT_FALSE(source->SetMovieFile(QStringLiteral("/clips/missing.mov"), false, false, false));
    EXPECT_FALSE(source->HasImage());
    const Bytes bytes = StoreRecord([&](CArchive& ar) { source->Serialize(ar); });
    CMoviePrimitive* movie = AddMovie(QString());
    EXPECT_NO_THROW(LoadRecord(bytes, [&](CArchive& ar) { movie->Serialize(ar); }));
    EXPECT_FALSE(movie->HasImage());
    EXPECT_EQ(movie->GetMovieMgr().GetMovieName(), QStringLiteral("missing.mov"));
}

// Another movie on the object: the image's effect is off while the picture
// under it changes and as it was after, started over when the sound was
// taken again; the assignment is logged with the texture's name.
TEST_F(MoviePrimitiveTest, AnotherMovieKeepsTheImageEffectOffWhileThePictureChanges)
{
    const struct
    {
        bool enabled;
        bool extractAudio;
        std::vector<std::string> notes;
    } cases[] = {
        {true, false, {"off", "attached", "on"}},
        {true, true, {"off", "attached", "on", "refreshed"}},
        {false, false, {"off", "attached", "off"}},
    };
    for (const auto& c : cases) {
        CMoviePrimitive* movie = AddMovie(QStringLiteral("/clips/clip.mov"));
        ASSERT_NE(movie->GetEmbeddedImage(), nullptr);
        std::vector<std::string> notes;
        movie->GetEmbeddedImage()->SetImageEffect(std::make_unique<NotingImageEffect>(&notes, c.enabled));
        notes.clear();
        test::LogCapture log;
        ASSERT_TRUE(movie->SetMovieFile(QStringLiteral("/clips/other.mov"), false, false, c.extractAudio));
        EXPECT_EQ(notes, c.notes) << c.enabled << c.extractAudio;
        ASSERT_NE(movie->GetEmbeddedImage()->GetImageEffect(), nullptr) << "the effect stays on the image";
        EXPECT_EQ(movie->GetEmbeddedImage()->GetImageEffect()->IsEnabled(), c.enabled);
        const std::string line = "Assigning movie \"other.mov\" to texid " +
                                 std::to_string(movie->GetMovieMgr().GetTexture()) + " via 2dobj \"" +
                                 movie->MovieTextureName().toStdString() + "\"";
        EXPECT_EQ(log.Count("Movies", line), 1u) << line;
        EXPECT_TRUE(movie->MovieTextureName().startsWith(QStringLiteral("<MOVIEFILE> ")));
    }
}

// The movie's texture in the pool: one entry under its texture name while a
// movie is assigned, which the image draws through, given back and taken
// again for another movie, gone when the movie fails, is cleared or goes;
// never a missing file.
TEST_F(MoviePrimitiveTest, ThePoolListsTheMoviesTextureWhileTheMovieIsAssigned)
{
    orvia::ServiceOrDefault<CMissingImageList>().Clear();
    CMoviePrimitive* movie = AddMovie(QStringLiteral("/clips/clip.mov"));
    const QString name = movie->MovieTextureName();
    size_t count = 0;
    TextureDroplet* entry = PoolEntryOfMovie(name, &count);
    ASSERT_EQ(count, 1u) << name.toStdString();
    EXPECT_EQ(entry->nRefCount.load(), 1);
    EXPECT_EQ(entry->nWidth, 64);
    EXPECT_EQ(entry->nHeight, 48);
    EXPECT_TRUE(entry->IsOwnerFilled());
    ASSERT_NE(movie->GetEmbeddedImage(), nullptr);
    EXPECT_EQ(movie->GetEmbeddedImage()->m_pTexId, entry->pTexId) << "the image draws through the entry";

    const struct
    {
        const char* file;
        bool loads;
        size_t entries;
    } steps[] = {
        {"/clips/other.mov", true, 1},
        {"/clips/missing.mov", false, 0},
        {"/clips/clip.mov", true, 1},
        {"[clear]", true, 0},
        {"/clips/other.mov", true, 1},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(movie->SetMovieFile(QString::fromLatin1(step.file), false, false, false), step.loads) << step.file;
        entry = PoolEntryOfMovie(name, &count);
        EXPECT_EQ(count, step.entries) << step.file;
        if (entry) {
            EXPECT_EQ(entry->nRefCount.load(), 1) << step.file << ": the old movie's reference was given back";
            EXPECT_EQ(movie->GetEmbeddedImage()->m_pTexId, entry->pTexId) << step.file;
        }
    }
    EXPECT_FALSE(MissingListHasMovieTexture());

    // The movie goes (without a node its texture is named after the movie).
    auto alone = std::make_unique<CMoviePrimitive>();
    ASSERT_TRUE(alone->SetMovieFile(QStringLiteral("/clips/clip.mov"), false, false, false));
    const QString aloneName = alone->MovieTextureName();
    EXPECT_TRUE(aloneName.startsWith(QStringLiteral("<MOVIEFILE> clip.mov:0x"))) << aloneName.toStdString();
    PoolEntryOfMovie(aloneName, &count);
    EXPECT_EQ(count, 1u);
    alone.reset();
    PoolEntryOfMovie(aloneName, &count);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(MissingListHasMovieTexture());
}

TEST_F(MoviePrimitiveTest, AStoredEffectOfAKindNobodyMakesFailsTheLoad)
{
    CMoviePrimitive* source = AddMovie(QStringLiteral("/clips/clip.mov"));
    Bytes bytes = BaseBytes(*source);
    const Bytes block = StoreRecord([&](CArchive& ar) { source->GetMovieMgr().Serialize(ar); });
    bytes.insert(bytes.end(), block.begin(), block.end());
    PutRecordWord(bytes, 4); // an image effect kind
    CMoviePrimitive* movie = AddMovie(QString());
    try {
        LoadRecord(bytes, [&](CArchive& ar) { movie->Serialize(ar); });
        FAIL() << "an effect nobody makes was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

TEST_F(MoviePrimitiveTest, TheInPointMayReachTheFrameCountTheOutPointMayNot)
{
    CMoviePrimitive* movie = AddMovie(QStringLiteral("/clips/clip.mov"));
    ASSERT_EQ(movie->GetTotalFrames(), 10);
    EXPECT_TRUE(movie->SetInPoint(10));
    EXPECT_FALSE(movie->SetInPoint(11));
    EXPECT_FALSE(movie->SetOutPoint(10));
    EXPECT_TRUE(movie->SetOutPoint(9));
    EXPECT_EQ(movie->GetMovieMgr().GetInPoint(), 10);
    EXPECT_EQ(movie->GetMovieMgr().GetOutPoint(), 9);
}

// In and out points come from message files as they stand: a pair whose
// difference leaves the 32-bit range gives the nearest length, and a record
// that holds one still loads and opens its movie.
TEST_F(MoviePrimitiveTest, RangePointsFarApartGiveTheNearestLengthAndTheRecordLoads)
{
    struct RangeCase
    {
        int32_t in;
        int32_t out;
        int32_t length;
    };
    const RangeCase cases[] = {
        {1460076544, -1027423643, INT32_MIN},
        {-2000000000, 2000000000, INT32_MAX},
        {INT32_MIN, INT32_MAX, INT32_MAX},
        {3, 9, 6},
    };
    for (const RangeCase& c : cases) {
        CMoviePrimitive* source = AddMovie(QStringLiteral("/clips/clip.mov"));
        source->GetMovieMgr().SetRange(c.in, c.out, 0);
        EXPECT_EQ(source->GetRangeLength(), c.length) << c.in << " to " << c.out;
        const Bytes bytes = StoreRecord([&](CArchive& ar) { source->Serialize(ar); });
        CMoviePrimitive* copy = AddMovie(QString());
        EXPECT_NO_THROW(LoadRecord(bytes, [&](CArchive& ar) { copy->Serialize(ar); })) << c.in << " to " << c.out;
        EXPECT_TRUE(copy->HasImage()) << c.in << " to " << c.out;
    }
}

TEST_F(MoviePrimitiveTest, ClearRemovesThePictureAndSucceeds)
{
    CMoviePrimitive* movie = AddMovie(QStringLiteral("/clips/clip.mov"));
    ASSERT_TRUE(movie->HasImage());
    EXPECT_TRUE(movie->SetMovieFile(QStringLiteral("[clear]"), false, false, false));
    EXPECT_FALSE(movie->HasImage());
    EXPECT_EQ(movie->GetEmbeddedImage(), nullptr);
}

TEST_F(MoviePrimitiveTest, TakingOverTheSameMovieContinuesAtItsRunningFrame)
{
    CMoviePrimitive* running = AddMovie(QStringLiteral("/clips/clip.mov"));
    running->SetRunningFrame(6);
    CMoviePrimitive* same = AddMovie(QStringLiteral("/clips/clip.mov"));
    CMoviePrimitive* other = AddMovie(QStringLiteral("/clips/other.mov"));
    CPrimitive plain;
    EXPECT_TRUE(same->TakeOverFrom(running));
    EXPECT_EQ(same->GetRunningFrame(), 6);
    EXPECT_FALSE(other->TakeOverFrom(running)) << "another file";
    EXPECT_TRUE(same->TakeOverFrom(&plain)) << "another kind of object";
}

TEST_F(MoviePrimitiveTest, AFailedLoadThatRevertsStillReportsFailure)
{
    CMoviePrimitive* movie = AddMovie(QStringLiteral("/clips/clip.mov"));
    for (bool suppress : {false, true}) {
        EXPECT_FALSE(movie->SetMovieFile(QStringLiteral("/clips/missing.mov"), true, suppress, false)) << suppress;
        EXPECT_EQ(movie->GetMovieMgr().GetMovieName(), QStringLiteral("clip.mov")) << "the old movie is back";
        EXPECT_TRUE(movie->HasImage());
    }
}

TEST_F(MoviePrimitiveTest, AQuietLoadGivesBackTheSuppressionItFound)
{
    CMoviePrimitive* movie = AddMovie(QString());
    {
        MovieMessageSuppression bulkLoader;
        EXPECT_TRUE(movie->SetMovieFile(QStringLiteral("/clips/clip.mov"), false, true, false));
        EXPECT_TRUE(MovieMessageSuppression::IsActive()) << "the bulk loader's switch stays";
    }
    EXPECT_FALSE(MovieMessageSuppression::IsActive());
    EXPECT_TRUE(movie->SetMovieFile(QStringLiteral("/clips/other.mov"), false, true, false));
    EXPECT_FALSE(MovieMessageSuppression::IsActive());
}

TEST_F(MoviePrimitiveTest, InterlacingOutOfRangeIsLoggedAndIgnored)
{
    m_properties.byContainer = true;
    m_scene.SetPropertyManager(&m_properties);
    CMoviePrimitive* movie = AddMovie(QStringLiteral("/clips/clip.mov"));
    test::LogCapture log;
    for (int32_t mode : {2, 3, -1}) {
        ASSERT_TRUE(movie->SetInternalProperty(QStringLiteral("MovieInterlacing"), Variant::FromInt(mode), 0));
        movie->ApplyInterlacing();
    }
    EXPECT_EQ(movie->GetMovieMgr().GetFieldMode(), 2);
    EXPECT_EQ(log.Count("Movies", "Invalid interlaced state 3 read from properties"), 1u);
    EXPECT_EQ(log.Count("Movies", "Invalid interlaced state -1 read from properties"), 1u);
}

// The movie's own link kinds set and cleared as a whole: the texture flags,
// the data link and the template-update listing, each carried by the
// embedded picture too; an element other than the movie goes to the base.
TEST_F(MoviePrimitiveTest, ItsOwnLinkKindsChangeInTheMovieAndItsPicture)
{
    CMoviePrimitive* movie = AddMovie(QStringLiteral("/clips/clip.mov"));
    C2DObjectPrimitive* image = movie->GetEmbeddedImage();
    ASSERT_NE(image, nullptr);
    ::DBLinkInfo link;
    ::DBLinkInfo::CopyText(link.szDataSource, "clips.csv");
    link.nOption = 1;
    ASSERT_TRUE(movie->SetDataLink(0, &link));
    ASSERT_TRUE(image->SetDataLink(0, &link));

    struct Flags
    {
        int32_t first, second, imageExternal, imageRemote;
        bool listed, imageListed;
    };
    const auto flags = [&] {
        return Flags{movie->GetFirstTextureFlag(), movie->GetSecondTextureFlag(), image->GetExternalUpdate(),
                     image->GetRemoteUpdate(), movie->GetShowInAltT(), image->GetShowInAltT()};
    };
    const struct
    {
        bool set;
        int32_t kind;
        Flags after;
    } steps[] = {
        {true, 1, {1, 0, 1, 0, false, false}},
        {true, 2, {1, 1, 1, 1, false, false}},
        {true, 4, {1, 1, 1, 1, true, true}},
        {true, 3, {1, 1, 1, 1, true, true}},
        {false, 1, {0, 1, 0, 1, true, true}},
        {false, 4, {0, 1, 0, 1, false, false}},
        {false, 2, {0, 0, 0, 0, false, false}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << (step.set ? "set " : "clear ") << step.kind);
        EXPECT_TRUE(step.set ? movie->SetElementFlagAll(nullptr, 0, step.kind)
                             : movie->ClearElementFlagAll(movie, 0, step.kind));
        const Flags now = flags();
        EXPECT_EQ(now.first, step.after.first);
        EXPECT_EQ(now.second, step.after.second);
        EXPECT_EQ(now.imageExternal, step.after.imageExternal);
        EXPECT_EQ(now.imageRemote, step.after.imageRemote);
        EXPECT_EQ(now.listed, step.after.listed);
        EXPECT_EQ(now.imageListed, step.after.imageListed);
    }
    ::DBLinkInfo read;
    EXPECT_TRUE(movie->GetDataLink(&read)) << "setting the data-link kind changes nothing";
    EXPECT_TRUE(movie->ClearElementFlagAll(nullptr, 0, 3));
    EXPECT_FALSE(movie->GetDataLink(&read)) << "the link value is 0";
    ASSERT_TRUE(image->GetDataLink(&read));
    EXPECT_EQ(read.nOption, 0) << "and the picture's";
    EXPECT_STREQ(read.szDataSource, "clips.csv") << "the source stays";
    EXPECT_FALSE(movie->SetElementFlagAll(nullptr, 0, 5)) << "no such kind";

    // The picture's own change reaches the movie that embeds it.
    EXPECT_TRUE(image->SetElementFlagAll(nullptr, 0, 2));
    EXPECT_EQ(movie->GetSecondTextureFlag(), 1);
}

} // namespace
