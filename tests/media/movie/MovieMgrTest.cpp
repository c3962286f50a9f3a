// The movie manager: frame mapping, opening, texture sizes, the matte beside
// the movie and its stored block.

#include "MovieFixtures.h"

#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/decoders/grabbers/MovieMessages.h"
#include "media/movie/MovieMgr.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/OutputAudio.h"
#include "scene/primitive/Primitive.h"

#include "support/TempDir.h"
#include "support/media/MovieClips.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

namespace {

using namespace orvia;
using test::FakeGrabberScope;
using test::FakeMovie;

using Bytes = std::vector<uint8_t>;

Bytes Store(const std::function<void(CArchive&)>& write)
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

void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    ar.Close();
}

// A manager of an owner in a scene whose output runs at `outputRate`.
class MovieMgrTest : public ::testing::Test
{
protected:
    void Open(FakeMovie movie, float outputRate, const QString& path = QStringLiteral("/clips/clip.mov"))
    {
        m_grabbers = std::make_unique<FakeGrabberScope>(movie);
        CS standard;
        standard.frameRate = outputRate;
        m_output.canvasStandard = standard;
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_owner = new CPrimitive();
        m_node = new CNode(m_owner, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_manager = std::make_unique<CMovieMgr>(false, m_owner);
        ASSERT_TRUE(m_manager->SetFileName(path));
        ASSERT_TRUE(m_manager->LoadMovie(false, false, false));
    }
    void TearDown() override
    {
        m_manager.reset();
        m_scene.SetDefaultFrameBuffer(nullptr);
    }
    std::vector<int32_t> Frames(int32_t from, int32_t to)
    {
        std::vector<int32_t> frames;
        for (int32_t f = from; f <= to; ++f)
            frames.push_back(m_manager->GetMovieFrame(f, 0, false));
        return frames;
    }

    test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CPrimitive* m_owner = nullptr;
    CNode* m_node = nullptr;
    std::unique_ptr<FakeGrabberScope> m_grabbers;
    std::unique_ptr<CMovieMgr> m_manager;
};

TEST_F(MovieMgrTest, RatesFurtherApartThanAHundredthScaleTheFrames)
{
    Open(FakeMovie{64, 48, 1000, 25.0f}, 29.97f);
    EXPECT_EQ(m_manager->GetMovieFrame(300, 0, false), 250) << "25 / 29.97 of 300, rounded";
    EXPECT_EQ(m_manager->GetMovieFrame(299, 0, false), 249);
    m_manager->SetFrameRate(29.975f);
    EXPECT_EQ(m_manager->GetMovieFrame(300, 0, false), 300) << "within 0.01: one to one";
}

TEST_F(MovieMgrTest, PastTheOutPointLoopsBackOrHolds)
{
    Open(FakeMovie{64, 48, 10, 25.0f}, 25.0f);
    EXPECT_EQ(m_manager->GetOutPoint(), 9) << "the last frame of the movie";
    m_manager->SetRange(0, 9, 5);
    EXPECT_EQ(Frames(8, 15), (std::vector<int32_t>{8, 9, 5, 6, 7, 8, 9, 5}));
    m_manager->SetLoop(false);
    EXPECT_EQ(Frames(8, 12), (std::vector<int32_t>{8, 9, 9, 9, 9}));
    EXPECT_EQ(m_manager->GetMovieFrame(-7, 0, false), 0) << "a negative frame gives 0";
    m_manager->SetRange(3, 9, 0);
    EXPECT_EQ(m_manager->GetMovieFrame(2, 0, false), 5) << "the in point is added";
}

TEST_F(MovieMgrTest, IgnorePausesRunsOnItsOwnFrame)
{
    Open(FakeMovie{64, 48, 100, 25.0f}, 25.0f);
    m_manager->SetIgnorePauses(true);
    m_manager->SetRunningFrame(40);
    EXPECT_EQ(m_manager->GetMovieFrame(3, 0, false), 40);
    m_manager->AdvanceRunningFrame();
    EXPECT_EQ(m_manager->GetMovieFrame(3, 0, false), 41);
    m_manager->SetAdvanceEnabled(false);
    m_manager->AdvanceRunningFrame();
    EXPECT_EQ(m_manager->GetMovieFrame(3, 0, false), 41);
}

TEST_F(MovieMgrTest, TheSamePathIsNotOpenedAgain)
{
    Open(FakeMovie{}, 25.0f);
    EXPECT_EQ(test::TheFakeMovie().opens, 1);
    EXPECT_FALSE(m_manager->SetFileName(QStringLiteral("/CLIPS/CLIP.MOV"))) << "the same path in another case";
    EXPECT_TRUE(m_manager->LoadMovie(false, false, false));
    EXPECT_EQ(test::TheFakeMovie().opens, 1);
    EXPECT_TRUE(m_manager->SetFileName(QStringLiteral("/clips/other.mov")));
    EXPECT_TRUE(m_manager->LoadMovie(false, false, false));
    EXPECT_EQ(test::TheFakeMovie().opens, 2);
    EXPECT_EQ(m_manager->GetPath(), QStringLiteral("\\clips\\other.mov"));
    EXPECT_EQ(m_manager->GetMovieName(), QStringLiteral("other.mov"));
    EXPECT_EQ(m_manager->GetExtension(), QStringLiteral("mov"));
}

TEST(MovieTextureSize, PowersOfTwoWithinTheSideAndByteLimits)
{
    struct Case
    {
        int32_t width, height;
        bool exact;
        int32_t textureWidth, textureHeight;
    };
    const Case cases[] = {
        {720, 486, false, 1024, 512},   {1920, 1080, false, 2048, 2048}, {1920, 1080, true, 1920, 1080},
        {5000, 300, false, 4096, 512},  {4000, 4000, false, 4096, 4096 / 1}, {8000, 8000, true, 4096, 4096},
    };
    for (const Case& c : cases) {
        auto [w, h] = CMovieMgr::TextureSizeFor(c.width, c.height, c.exact);
        EXPECT_LE(4ull * w * h, CMovieMgr::kMaxTextureBytes) << c.width << "x" << c.height;
        EXPECT_LE(w, 4096);
        EXPECT_LE(h, 4096);
        if (c.textureWidth * c.textureHeight * 4ull <= CMovieMgr::kMaxTextureBytes) {
            EXPECT_EQ(w, c.textureWidth) << c.width << "x" << c.height;
            EXPECT_EQ(h, c.textureHeight) << c.width << "x" << c.height;
        }
    }
    const auto [w, h] = CMovieMgr::TextureSizeFor(4000, 4000, false);
    EXPECT_EQ(w, 4096);
    EXPECT_EQ(h, 4096);
    EXPECT_EQ(4ull * w * h, CMovieMgr::kMaxTextureBytes) << "4096 x 4096 fills 64 MiB exactly";
}

TEST(MovieMatte, AMatteMovieBesideTheMovieIsFound)
{
    test::TempDir dir;
    const std::string movie = dir.file("clip.mov");
    std::ofstream(movie) << "movie";
    CMovieMgr manager(false, nullptr);
    ASSERT_TRUE(manager.SetFileName(QString::fromStdString(movie)));
    EXPECT_TRUE(manager.GetMattePath().isEmpty());
    std::ofstream(dir.file("clip.matte.mov")) << "matte";
    ASSERT_TRUE(manager.SetFileName(QString::fromStdString(dir.file("other.mov"))));
    ASSERT_TRUE(manager.SetFileName(QString::fromStdString(movie)));
    EXPECT_TRUE(manager.GetMattePath().endsWith(QStringLiteral("\\clip.matte.mov"))) << manager.GetMattePath().toStdString();
}

TEST(MovieMgrBlock, StoresVersionSevenAndReadsTheOlderForms)
{
    CMovieMgr manager(false, nullptr);
    manager.SetFileName(QStringLiteral("C:/Clips/a.mov"));
    manager.SetRange(2, 8, 4);
    manager.SetPrefetchCount(5);
    manager.SetPlayToEnd(true);
    const Bytes bytes = Store([&](CArchive& ar) { EXPECT_EQ(manager.Serialize(ar), 7); });
    // DWORD 7, the wide path (0xFF, 0xFFFE, length 13, UTF-16), flags, range.
    const std::string stored = "C:\\Clips\\a.mov";
    Bytes expected = {7, 0, 0, 0, 0xFF, 0xFE, 0xFF, static_cast<uint8_t>(stored.size())};
    for (char c : stored) {
        expected.push_back(static_cast<uint8_t>(c));
        expected.push_back(0);
    }
    const uint32_t flags = 0x1 | 0x8 | 0x10 | 0x40 | (5u << 16) | 0x800000;
    for (uint32_t word : {flags, 2u, 8u, 4u})
        for (int i = 0; i < 4; ++i)
            expected.push_back(static_cast<uint8_t>(word >> (8 * i)));
    EXPECT_EQ(bytes, expected);

    CMovieMgr copy(false, nullptr);
    Load(bytes, [&](CArchive& ar) { EXPECT_EQ(copy.Serialize(ar), 7); });
    EXPECT_EQ(copy.GetPath(), QStringLiteral("C:\\Clips\\a.mov"));
    EXPECT_EQ(copy.GetFlags(), flags);
    EXPECT_EQ(copy.GetInPoint(), 2);
    EXPECT_EQ(copy.GetOutPoint(), 8);
    EXPECT_EQ(copy.GetLoopTo(), 4);
}

TEST(MovieMgrBlock, FlagsWithoutTheirValidBitsTakeTheDefaults)
{
    struct Case
    {
        uint32_t flags;
        bool ignorePauses, playToEnd;
        int32_t prefetch;
    };
    CMovieMgr::SetMovieDefaultOption(12);
    const Case cases[] = {
        {0x1 | 0x2 | 0x8 | 0x10 | (3u << 16) | 0x800000, true, true, 3},
        {0x1 | 0x2 | 0x8 | (3u << 16) | 0x800000, false, false, 3}, // no bit 4
        {0x1 | 0x2 | 0x8 | 0x10 | (3u << 16), true, true, 12},       // no bit 23: the default
    };
    for (const Case& c : cases) {
        CMovieMgr manager(false, nullptr);
        manager.SetFlags(c.flags);
        EXPECT_EQ(manager.GetIgnorePauses(), c.ignorePauses) << std::hex << c.flags;
        EXPECT_EQ(manager.GetPlayToEnd(), c.playToEnd) << std::hex << c.flags;
        EXPECT_EQ(manager.GetPrefetchCount(), c.prefetch) << std::hex << c.flags;
    }
    CMovieMgr::SetMovieDefaultOption(0);
}

TEST(MovieMgrBlock, VersionSixReadsAnEightBitPathAndAboveSevenIsRefused)
{
    Bytes six = {6, 0, 0, 0, 5, 'a', '.', 'm', 'o', 'v', 0x11, 0, 0x80, 0, 1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0};
    CMovieMgr manager(false, nullptr);
    Load(six, [&](CArchive& ar) { EXPECT_EQ(manager.Serialize(ar), 6); });
    EXPECT_EQ(manager.GetPath(), QStringLiteral("a.mov"));
    EXPECT_EQ(manager.GetOutPoint(), 7);
    EXPECT_TRUE(manager.GetLoop());

    Bytes eight = six;
    eight[0] = 8;
    CMovieMgr refused(false, nullptr);
    try {
        Load(eight, [&](CArchive& ar) { refused.Serialize(ar); });
        FAIL() << "version 8 was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

} // namespace

namespace {

// Sound asked of a movie that has none: the operator is told the clip's
// sound cannot be added, unless movie messages are held back; no sound is
// handed on.
TEST(MovieMgrAudio, AMovieWithoutSoundToExtractSaysSoUnlessMessagesAreHeldBack)
{
    ASSERT_TRUE(InitializeFFmpeg());
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held back" : "shown");
        PromptCollector prompts;
        std::optional<MovieMessageSuppression> quiet;
        if (held)
            quiet.emplace();
        CMovieMgr manager(false, nullptr);
        ASSERT_TRUE(manager.SetFileName(QString::fromStdString(test::MovieClipPath(test::MovieClip::PngRgba))));
        manager.SetExtractAudio(true);
        ASSERT_TRUE(manager.LoadMovie(false, true, false)) << "the picture still opens";
        EXPECT_FALSE(manager.HasAudio());
        const std::vector<PromptRecord> shown = prompts.Records();
        ASSERT_EQ(shown.size(), held ? 0u : 1u);
        if (!held) {
            EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Could not add audio clip\n"))) << shown[0].text.toStdString();
        }
        EXPECT_EQ(manager.PlayFrameAudio(0), S_OK) << "no scene renders it: nothing to play";
    }
}

} // namespace

namespace {

// An output with an audio device that notes what it is handed.
class SoundOutput : public test::FakeSceneOutput, public IOutputAudioSource, public IOutputAudio
{
public:
    IOutputAudio* GetAudioOutput() override { return withDevice ? this : nullptr; }
    uint32_t GetSamplesPerFrame() const override { return perFrame; }
    uint32_t FrameToAudioPosition(int32_t frame) const override { return static_cast<uint32_t>(frame) * perFrame; }
    HRESULT Play(const int16_t* samples, uint32_t frames, uint32_t channels) override
    {
        played.push_back({samples, frames, channels});
        return S_OK;
    }
    struct Played
    {
        const int16_t* samples;
        uint32_t frames;
        uint32_t channels;
    };
    bool withDevice = true;
    uint32_t perFrame = 1920;
    std::vector<Played> played;
};

// One output frame of a movie's extracted sound, as the frame is drawn on
// an output: where the output's device is missing or knows no rate, or the
// frame lies past the sound, nothing is played and the draw hears of it.
TEST(MovieMgrAudio, AFrameOfSoundGoesToTheOutputsDeviceFromItsPosition)
{
    ASSERT_TRUE(InitializeFFmpeg());
    SoundOutput output;
    output.fieldPlay = true; // the scene renders as the output renders it
    CSceneGraph scene(false);
    scene.SetDefaultFrameBuffer(&output);
    auto* owner = new CPrimitive();
    ASSERT_GE(scene.AddLink(new CNode(owner, &scene, true), nullptr, -1, true), 0);
    CMovieMgr manager(false, owner);
    ASSERT_TRUE(manager.SetFileName(QString::fromStdString(test::MovieClipPath(test::MovieClip::QtrleArgbWithStereo48k))));
    manager.SetExtractAudio(true);
    ASSERT_TRUE(manager.LoadMovie(false, true, false));
    ASSERT_TRUE(manager.HasAudio());
    const int16_t* sound = manager.GetGrabber()->GetAudioBlock()->GetSamples();

    ASSERT_EQ(manager.PlayFrameAudio(3), S_OK);
    ASSERT_EQ(output.played.size(), 1u);
    EXPECT_EQ(output.played[0].samples, sound + 3 * 1920 * 2) << "frame 3 of 1920 sample frames, by address";
    EXPECT_EQ(output.played[0].frames, 1920u);
    EXPECT_EQ(output.played[0].channels, 2u);

    const struct
    {
        const char* name;
        bool withDevice;
        uint32_t perFrame;
        int32_t frame;
        HRESULT result;
    } refusals[] = {
        {"no audio device", false, 1920, 0, E_FAIL},
        {"no rate yet", true, 0, 0, E_FAIL},
        {"past the sound's end", true, 1920, 300, E_FAIL},
    };
    for (const auto& r : refusals) {
        output.withDevice = r.withDevice;
        output.perFrame = r.perFrame;
        EXPECT_EQ(manager.PlayFrameAudio(r.frame), r.result) << r.name;
    }
    EXPECT_EQ(output.played.size(), 1u) << "nothing more was played";
    scene.SetDefaultFrameBuffer(nullptr);
}

} // namespace
