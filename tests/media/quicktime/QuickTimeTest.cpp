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
    // The lock was let go on the way out of every failed call.
    std::atomic<bool> reached{false};
    std::thread other([&] {
        quickTime.GetMoviesError();
        reached = true;
    });
    other.join();
    EXPECT_TRUE(reached.load());
}

TEST(QuickTimeGuard, CallsNotServedYetSayUnimplemented)
{
    CFfQuickTimeLayer layer;
    IQuickTimeAtomic quickTime(layer);
    EXPECT_EQ(quickTime.MovieExportToFile(nullptr, nullptr), unimpErr);
    EXPECT_EQ(quickTime.SCRequestSequenceSettings(nullptr), unimpErr);
    EXPECT_EQ(quickTime.CompressImage(nullptr, nullptr, 0, 0, nullptr, nullptr), unimpErr);
    Handle metaData = nullptr;
    EXPECT_EQ(quickTime.QTCopyMovieMetaData(nullptr, &metaData), unimpErr);
    EXPECT_EQ(quickTime.GetMoviesError(), unimpErr);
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

TEST(QtDecoderWithoutQuickTime, EveryCallThatNeedsItSaysSo)
{
    CQtInProc decoder;
    EXPECT_EQ(decoder.Initialize(), orvia::E_NOTIMPL);
    EXPECT_EQ(decoder.Open("/nonexistent.mov"), orvia::E_NOTIMPL);
    uint32_t count = 0;
    EXPECT_EQ(decoder.GetFrameCount(&count), orvia::E_POINTER);
    void* pixels = nullptr;
    EXPECT_EQ(decoder.Fetch(0, &pixels), orvia::E_NOTIMPL);
    CFfQuickTimeLayer layer;
    IQuickTimeAtomic quickTime(layer);
    decoder.SetQuickTime(&quickTime);
    EXPECT_EQ(static_cast<uint32_t>(decoder.Open("/nonexistent.mov")), 0x80A1FFD5u) << "file not found";
    EXPECT_EQ(decoder.Open(MovieClipPath(MovieClip::NotMedia).c_str()),
              IQuickTime::GetErrorHResult(invalidMovie));
}

} // namespace
