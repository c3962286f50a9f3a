// The QuickTime interface and the decoder over it: codes as HRESULTs, the
// call guard's fixed results when the layer behind fails, one call at a time
// under a lock its holder may take again, and movies positioned by stepping
// from sample to sample over this system's FFmpeg layer.

#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/QtInProc.h"
#include "media/quicktime/QuickTimeAtomic.h"

#include "support/media/MovieClips.h"
#include "media/decoders/ffmpeg/FfInProc.h"
#include "support/TempDir.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace orvia::qt;
using orvia::test::MovieClip;
using orvia::test::MovieClipPath;

TEST(QuickTimeCodes, CodesBecomeHResultsOfTheQuickTimeFacility)
{
    struct CodeCase
    {
        OSErr code;
        uint32_t result;
    };
    for (const CodeCase& c : {CodeCase{0, 0}, CodeCase{-2418, 0x80A1F68Eu}, CodeCase{-43, 0x80A1FFD5u},
                              CodeCase{1, 0x80A10001u}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(static_cast<uint32_t>(IQuickTime::GetErrorHResult(c.code)), c.result);
    }
}

// A layer that fails abruptly where the guard must hold.
class ThrowingLayer : public CFfQuickTimeLayer
{
public:
    OSErr NewGWorld(GWorldPtr*, int16_t, const Rect*) override { throw std::runtime_error("new world"); }
    int32_t GetMovieTrackCount(Movie) override { throw 17; }
    Boolean LockPixels(PixMapHandle) override { throw std::bad_alloc(); }
    ComponentResult MovieExportToFile(Movie, const FSSpec*) override { throw "export"; }
    void DisposeMovie(Movie) override { throw std::logic_error("dispose"); }
    OSErr Gestalt(OSType, int32_t*) override { throw 1; }
    Fixed FixRatio(int16_t, int16_t) override { throw 2; }
    Track GetMovieTrack(Movie, int32_t) override { throw 3; }
    ComponentResult MovieExportSetSettingsFromAtomContainer(ComponentInstance, QTAtomContainer) override { throw 4; }
    OSStatus MovieAudioExtractionBegin(Movie, uint32_t, MovieAudioExtractionRef*) override { throw 5; }
    void QTMetaDataRelease(QTMetaDataRef) override { throw 6; }
};

TEST(QuickTimeGuard, AFailingLayerGivesEachCallItsFixedResult)
{
    ThrowingLayer layer;
    IQuickTimeAtomic quickTime(layer);
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, 8, 8};
    EXPECT_EQ(quickTime.NewGWorld(&world, 32, &bounds), -2418);
    EXPECT_EQ(quickTime.GetMovieTrackCount(nullptr), 0);
    EXPECT_FALSE(quickTime.LockPixels(nullptr));
    EXPECT_EQ(static_cast<uint32_t>(quickTime.MovieExportToFile(nullptr, nullptr)), 0xFFFFF68Eu);
    EXPECT_NO_THROW(quickTime.DisposeMovie(nullptr));
    int32_t version = 0;
    EXPECT_EQ(quickTime.Gestalt(gestaltQuickTime, &version), -2418);
    EXPECT_EQ(quickTime.FixRatio(1, 2), 0);
    EXPECT_EQ(quickTime.GetMovieTrack(nullptr, 1), nullptr);
    EXPECT_EQ(static_cast<uint32_t>(quickTime.MovieExportSetSettingsFromAtomContainer(nullptr, nullptr)),
              0xFFFFF68Eu);
    EXPECT_EQ(static_cast<uint32_t>(quickTime.MovieAudioExtractionBegin(nullptr, 0, nullptr)), 0xFFFFF68Eu);
    EXPECT_NO_THROW(quickTime.QTMetaDataRelease(nullptr));
    // The lock was let go on the way out of every failed call.
    std::atomic<bool> reached{false};
    std::thread other([&] {
        quickTime.GetMoviesError();
        reached = true;
    });
    other.join();
    EXPECT_TRUE(reached.load());
}

TEST(QuickTimeGuard, CallsNotServedSayUnimplemented)
{
    CFfQuickTimeLayer layer;
    IQuickTimeAtomic quickTime(layer);
    EXPECT_EQ(quickTime.MovieExportToFile(nullptr, nullptr), unimpErr);
    Handle metaData = nullptr;
    EXPECT_EQ(quickTime.QTCopyMovieMetaData(nullptr, &metaData), unimpErr);
    EXPECT_EQ(quickTime.GetMoviesError(), unimpErr);
}

TEST(QuickTimeGuard, EveryExportCompressionAndMetadataCallAnswersWithoutItsObjects)
{
    CFfQuickTimeLayer layer;
    IQuickTimeAtomic quickTime(layer);
    FSSpec spec;
    Rect bounds{0, 0, 8, 8};
    int16_t number = 0;
    int32_t size = 0;
    uint32_t count = 0;
    Movie movie = nullptr;
    Handle handle = nullptr;
    ComponentInstance component = nullptr;
    QTMetaDataItem item = 0;
    QTAtom atom = 0;
    QTAtomID id = 0;
    // Without the movie, track, media, world or component a call works on,
    // or with an empty file record, each answers its code (or null, 0,
    // nothing) and leaves that code as the movies error; the calls not
    // served answer unimpErr.
    struct Case
    {
        const char* name;
        std::function<int64_t()> call;
        int64_t result;
        OSErr moviesError;
    };
    const Case cases[] = {
        {"FSpCreate", [&] { return quickTime.FSpCreate(&spec, 0, 0, 0); }, unimpErr, unimpErr},
        {"CreateMovieFile", [&] { return quickTime.CreateMovieFile(&spec, 0, 0, 0, &number, &movie); }, paramErr,
         paramErr},
        {"AddMovieResource", [&] { return quickTime.AddMovieResource(nullptr, 1, &number, ""); }, invalidMovie,
         invalidMovie},
        {"FlattenMovieData",
         [&] { return int64_t(quickTime.FlattenMovieData(nullptr, 0, &spec, 0, 0, 0) != nullptr); }, 0, invalidMovie},
        {"FlattenMovieDataToDataRef",
         [&] { return int64_t(quickTime.FlattenMovieDataToDataRef(nullptr, 0, nullptr, 0, 0, 0, 0) != nullptr); }, 0,
         couldNotResolveDataRef},
        {"SetMovieTimeScale", [&] { quickTime.SetMovieTimeScale(nullptr, 600); return int64_t(0); }, 0, unimpErr},
        {"NewMovieTrack", [&] { return int64_t(quickTime.NewMovieTrack(nullptr, 0, 0, 0) != nullptr); }, 0,
         invalidMovie},
        {"NewTrackMedia", [&] { return int64_t(quickTime.NewTrackMedia(nullptr, 0, 600, nullptr, 0) != nullptr); },
         0, invalidTrack},
        {"BeginMediaEdits", [&] { return quickTime.BeginMediaEdits(nullptr); }, invalidMedia, invalidMedia},
        {"EndMediaEdits", [&] { return quickTime.EndMediaEdits(nullptr); }, invalidMedia, invalidMedia},
        {"AddMediaSample",
         [&] { return quickTime.AddMediaSample(nullptr, nullptr, 0, 0, 1, nullptr, 1, 0, nullptr); }, invalidMedia,
         invalidMedia},
        {"InsertMediaIntoTrack", [&] { return quickTime.InsertMediaIntoTrack(nullptr, 0, 0, 1, kFixedOne); },
         invalidTrack, invalidTrack},
        {"GetMaxCompressionSize",
         [&] { return quickTime.GetMaxCompressionSize(nullptr, &bounds, 32, 0, 0, nullptr, &size); }, paramErr,
         paramErr},
        {"CompressImage", [&] { return quickTime.CompressImage(nullptr, &bounds, 0, 0, nullptr, nullptr); }, paramErr,
         paramErr},
        {"SCCompressImage", [&] { return quickTime.SCCompressImage(nullptr, nullptr, &bounds, &handle, &handle); },
         paramErr, paramErr},
        {"SCGetInfo", [&] { return quickTime.SCGetInfo(nullptr, 0, nullptr); }, paramErr, paramErr},
        {"SCSetInfo", [&] { return quickTime.SCSetInfo(nullptr, 0, nullptr); }, paramErr, paramErr},
        {"SCRequestSequenceSettings", [&] { return quickTime.SCRequestSequenceSettings(nullptr); }, paramErr,
         paramErr},
        {"OpenADefaultComponent", [&] { return quickTime.OpenADefaultComponent(0, 0, &component); }, unimpErr,
         unimpErr},
        {"CloseComponent", [&] { return quickTime.CloseComponent(component); }, paramErr, paramErr},
        {"ComponentFunctionImplemented", [&] { return quickTime.ComponentFunctionImplemented(nullptr, 1); }, 0,
         paramErr},
        {"MovieExportGetSettingsAsAtomContainer",
         [&] { return quickTime.MovieExportGetSettingsAsAtomContainer(nullptr, &handle); }, unimpErr, unimpErr},
        {"MovieExportSetSettingsFromAtomContainer",
         [&] { return quickTime.MovieExportSetSettingsFromAtomContainer(nullptr, handle); }, unimpErr, unimpErr},
        {"QTDisposeAtomContainer", [&] { return quickTime.QTDisposeAtomContainer(nullptr); }, unimpErr, unimpErr},
        {"QTFindChildByIndex", [&] { return quickTime.QTFindChildByIndex(nullptr, 0, 0, 1, &id); }, 0, unimpErr},
        {"QTInsertChild", [&] { return quickTime.QTInsertChild(nullptr, 0, 0, 1, 0, 0, nullptr, &atom); },
         unimpErr, unimpErr},
        {"QTSetAtomData", [&] { return quickTime.QTSetAtomData(nullptr, 1, 0, nullptr); }, unimpErr, unimpErr},
        {"QTMetaDataGetNextItem",
         [&] { return quickTime.QTMetaDataGetNextItem(nullptr, 0, 0, 0, nullptr, 0, &item); }, unimpErr, unimpErr},
        {"QTMetaDataGetItemValue", [&] { return quickTime.QTMetaDataGetItemValue(nullptr, 0, nullptr, 0, &count); },
         unimpErr, unimpErr},
        {"QTMetaDataRelease", [&] { quickTime.QTMetaDataRelease(nullptr); return int64_t(0); }, 0, unimpErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quickTime.EnterMovies();
        ASSERT_EQ(quickTime.GetMoviesError(), noErr);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(quickTime.GetMoviesError(), c.moviesError);
    }
    // Nothing came back to dispose of.
    EXPECT_EQ(movie, nullptr);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(component, nullptr);
}

TEST(QuickTimeLayer, VersionRatiosStickyErrorsAndFileRecords)
{
    CFfQuickTimeLayer layer;
    IQuickTimeAtomic quickTime(layer);
    int32_t version = 0;
    EXPECT_EQ(quickTime.Gestalt(gestaltQuickTime, &version), noErr);
    EXPECT_EQ(version, kLayerQuickTimeVersion);
    EXPECT_EQ(quickTime.Gestalt(FourCharCode("sysv"), &version), gestaltUndefSelectorErr);
    EXPECT_EQ(quickTime.Gestalt(gestaltQuickTime, nullptr), paramErr);

    struct Ratio
    {
        int16_t numerator;
        int16_t denominator;
        uint32_t fixed;
    };
    for (const Ratio& r : {Ratio{1, 2, 0x8000u}, Ratio{-3, 4, 0xFFFF4000u}, Ratio{30000, 1001, 0x1DF853u},
                           Ratio{1, 0, 0x7FFFFFFFu}, Ratio{-1, 0, 0x80000000u}, Ratio{-32768, -1, 0x7FFFFFFFu}}) {
        SCOPED_TRACE(testing::Message() << r.numerator << "/" << r.denominator);
        EXPECT_EQ(static_cast<uint32_t>(quickTime.FixRatio(r.numerator, r.denominator)), r.fixed);
    }

    // The sticky error keeps the first failure until it is cleared.
    quickTime.ClearMoviesStickyError();
    EXPECT_EQ(quickTime.GetMoviesStickyError(), noErr);
    FSSpec spec;
    EXPECT_EQ(quickTime.FSMakeFSSpec(0, 0, "/nonexistent/clip.mov", &spec), fnfErr);
    EXPECT_STREQ(spec.path, "/nonexistent/clip.mov") << "made for a file still to be created";
    EXPECT_EQ(quickTime.FSMakeFSSpec(0, 0, "", &spec), paramErr);
    const std::string clip = MovieClipPath(MovieClip::ProresStandard);
    EXPECT_EQ(quickTime.FSMakeFSSpec(0, 0, clip.c_str(), &spec), noErr);
    EXPECT_EQ(quickTime.GetMoviesError(), noErr);
    EXPECT_EQ(quickTime.GetMoviesStickyError(), fnfErr);
    Handle handle = quickTime.NewHandle(16);
    ASSERT_NE(handle, nullptr);
    quickTime.HLock(handle);
    quickTime.MoveHHi(handle);
    EXPECT_EQ(quickTime.GetMoviesError(), noErr);
    quickTime.DisposeHandle(handle);
    quickTime.ClearMoviesStickyError();
    EXPECT_EQ(quickTime.GetMoviesStickyError(), noErr);

    // The movie opened through that file record: its time is its video
    // track's.
    int16_t file = 0;
    ASSERT_EQ(quickTime.OpenMovieFile(&spec, &file, fsRdPerm), noErr);
    Movie movie = nullptr;
    ASSERT_EQ(quickTime.NewMovieFromFile(&movie, file, nullptr, newMovieActive), noErr);
    EXPECT_EQ(quickTime.GetMovieTimeScale(movie), 30000);
    EXPECT_EQ(quickTime.GetMovieDuration(movie), 30 * 1001);
    Track track = quickTime.GetMovieTrack(movie, 1);
    EXPECT_NE(track, nullptr);
    EXPECT_EQ(track, quickTime.GetMovieIndTrack(movie, 1));
    EXPECT_EQ(quickTime.GetMovieDuration(movie), quickTime.GetMediaDuration(quickTime.GetTrackMedia(track)));
    EXPECT_EQ(quickTime.GetMovieTrack(movie, 2), nullptr);
    EXPECT_EQ(quickTime.GetMoviesError(), invalidTrack);
    quickTime.DisposeMovie(movie);
    EXPECT_EQ(quickTime.CloseMovieFile(file), noErr);
    EXPECT_EQ(quickTime.GetMovieDuration(nullptr), 0);
    EXPECT_EQ(quickTime.GetMoviesError(), invalidMovie);
    EXPECT_EQ(quickTime.GetMoviesStickyError(), invalidTrack);
}

TEST(QuickTimeLock, TheHolderCallsFreelyOthersWaitUntilItUnlocks)
{
    CFfQuickTimeLayer layer;
    IQuickTimeAtomic quickTime(layer);
    ASSERT_TRUE(quickTime.Lock(0)) << "a time-out of 0 still takes the lock";
    EXPECT_EQ(quickTime.EnterMovies(), noErr) << "the holder's own calls do not block";
    std::atomic<bool> otherDone{false};
    std::thread other([&] {
        quickTime.GetMoviesError();
        otherDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(otherDone.load()) << "another thread's call waits for the holder";
    quickTime.Unlock();
    other.join();
    EXPECT_TRUE(otherDone.load());
}

class QtDecoderTest : public ::testing::Test
{
protected:
    QtDecoderTest() : m_quickTime(m_layer) { m_decoder.SetQuickTime(&m_quickTime); }

    std::vector<uint8_t> FetchCopy(int32_t frame, size_t bytes)
    {
        void* pixels = nullptr;
        EXPECT_EQ(m_decoder.Fetch(frame, &pixels), orvia::S_OK) << "frame " << frame;
        const auto* at = static_cast<const uint8_t*>(pixels);
        return at ? std::vector<uint8_t>(at, at + bytes) : std::vector<uint8_t>{};
    }

    CFfQuickTimeLayer m_layer;
    IQuickTimeAtomic m_quickTime;
    CQtInProc m_decoder;
};

TEST_F(QtDecoderTest, TheMovieShapeComesFromItsVideoMedia)
{
    ASSERT_EQ(m_decoder.Initialize(), orvia::S_OK);
    ASSERT_EQ(m_decoder.Open(MovieClipPath(MovieClip::ProresStandard).c_str()), orvia::S_OK);
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t count = 0;
    uint32_t tag = 0;
    float rate = 0;
    ASSERT_EQ(m_decoder.GetWidth(&width), orvia::S_OK);
    ASSERT_EQ(m_decoder.GetHeight(&height), orvia::S_OK);
    ASSERT_EQ(m_decoder.GetBitDepth(&depth), orvia::S_OK);
    ASSERT_EQ(m_decoder.GetFrameCount(&count), orvia::S_OK);
    ASSERT_EQ(m_decoder.GetFrameRate(&rate), orvia::S_OK);
    ASSERT_EQ(m_decoder.GetCodecTag(&tag), orvia::S_OK);
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 48u);
    EXPECT_EQ(depth, 24u);
    EXPECT_EQ(count, 30u);
    EXPECT_NEAR(rate, 30000.0 / 1001.0, 1e-3);
    EXPECT_EQ(tag, 0x6e637061u) << "\"apcn\"";
    orvia::CAudioBlock block;
    EXPECT_EQ(m_decoder.ExtractAudio(block), orvia::S_FALSE);
    EXPECT_EQ(m_decoder.Preroll(), noErr);
}

TEST_F(QtDecoderTest, FramesAreReachedByStepsAndBackwardsFromTheFirstSample)
{
    const std::string clip = MovieClipPath(MovieClip::ProresStandard);
    ASSERT_EQ(m_decoder.Open(clip.c_str()), orvia::S_OK);
    const size_t bytes = 64 * 3 * 48;
    FetchCopy(0, bytes);
    EXPECT_EQ(m_decoder.GetCurrentFrame(), 0);
    EXPECT_EQ(m_decoder.GetSteps(), 0);
    FetchCopy(0, bytes);
    EXPECT_EQ(m_decoder.GetSteps(), 0) << "the same frame again is drawn without a step";
    FetchCopy(2, bytes);
    EXPECT_EQ(m_decoder.GetSteps(), 2);
    const std::vector<uint8_t> five = FetchCopy(5, bytes);
    EXPECT_EQ(m_decoder.GetSteps(), 5) << "three steps on from frame 2";
    FetchCopy(1, bytes);
    EXPECT_EQ(m_decoder.GetSteps(), 6) << "back to the first sample, then one step";
    EXPECT_EQ(m_decoder.GetCurrentFrame(), 1);

    // The world holds what FFmpeg decodes for that frame.
    orvia::CFfInProc reference;
    ASSERT_EQ(reference.Open(clip.c_str()), orvia::S_OK);
    void* pixels = nullptr;
    ASSERT_EQ(reference.Fetch(5, &pixels), orvia::S_OK);
    EXPECT_EQ(std::memcmp(five.data(), pixels, bytes), 0);

    // Stepping past the last sample stops at the last frame reached.
    void* last = nullptr;
    EXPECT_EQ(m_decoder.Fetch(40, &last), orvia::S_OK);
    EXPECT_EQ(m_decoder.GetCurrentFrame(), 29);
    EXPECT_EQ(m_decoder.Fetch(3, nullptr), orvia::E_INVALIDARG);
}

TEST_F(QtDecoderTest, AlphaMoviesDrawInto32BitArgbWorlds)
{
    const std::string clip = MovieClipPath(MovieClip::Prores4444);
    ASSERT_EQ(m_decoder.Open(clip.c_str()), orvia::S_OK);
    uint32_t depth = 0;
    ASSERT_EQ(m_decoder.GetBitDepth(&depth), orvia::S_OK);
    ASSERT_EQ(depth, 32u);
    const std::vector<uint8_t> argb = FetchCopy(4, 64 * 4 * 48);
    orvia::CFfInProc reference;
    ASSERT_EQ(reference.Open(clip.c_str()), orvia::S_OK);
    void* pixels = nullptr;
    ASSERT_EQ(reference.Fetch(4, &pixels), orvia::S_OK);
    const auto* bgra = static_cast<const uint8_t*>(pixels);
    for (size_t i = 0; i < argb.size(); i += 4) {
        ASSERT_EQ(argb[i], bgra[i + 3]) << "alpha at " << i;
        ASSERT_EQ(argb[i + 1], bgra[i + 2]) << "red at " << i;
        ASSERT_EQ(argb[i + 3], bgra[i]) << "blue at " << i;
    }
}

TEST_F(QtDecoderTest, TheBackgroundThreadFillsTheRingAndStartsAgainAfterAStop)
{
    ASSERT_EQ(m_decoder.Open(MovieClipPath(MovieClip::ProresStandard).c_str()), orvia::S_OK);
    ASSERT_EQ(m_decoder.Prefetch(3), orvia::S_OK);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(m_decoder.Start(), orvia::S_OK);
        EXPECT_EQ(m_decoder.Start(), orvia::S_FALSE);
        ASSERT_EQ(m_decoder.Wait(10000), orvia::S_OK) << "a second start must not end at once";
        const int64_t steps = m_decoder.GetSteps();
        void* pixels = nullptr;
        ASSERT_EQ(m_decoder.Fetch(0, &pixels), orvia::S_OK);
        EXPECT_EQ(m_decoder.Release(), orvia::S_OK);
        EXPECT_LE(m_decoder.GetSteps(), steps + 1) << "frame 0 came from the ring";
        EXPECT_EQ(m_decoder.Stop(), orvia::S_OK);
        EXPECT_EQ(m_decoder.Stop(), orvia::S_FALSE);
    }
}

TEST_F(QtDecoderTest, AWidePathOpensThroughADataReference)
{
    orvia::test::TempDir folder;
    const std::string linked = folder.file("clip-\u00e9t\u00e9-\u6620\u753b.mov");
    std::filesystem::create_symlink(MovieClipPath(MovieClip::Prores4444), linked);
    const std::u16string wide = QString::fromStdString(linked).toStdU16String();
    ASSERT_EQ(m_decoder.OpenFromPath(wide), orvia::S_OK);
    uint32_t depth = 0;
    ASSERT_EQ(m_decoder.GetBitDepth(&depth), orvia::S_OK);
    EXPECT_EQ(depth, 32u);
    void* pixels = nullptr;
    EXPECT_EQ(m_decoder.Fetch(3, &pixels), orvia::S_OK);
    EXPECT_EQ(m_decoder.OpenFromPath(u"/nonexistent/clip.mov"), orvia::E_INVALIDARG);
    EXPECT_EQ(m_decoder.OpenFromPath(u""), orvia::E_INVALIDARG);
}

// The sound's output format: signed 16-bit at 48000 Hz in the movie's own
// channels, whatever the movie's rate; a movie without sound has none.
TEST_F(QtDecoderTest, OpeningByAWidePathPreparesTheSoundsFormat)
{
    struct Case
    {
        MovieClip clip;
        uint32_t channels;
        uint32_t rate;
        uint32_t samples;
        uint32_t bits;
    };
    const Case cases[] = {
        {MovieClip::PngWithMono44k, 1, 48000, 48000, 16},
        {MovieClip::QtrleArgbWithStereo48k, 2, 48000, 480000, 16},
        {MovieClip::ProresStandard, 0, 0, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MovieClipPath(c.clip));
        EXPECT_EQ(m_decoder.OpenFromPath(QString::fromStdString(MovieClipPath(c.clip)).toStdU16String()), orvia::S_OK);
        uint32_t channels = 99;
        uint32_t rate = 99;
        uint32_t samples = 99;
        uint32_t bits = 99;
        EXPECT_EQ(m_decoder.GetAudioChannels(&channels), orvia::S_OK);
        EXPECT_EQ(m_decoder.GetAudioSampleRate(&rate), orvia::S_OK);
        EXPECT_EQ(m_decoder.GetAudioSampleCount(&samples), orvia::S_OK);
        EXPECT_EQ(m_decoder.GetAudioBitsPerChannel(&bits), orvia::S_OK);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(rate, c.rate);
        EXPECT_NEAR(static_cast<double>(samples), c.samples, c.samples / 100.0);
        EXPECT_EQ(bits, c.bits);
    }
    m_decoder.Close();
    uint32_t channels = 99;
    EXPECT_EQ(m_decoder.GetAudioChannels(&channels), orvia::S_OK);
    EXPECT_EQ(channels, 0u) << "closing forgets the format";
}

// An extraction of the layer answers its properties, takes only the format
// it serves, and fills buffers until it says it is complete.
TEST_F(QtDecoderTest, TheLayersExtractionHandsOutTheWholeSound)
{
    ASSERT_EQ(m_decoder.OpenFromPath(QString::fromStdString(MovieClipPath(MovieClip::PngWithMono44k)).toStdU16String()),
              orvia::S_OK);
    MovieAudioExtractionRef extraction = nullptr;
    ASSERT_EQ(m_quickTime.MovieAudioExtractionBegin(m_decoder.GetMovie(), 0, &extraction), noErr);
    ASSERT_NE(extraction, nullptr);
    AudioStreamBasicDescription format;
    ASSERT_EQ(m_quickTime.MovieAudioExtractionGetProperty(extraction, kQTPropertyClass_MovieAudioExtraction_Audio,
                                                          kQTMovieAudioExtractionAudioPropertyID_AudioStreamBasicDescription,
                                                          sizeof format, &format, nullptr),
              noErr);
    AudioStreamBasicDescription other = format;
    other.mSampleRate = 44100.0;
    EXPECT_EQ(m_quickTime.MovieAudioExtractionSetProperty(extraction, kQTPropertyClass_MovieAudioExtraction_Audio,
                                                          kQTMovieAudioExtractionAudioPropertyID_AudioStreamBasicDescription,
                                                          sizeof other, &other),
              paramErr);
    EXPECT_EQ(m_decoder.ApplyAudioFormat(extraction), orvia::S_OK);
    EXPECT_EQ(m_decoder.ApplyAudioFormat(nullptr), orvia::E_POINTER);
    std::vector<int16_t> chunk(1000);
    uint64_t total = 0;
    uint32_t flags = 0;
    for (int guard = 0; guard < 1000 && !(flags & kQTMovieAudioExtractionComplete); ++guard) {
        AudioBufferList buffers;
        buffers.mNumberBuffers = 1;
        buffers.mBuffers[0].mDataByteSize = static_cast<uint32_t>(chunk.size() * sizeof(int16_t));
        buffers.mBuffers[0].mData = chunk.data();
        uint32_t frames = static_cast<uint32_t>(chunk.size());
        ASSERT_EQ(m_quickTime.MovieAudioExtractionFillBuffer(extraction, &frames, &buffers, &flags), noErr);
        total += frames;
    }
    EXPECT_TRUE(flags & kQTMovieAudioExtractionComplete);
    EXPECT_NEAR(static_cast<double>(total), 48000.0, 480.0);
    EXPECT_EQ(m_quickTime.MovieAudioExtractionEnd(extraction), noErr);
    EXPECT_EQ(m_quickTime.MovieAudioExtractionBegin(nullptr, 0, &extraction), paramErr);
    EXPECT_EQ(m_quickTime.MovieAudioExtractionEnd(nullptr), paramErr);
}

TEST(QtDecoderWithoutQuickTime, EveryCallThatNeedsItSaysSo)
{
    CQtInProc decoder;
    EXPECT_EQ(decoder.Initialize(), orvia::E_NOTIMPL);
    EXPECT_EQ(decoder.Open("/nonexistent.mov"), orvia::E_NOTIMPL);
    uint32_t count = 0;
    EXPECT_EQ(decoder.GetFrameCount(&count), orvia::E_POINTER);
    void* pixels = nullptr;
    EXPECT_EQ(decoder.Fetch(0, &pixels), orvia::E_NOTIMPL);
    EXPECT_EQ(decoder.PrepareAudio(), orvia::E_POINTER);
    CFfQuickTimeLayer layer;
    IQuickTimeAtomic quickTime(layer);
    decoder.SetQuickTime(&quickTime);
    EXPECT_EQ(static_cast<uint32_t>(decoder.Open("/nonexistent.mov")), 0x80A1FFD5u) << "file not found";
    EXPECT_EQ(decoder.Open(MovieClipPath(MovieClip::NotMedia).c_str()),
              IQuickTime::GetErrorHResult(invalidMovie));
}

} // namespace
