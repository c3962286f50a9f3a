// The FFmpeg decoder on clips ffmpeg makes: the frame timing of 29.97 fps
// movies, frames read on or reached by a seek (and the same pixels either
// way), a frame fetched twice decoded once, the read-ahead ring with the
// fetched frame kept out of its reach, alpha codecs as BGRA, the sound at
// 48 kHz, and files that are not movies; the read-ahead in the order the
// trim plays the frames, and a seek or a new trim dropping what was read
// ahead; a new trim never waits for the decode in progress; a picture that
// decodes to another size than the movie's fills the movie's frame; a sound
// stated below 1 kHz or above 768 kHz is not extracted.

#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/decoders/ffmpeg/FfInput.h"

#include "support/media/MovieClips.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <utility>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using orvia::CFfInProc;
using orvia::test::MovieClip;
using orvia::test::MovieClipPath;

constexpr uint32_t kClipWidth = 64;
constexpr uint32_t kClipHeight = 48;
constexpr int32_t kLongWaitMs = 10000;

std::vector<uint8_t> FetchCopy(CFfInProc& decoder, int32_t frame)
{
    void* pixels = nullptr;
    EXPECT_EQ(decoder.Fetch(frame, &pixels), orvia::S_OK) << "frame " << frame;
    if (!pixels)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    return std::vector<uint8_t>(bytes, bytes + decoder.GetFrameSize());
}

TEST(FfInProcTiming, A2997MovieHas1001TicksAFrameAndCountsItsFrames)
{
    CFfInProc decoder;
    ASSERT_EQ(decoder.Initialize(), orvia::S_OK);
    ASSERT_EQ(decoder.Open(MovieClipPath(MovieClip::QtrleArgbWithStereo48k).c_str()), orvia::S_OK);
    EXPECT_EQ(decoder.GetTicksPerFrame(), 1001);
    uint32_t count = 0;
    ASSERT_EQ(decoder.GetFrameCount(&count), orvia::S_OK);
    EXPECT_EQ(count, 300u);
    float rate = 0;
    ASSERT_EQ(decoder.GetFrameRate(&rate), orvia::S_OK);
    EXPECT_FLOAT_EQ(rate, 30000.0f / 1001.0f);
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_EQ(decoder.GetWidth(&width), orvia::S_OK);
    ASSERT_EQ(decoder.GetHeight(&height), orvia::S_OK);
    EXPECT_EQ(width, kClipWidth);
    EXPECT_EQ(height, kClipHeight);
    EXPECT_EQ(decoder.GetName(), MovieClipPath(MovieClip::QtrleArgbWithStereo48k));
}

TEST(FfInProcFrames, NearbyFramesReadOnFartherOnesSeekAndBothGiveTheSamePixels)
{
    CFfInProc decoder;
    ASSERT_EQ(decoder.Open(MovieClipPath(MovieClip::QtrleArgbWithStereo48k).c_str()), orvia::S_OK);
    const std::vector<uint8_t> ten = FetchCopy(decoder, 10);
    const int64_t seeksAfterTen = decoder.GetCounters().seeks;
    EXPECT_EQ(seeksAfterTen, 0) << "frame 10 from the start reads on";
    FetchCopy(decoder, 11);
    FetchCopy(decoder, 12);
    EXPECT_EQ(decoder.GetCounters().seeks, seeksAfterTen);
    const std::vector<uint8_t> fiveBySeek = FetchCopy(decoder, 5);
    EXPECT_EQ(decoder.GetCounters().seeks, seeksAfterTen + 1);
    const std::vector<uint8_t> tenBySeek = FetchCopy(decoder, 10);
    EXPECT_EQ(tenBySeek, ten) << "a seek lands on the frame reading on reached";

    CFfInProc fresh;
    ASSERT_EQ(fresh.Open(MovieClipPath(MovieClip::QtrleArgbWithStereo48k).c_str()), orvia::S_OK);
    EXPECT_EQ(FetchCopy(fresh, 5), fiveBySeek);
    EXPECT_NE(fiveBySeek, ten) << "the test picture moves";

    // Far on, then the last frame, then past the end.
    EXPECT_FALSE(FetchCopy(decoder, 250).empty());
    EXPECT_FALSE(FetchCopy(decoder, 299).empty());
    void* pixels = nullptr;
    EXPECT_EQ(decoder.Fetch(300, &pixels), orvia::E_FAIL);
    EXPECT_EQ(pixels, nullptr) << "a failed fetch leaves the output alone";
    EXPECT_EQ(decoder.Fetch(3, nullptr), orvia::E_INVALIDARG);
}

TEST(FfInProcFrames, AFrameFetchedTwiceIsDecodedOnce)
{
    CFfInProc decoder;
    ASSERT_EQ(decoder.Open(MovieClipPath(MovieClip::Mpeg4Mkv).c_str()), orvia::S_OK);
    void* first = nullptr;
    ASSERT_EQ(decoder.Fetch(7, &first), orvia::S_OK);
    const CFfInProc::Counters before = decoder.GetCounters();
    void* second = nullptr;
    ASSERT_EQ(decoder.Fetch(7, &second), orvia::S_OK);
    EXPECT_EQ(second, first);
    EXPECT_EQ(decoder.GetCounters().pictures, before.pictures);
    EXPECT_EQ(decoder.GetCounters().conversions, before.conversions);
}

TEST(FfInProcReadAhead, TheRingFillsAheadAndTheFetchedFrameStaysTheFetchers)
{
    CFfInProc decoder;
    ASSERT_EQ(decoder.Open(MovieClipPath(MovieClip::QtrleArgbWithStereo48k).c_str()), orvia::S_OK);
    EXPECT_EQ(decoder.Start(), orvia::E_INVALIDARG) << "no ring yet";
    ASSERT_EQ(decoder.Prefetch(4), orvia::S_OK);
    ASSERT_EQ(decoder.Start(), orvia::S_OK);
    EXPECT_EQ(decoder.Start(), orvia::S_FALSE);
    EXPECT_TRUE(decoder.IsRunning());
    ASSERT_EQ(decoder.Wait(kLongWaitMs), orvia::S_OK);

    // Frame 3 is held; frames 0 to 2 go back and the thread refills them
    // with 4 to 6 while the fetcher still reads frame 3.
    void* held = nullptr;
    ASSERT_EQ(decoder.Fetch(3, &held), orvia::S_OK);
    const std::vector<uint8_t> three(static_cast<const uint8_t*>(held),
                                     static_cast<const uint8_t*>(held) + decoder.GetFrameSize());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongWaitMs);
    while (decoder.GetCounters().pictures < 7 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GE(decoder.GetCounters().pictures, 7);
    EXPECT_EQ(std::memcmp(held, three.data(), three.size()), 0) << "the held frame was drawn over";
    // The frames after it come from the ring: nothing more is decoded for them.
    const int64_t decoded = decoder.GetCounters().pictures;
    for (int32_t frame = 4; frame <= 6; ++frame) {
        void* pixels = nullptr;
        ASSERT_EQ(decoder.Fetch(frame, &pixels), orvia::S_OK);
    }
    EXPECT_LE(decoder.GetCounters().pictures, decoded + 3) << "only the thread's own read-ahead";
    ASSERT_EQ(decoder.Release(), orvia::S_OK);
    EXPECT_EQ(decoder.GetCounters().seeks, 0);
    EXPECT_EQ(decoder.Stop(), orvia::S_OK);
    EXPECT_EQ(decoder.Stop(), orvia::S_FALSE);
    EXPECT_FALSE(decoder.IsRunning());

    CFfInProc plain;
    ASSERT_EQ(plain.Open(MovieClipPath(MovieClip::QtrleArgbWithStereo48k).c_str()), orvia::S_OK);
    EXPECT_EQ(FetchCopy(plain, 3), three);
}

// Waits until the read-ahead thread has converted `conversions` frames in
// all (it then waits for an empty slot).
bool WaitForConversions(const CFfInProc& decoder, int64_t conversions)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongWaitMs);
    while (decoder.GetCounters().conversions < conversions && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return decoder.GetCounters().conversions == conversions;
}

// The play's fetches in the order its trim plays the frames: each comes
// ready from the ring (no fetch decodes) and is the frame asked for, as a
// decoder without read-ahead gives it. With a ring of 4 and one frame held
// by the fetcher, each fetch after the first frees one slot, which the
// thread fills with the next frame of the order.
class FfInProcReadAheadOrder : public ::testing::Test
{
protected:
    static constexpr int32_t kSlots = 4;

    void SetUp() override
    {
        ASSERT_EQ(decoder.Open(MovieClipPath(MovieClip::QtrleArgbWithStereo48k).c_str()), orvia::S_OK);
        ASSERT_EQ(plain.Open(MovieClipPath(MovieClip::QtrleArgbWithStereo48k).c_str()), orvia::S_OK);
        ASSERT_EQ(decoder.Prefetch(kSlots), orvia::S_OK);
    }
    // Fetches `frames` in turn, each once the thread has filled the slots it could.
    void PlayInOrder(const std::vector<int32_t>& frames)
    {
        for (const int32_t frame : frames) {
            ASSERT_TRUE(WaitForConversions(decoder, expectedConversions)) << "before frame " << frame;
            EXPECT_EQ(FetchCopy(decoder, frame), FetchCopy(plain, frame)) << "frame " << frame;
            // The slot the fetch gave back is filled with the next frame.
            expectedConversions += held ? 1 : 0;
            held = true;
        }
        EXPECT_EQ(decoder.GetCounters().fetchDecodes, 0) << "every frame came read ahead";
    }

    CFfInProc decoder;
    CFfInProc plain;
    int64_t expectedConversions = kSlots;
    bool held = false;
};

TEST_F(FfInProcReadAheadOrder, ATrimWithALoopIsReadAheadInTheOrderItPlays)
{
    // In at 10, out at 14, looping to 12.
    ASSERT_EQ(decoder.SetReadAheadRange(10, 14, 12), orvia::S_OK);
    ASSERT_EQ(decoder.Start(), orvia::S_OK);
    PlayInOrder({10, 11, 12, 13, 14, 12, 13, 14, 12, 13});
    EXPECT_EQ(decoder.GetCounters().dropped, 0);
}

TEST_F(FfInProcReadAheadOrder, ANewTrimDropsWhatWasReadAheadAndReadsItsOwnFrames)
{
    ASSERT_EQ(decoder.SetReadAheadRange(10, 14, 12), orvia::S_OK);
    ASSERT_EQ(decoder.Start(), orvia::S_OK);
    PlayInOrder({10, 11});
    // 12, 13 and 14 wait in the ring; the new trim plays 40 to 45 once.
    ASSERT_TRUE(WaitForConversions(decoder, expectedConversions));
    ASSERT_EQ(decoder.SetReadAheadRange(40, 45, -1), orvia::S_OK);
    EXPECT_EQ(decoder.GetCounters().dropped, kSlots - 1);
    EXPECT_EQ(decoder.SetReadAheadRange(40, 45, -1), orvia::S_FALSE) << "the same trim again drops nothing";
    expectedConversions += kSlots - 1;
    PlayInOrder({40, 41, 42});
    // 43 to 45 are ready; past the out point without a loop nothing more is read.
    ASSERT_TRUE(WaitForConversions(decoder, expectedConversions));
    for (const int32_t frame : {43, 44, 45})
        EXPECT_EQ(FetchCopy(decoder, frame), FetchCopy(plain, frame)) << "frame " << frame;
    EXPECT_EQ(decoder.GetCounters().fetchDecodes, 0);
    EXPECT_EQ(decoder.GetCounters().conversions, expectedConversions);
    EXPECT_EQ(decoder.SetReadAheadRange(50, 40, -1), orvia::E_INVALIDARG);
}

// A new trim while the read-ahead thread is inside a decode (held there by
// the decode hook) returns without waiting for it: the frame being decoded
// is dropped when it ends, unless it is the first frame the new trim reads
// ahead. The trim is set on another thread only so that a wait would fail
// the test rather than hang it.
struct TrimDuringDecodeCase
{
    int32_t first, last, loopTo;
    std::vector<int32_t> plays;
    int64_t dropped;
};

class FfInProcTrimDuringDecode : public FfInProcReadAheadOrder,
                                 public ::testing::WithParamInterface<TrimDuringDecodeCase>
{
};

TEST_P(FfInProcTrimDuringDecode, TheTrimDoesNotWaitForTheDecodeInProgress)
{
    const TrimDuringDecodeCase& trim = GetParam();
    // The hook's state outlives the test body: the read-ahead thread runs
    // until the fixture's decoder goes.
    struct HookState
    {
        std::promise<void> entered;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        bool blocked = false; // the read-ahead thread's own
    };
    auto hook = std::make_shared<HookState>();
    decoder.SetReadAheadDecodeHook([hook](int32_t) {
        if (std::exchange(hook->blocked, true))
            return;
        hook->entered.set_value();
        hook->released.wait();
    });
    ASSERT_EQ(decoder.Start(), orvia::S_OK);
    hook->entered.get_future().wait();
    auto set = std::async(std::launch::async,
                          [&] { return decoder.SetReadAheadRange(trim.first, trim.last, trim.loopTo); });
    const bool returned = set.wait_for(std::chrono::milliseconds(kLongWaitMs)) == std::future_status::ready;
    hook->release.set_value();
    EXPECT_TRUE(returned) << "the trim waited for the decode in progress";
    EXPECT_EQ(set.get(), orvia::S_OK);
    expectedConversions += trim.dropped;
    PlayInOrder(trim.plays);
    EXPECT_EQ(decoder.GetCounters().dropped, trim.dropped);
}

INSTANTIATE_TEST_SUITE_P(
    Trims, FfInProcTrimDuringDecode,
    ::testing::Values(TrimDuringDecodeCase{10, 14, 12, {10, 11, 12, 13, 14, 12, 13}, 1},
                      // The play's own trim, handed over just after the open: frame 0 is kept.
                      TrimDuringDecodeCase{0, 20, 0, {0, 1, 2, 3, 4, 5}, 0}));

TEST_F(FfInProcReadAheadOrder, ASeekDropsWhatWasReadAheadAndReadsOnFromTheFrameSought)
{
    ASSERT_EQ(decoder.Start(), orvia::S_OK);
    PlayInOrder({0, 1});
    ASSERT_TRUE(WaitForConversions(decoder, expectedConversions));
    ASSERT_EQ(decoder.SeekFrame(100), orvia::S_OK);
    EXPECT_EQ(decoder.GetCounters().dropped, kSlots - 1) << "2, 3 and 4 were read ahead";
    // The seek's own picture, then the three slots it emptied.
    expectedConversions += 1 + kSlots - 1;
    PlayInOrder({100, 101, 102, 103});
}

struct AlphaCase
{
    MovieClip clip;
    uint32_t depth;
};

TEST(FfInProcPictures, CodecsWithAlphaGiveBgraOthersBgr)
{
    const AlphaCase cases[] = {
        {MovieClip::QtrleArgbWithStereo48k, 32},
        {MovieClip::PngRgba, 32},
        {MovieClip::Prores4444, 32},
        {MovieClip::Mpeg4Mkv, 24},
    };
    for (const AlphaCase& c : cases) {
        SCOPED_TRACE(MovieClipPath(c.clip));
        CFfInProc decoder;
        ASSERT_EQ(decoder.Open(MovieClipPath(c.clip).c_str()), orvia::S_OK);
        uint32_t depth = 0;
        ASSERT_EQ(decoder.GetBitDepth(&depth), orvia::S_OK);
        EXPECT_EQ(depth, c.depth);
        EXPECT_EQ(decoder.GetFrameSize(), kClipWidth * c.depth / 8 * kClipHeight);
        const std::vector<uint8_t> picture = FetchCopy(decoder, 2);
        ASSERT_EQ(picture.size(), decoder.GetFrameSize());
        if (c.depth == 32) {
            // The test picture is opaque: every alpha byte (BGRA's fourth) is 255.
            for (size_t i = 3; i < picture.size(); i += 4)
                ASSERT_EQ(picture[i], 255) << "byte " << i;
        }
    }
}

// Asked for words, an opaque movie's frames hold the same colours as BGR
// with every alpha byte 255; its depth stays 24. A movie with alpha is BGRA
// either way.
TEST(FfInProcPictures, APictureOfAnotherSizeIsScaledIntoTheFrameTheOpenSized)
{
    CFfInProc decoder;
    ASSERT_EQ(decoder.Open(MovieClipPath(MovieClip::MjpegSizeChange).c_str()), orvia::S_OK);
    uint32_t count = 0;
    ASSERT_EQ(decoder.GetFrameCount(&count), orvia::S_OK);
    ASSERT_GE(count, 4u);
    const uint32_t frameSize = decoder.GetFrameSize();
    EXPECT_EQ(frameSize, 8u * 3u * 8u);
    for (int32_t frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(FetchCopy(decoder, frame).size(), frameSize);
        uint32_t width = 0;
        uint32_t height = 0;
        ASSERT_EQ(decoder.GetWidth(&width), orvia::S_OK);
        ASSERT_EQ(decoder.GetHeight(&height), orvia::S_OK);
        EXPECT_EQ(width, 8u);
        EXPECT_EQ(height, 8u);
        EXPECT_EQ(decoder.GetFrameSize(), frameSize);
    }
}

TEST(FfInProcPictures, OpaqueFramesInWordsHoldTheSameColoursWithAlpha255)
{
    for (const MovieClip clip : {MovieClip::H264Mp4, MovieClip::Mpeg4Mkv, MovieClip::PngRgba}) {
        SCOPED_TRACE(MovieClipPath(clip));
        CFfInProc bgr;
        ASSERT_EQ(bgr.Open(MovieClipPath(clip).c_str()), orvia::S_OK);
        CFfInProc words;
        words.SetOpaqueInWords(true);
        ASSERT_EQ(words.Open(MovieClipPath(clip).c_str()), orvia::S_OK);
        uint32_t depth = 0;
        ASSERT_EQ(words.GetBitDepth(&depth), orvia::S_OK);
        uint32_t bgrDepth = 0;
        ASSERT_EQ(bgr.GetBitDepth(&bgrDepth), orvia::S_OK);
        EXPECT_EQ(depth, bgrDepth) << "only the layout changes";
        EXPECT_EQ(words.GetPixelBytes(), 4u);
        EXPECT_EQ(bgr.GetPixelBytes(), bgrDepth / 8);
        EXPECT_EQ(words.GetFrameSize(), kClipWidth * 4 * kClipHeight);
        for (const int32_t frame : {0, 13}) {
            const std::vector<uint8_t> wide = FetchCopy(words, frame);
            const std::vector<uint8_t> narrow = FetchCopy(bgr, frame);
            const size_t narrowBytes = bgr.GetPixelBytes();
            ASSERT_EQ(wide.size() / 4, narrow.size() / narrowBytes);
            for (size_t pixel = 0; pixel < wide.size() / 4; ++pixel) {
                const uint8_t* w = wide.data() + pixel * 4;
                const uint8_t* n = narrow.data() + pixel * narrowBytes;
                ASSERT_TRUE(w[0] == n[0] && w[1] == n[1] && w[2] == n[2]) << "frame " << frame << " pixel " << pixel;
                ASSERT_EQ(w[3], narrowBytes == 4 ? n[3] : 255) << "frame " << frame << " pixel " << pixel;
            }
        }
    }
}

TEST(FfInProcPictures, CodecTagsAreTheFourCharacterCodes)
{
    CFfInProc decoder;
    ASSERT_EQ(decoder.Open(MovieClipPath(MovieClip::ProresStandard).c_str()), orvia::S_OK);
    uint32_t tag = 0;
    ASSERT_EQ(decoder.GetCodecTag(&tag), orvia::S_OK);
    EXPECT_EQ(tag, 0x6e637061u) << "\"apcn\"";
}

TEST(FfInProcAudio, A48kStereoTrackPassesUnresampled)
{
    CFfInProc decoder;
    ASSERT_EQ(decoder.Open(MovieClipPath(MovieClip::QtrleArgbWithStereo48k).c_str()), orvia::S_OK);
    uint32_t channels = 0;
    uint32_t count = 0;
    ASSERT_EQ(decoder.GetAudioChannels(&channels), orvia::S_OK);
    ASSERT_EQ(decoder.GetAudioSampleCount(&count), orvia::S_OK);
    EXPECT_EQ(channels, 2u);
    const std::string raw = orvia::test::readFile(MovieClipPath(MovieClip::RawStereo48k));
    EXPECT_EQ(count, raw.size() / 4);
    orvia::CAudioBlock block;
    ASSERT_EQ(decoder.ExtractAudio(block), orvia::S_OK);
    EXPECT_EQ(block.GetChannels(), 2u);
    EXPECT_EQ(block.GetSampleRate(), 48000u);
    ASSERT_EQ(block.GetFrames() * 4u, raw.size());
    EXPECT_EQ(std::memcmp(block.GetSamples(), raw.data(), raw.size()), 0);
}

TEST(FfInProcAudio, A44kMonoTrackIsResampledTo48k)
{
    CFfInProc decoder;
    ASSERT_EQ(decoder.Open(MovieClipPath(MovieClip::AudioOnlyMono44k).c_str()), orvia::S_OK);
    uint32_t rate = 0;
    uint32_t count = 0;
    ASSERT_EQ(decoder.GetAudioSampleRate(&rate), orvia::S_OK);
    ASSERT_EQ(decoder.GetAudioSampleCount(&count), orvia::S_OK);
    EXPECT_EQ(rate, 48000u);
    EXPECT_EQ(count, 48000u);
    orvia::CAudioBlock block;
    ASSERT_EQ(decoder.ExtractAudio(block), orvia::S_OK);
    EXPECT_EQ(block.GetChannels(), 1u);
    EXPECT_EQ(block.GetSampleRate(), 48000u);
    EXPECT_NEAR(static_cast<double>(block.GetFrames()), 48000.0, 48.0);

    // Without a picture the picture getters have nothing to answer.
    uint32_t width = 7;
    EXPECT_EQ(decoder.GetWidth(&width), orvia::E_POINTER);
    EXPECT_EQ(width, 7u);
    void* pixels = nullptr;
    EXPECT_EQ(decoder.Fetch(0, &pixels), orvia::E_POINTER);
    EXPECT_EQ(decoder.Prefetch(2), orvia::E_POINTER);
}

TEST(FfInProcAudio, AMovieWithoutSoundHasNoneToExtract)
{
    CFfInProc decoder;
    ASSERT_EQ(decoder.Open(MovieClipPath(MovieClip::PngRgba).c_str()), orvia::S_OK);
    orvia::CAudioBlock block;
    EXPECT_EQ(decoder.ExtractAudio(block), orvia::E_FAIL);
    EXPECT_TRUE(block.IsEmpty());
    uint32_t channels = 9;
    EXPECT_EQ(decoder.GetAudioChannels(&channels), orvia::E_POINTER);
    EXPECT_EQ(channels, 9u);
}

// The open skips FFmpeg's probe (its own decode of the first pictures)
// only where the header says all a movie's pictures need: an H.264 movie in
// MP4 does; a codec that may carry alpha, or a file with no picture, is
// probed as before, and its first picture is not decoded alone.
// A WAVE file of 16-bit stereo at `rate` with 1024 sample frames.
std::string StereoWave(uint32_t rate)
{
    constexpr uint32_t kSampleBytes = 4096;
    std::string wave = "RIFF";
    auto word = [&wave](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wave += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    word(36 + kSampleBytes, 4);
    wave += "WAVEfmt ";
    word(16, 4);
    word(1, 2);
    word(2, 2);
    word(rate, 4);
    word(rate * 4u, 4);
    word(4, 2);
    word(16, 2);
    wave += "data";
    word(kSampleBytes, 4);
    wave += std::string(kSampleBytes, '\x10');
    return wave;
}

TEST(FfInProcAudio, ASoundStatedBelow1kHzOrAbove768kHzIsNotExtracted)
{
    // Far above, the resampler's filter alone takes seconds and gigabytes;
    // far below, a small file's samples become gigabytes at 48 kHz.
    struct RateCase
    {
        uint32_t rate;
        bool extracted;
    };
    for (const RateCase c : {RateCase{1, false}, RateCase{999, false}, RateCase{1000, true}, RateCase{768000, true},
                             RateCase{768001, false}, RateCase{3072000, false}}) {
        SCOPED_TRACE(c.rate);
        orvia::test::TempDir folder;
        const std::string path = folder.file("stated-rate.wav");
        orvia::test::writeFile(path, StereoWave(c.rate));
        CFfInProc decoder;
        ASSERT_EQ(decoder.Open(path.c_str()), orvia::S_OK);
        orvia::CAudioBlock block;
        EXPECT_EQ(decoder.ExtractAudio(block) == orvia::S_OK, c.extracted);
        EXPECT_EQ(block.IsEmpty(), !c.extracted);
    }
}

TEST(FfInProcInput, OnlyAHeaderThatDescribesThePicturesSkipsTheProbe)
{
    const struct
    {
        MovieClip clip;
        bool described;
    } cases[] = {
        {MovieClip::H264Mp4, true},
        {MovieClip::QtrleArgbWithStereo48k, false},
        {MovieClip::Prores4444, false},
        {MovieClip::PngRgba, false},
        {MovieClip::AudioOnlyMono44k, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(MovieClipPath(c.clip));
        AVFormatContext* format = orvia::OpenLocalMediaFile(MovieClipPath(c.clip), orvia::StreamProbe::Always);
        ASSERT_NE(format, nullptr);
        AVFormatContext* header =
            orvia::OpenLocalMediaFile(MovieClipPath(c.clip), orvia::StreamProbe::WhenHeaderFallsShort);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(orvia::HeaderDescribesPictures(*header), c.described);
        // Where the header is enough, what the movie is timed by is what the probe finds.
        ASSERT_EQ(header->nb_streams, format->nb_streams);
        for (unsigned i = 0; c.described && i < format->nb_streams; ++i) {
            EXPECT_EQ(header->streams[i]->start_time, format->streams[i]->start_time) << "stream " << i;
            EXPECT_EQ(header->streams[i]->duration, format->streams[i]->duration) << "stream " << i;
            EXPECT_EQ(av_cmp_q(header->streams[i]->avg_frame_rate, format->streams[i]->avg_frame_rate), 0);
        }
        avformat_close_input(&header);
        avformat_close_input(&format);
        // Only a movie its header described (whole pictures, a packet
        // each) has its first picture decoded alone.
        if (c.clip == MovieClip::AudioOnlyMono44k)
            continue;
        CFfInProc decoder;
        ASSERT_EQ(decoder.Open(MovieClipPath(c.clip).c_str()), orvia::S_OK);
        EXPECT_FALSE(FetchCopy(decoder, 0).empty());
        EXPECT_EQ(decoder.GetCounters().firstAlone, c.described ? 1 : 0);
    }
}

// Opened without the probe, an H.264 movie with B-frames keeps its shape and
// timing, and each frame is the same read on from the start, reached by a
// seek, or read ahead.
TEST(FfInProcInput, AnH264MovieOpenedFromItsHeaderGivesEachFrameWhereverItIsReachedFrom)
{
    CFfInProc decoder;
    ASSERT_EQ(decoder.Open(MovieClipPath(MovieClip::H264Mp4).c_str()), orvia::S_OK);
    uint32_t count = 0;
    ASSERT_EQ(decoder.GetFrameCount(&count), orvia::S_OK);
    EXPECT_EQ(count, 30u);
    EXPECT_EQ(decoder.GetTicksPerFrame(), 1001);
    uint32_t depth = 0;
    ASSERT_EQ(decoder.GetBitDepth(&depth), orvia::S_OK);
    EXPECT_EQ(depth, 24u);
    // Frame 0 first: decoded alone (its key frame by a decoder of its
    // own), and the movie's decoder reads on from the same packet.
    std::vector<std::vector<uint8_t>> readOn;
    for (int32_t frame = 0; frame < 30; ++frame)
        readOn.push_back(FetchCopy(decoder, frame));
    EXPECT_EQ(decoder.GetCounters().seeks, 0);
    EXPECT_EQ(decoder.GetCounters().firstAlone, 1);
    EXPECT_NE(readOn[0], readOn[1]) << "the test picture moves";
    for (const int32_t frame : {25, 2, 16, 0}) {
        CFfInProc sought;
        ASSERT_EQ(sought.Open(MovieClipPath(MovieClip::H264Mp4).c_str()), orvia::S_OK);
        FetchCopy(sought, 29);
        EXPECT_EQ(FetchCopy(sought, frame), readOn[static_cast<size_t>(frame)]) << "frame " << frame;
        EXPECT_EQ(sought.GetCounters().firstAlone, 0) << "only a movie's first picture is decoded alone";
    }
    // Frame 0 asked for again after the lone decode: the movie's decoder's own.
    CFfInProc twice;
    ASSERT_EQ(twice.Open(MovieClipPath(MovieClip::H264Mp4).c_str()), orvia::S_OK);
    ASSERT_EQ(twice.Prefetch(2), orvia::S_OK);
    EXPECT_EQ(FetchCopy(twice, 0), readOn[0]);
    ASSERT_EQ(twice.Release(), orvia::S_OK);
    EXPECT_EQ(FetchCopy(twice, 0), readOn[0]);
    EXPECT_EQ(FetchCopy(twice, 1), readOn[1]);
    EXPECT_EQ(twice.GetCounters().firstAlone, 1);
    EXPECT_EQ(twice.GetCounters().seeks, 0);
    CFfInProc ahead;
    ASSERT_EQ(ahead.Open(MovieClipPath(MovieClip::H264Mp4).c_str()), orvia::S_OK);
    ASSERT_EQ(ahead.Prefetch(4), orvia::S_OK);
    ASSERT_EQ(ahead.Start(), orvia::S_OK);
    ASSERT_EQ(ahead.Wait(kLongWaitMs), orvia::S_OK);
    // The first four come from the ring (the first decoded alone by the
    // read-ahead thread); the fetches after them take what the thread read
    // on, or decode it themselves: the same frame either way.
    for (int32_t frame = 0; frame < 8; ++frame) {
        EXPECT_EQ(FetchCopy(ahead, frame), readOn[static_cast<size_t>(frame)]) << "frame " << frame;
        if (frame == 3)
            EXPECT_EQ(ahead.GetCounters().fetchDecodes, 0) << "the first frames were read ahead";
    }
    EXPECT_EQ(ahead.GetCounters().firstAlone, 1);
    ahead.Stop();
}

TEST(FfInProcInput, WhatIsNotALocalMovieFailsToOpen)
{
    const std::string notMedia = MovieClipPath(MovieClip::NotMedia);
    const std::string truncated = MovieClipPath(MovieClip::TruncatedMovie);
    const std::string paths[] = {notMedia, truncated, notMedia + ".missing", "http://127.0.0.1:9/clip.mov",
                                 "concat:" + MovieClipPath(MovieClip::PngRgba)};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        CFfInProc decoder;
        EXPECT_EQ(decoder.Open(path.c_str()), orvia::E_FAIL);
        uint32_t width = 0;
        EXPECT_EQ(decoder.GetWidth(&width), orvia::E_POINTER);
    }
    CFfInProc decoder;
    EXPECT_EQ(decoder.Open(""), orvia::E_INVALIDARG);
    EXPECT_EQ(decoder.Open(nullptr), orvia::E_INVALIDARG);
}

} // namespace
