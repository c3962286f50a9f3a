// The grabbers: the shape they take from their readers, line doubling, the
// audio hand-out, the choice of decoder by the preferences and settings, the
// AVI reader's fallback and predictor, and the FFmpeg start-up check.

#include "media/decoders/grabbers/AudioBuffer.h"
#include "media/decoders/grabbers/FfGrabber.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/decoders/grabbers/FieldLines.h"
#include "media/decoders/grabbers/QtGrabber.h"
#include "media/decoders/grabbers/VfwGrabber.h"
#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/decoders/AudioBlock.h"
#include "media/movie/MovieMgr.h"

#include "core/preferences/Preferences.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include "support/media/MovieClips.h"
#include "support/LogCapture.h"
#include "support/gl/HostGLSurfaceTest.h"

#include "platform/egl/GLHeaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using test::MovieClip;
using test::MovieClipPath;

// A reader of a made-up AVI stream; frame n is filled with the byte n.
class FakeAviReader : public IAviFrameReader
{
public:
    explicit FakeAviReader(AviStreamShape shape, HRESULT openResult = S_OK) : m_shape(shape), m_open(openResult) {}
    HRESULT Open(const std::string&, AviStreamShape* shape) override
    {
        if (Succeeded(m_open))
            *shape = m_shape;
        return m_open;
    }
    HRESULT ReadFrame(int32_t frame, uint8_t* buffer, size_t size) override
    {
        if (frame == throwAt)
            throw std::runtime_error("reader broke");
        // Row r of frame n holds n x 16 + r.
        const size_t bytes = std::min<size_t>(size, m_shape.imageSize);
        const size_t stride = bytes / static_cast<size_t>(m_shape.height);
        for (size_t row = 0; row < static_cast<size_t>(m_shape.height); ++row)
            std::fill_n(buffer + row * stride, stride, static_cast<uint8_t>(frame * 16 + static_cast<int>(row)));
        ++reads;
        std::lock_guard<std::mutex> guard(readersLock);
        readers[frame] = std::this_thread::get_id();
        return S_OK;
    }
    static inline std::atomic<int> reads{0};
    static inline std::mutex readersLock; // guards readers
    static inline std::map<int32_t, std::thread::id> readers; // the thread that read each frame last
    static std::thread::id ReaderOf(int32_t frame)
    {
        std::lock_guard<std::mutex> guard(readersLock);
        return readers[frame];
    }
    static inline std::atomic<int32_t> throwAt{-1};

private:
    AviStreamShape m_shape;
    HRESULT m_open;
};

AviStreamShape Shape(int32_t width, int32_t height, uint32_t imageSize)
{
    AviStreamShape shape;
    shape.width = width;
    shape.height = height;
    shape.bitDepth = 24;
    shape.imageSize = imageSize;
    shape.rate = 25;
    shape.scale = 1;
    shape.length = 50;
    return shape;
}

// The "Settings" values of the AVI grabber for one test.
class AviSettings
{
public:
    AviSettings(int useVfw, int usePredictor)
    {
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt("Settings", "UseVFW", useVfw);
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt("Settings", "UsePredictor", usePredictor);
    }
    ~AviSettings()
    {
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt("Settings", "UseVFW", 1);
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt("Settings", "UsePredictor", 0);
    }
};

TEST(AviGrabber, UnpackAlignmentFollowsTheDecodedRowPadding)
{
    struct Case
    {
        int32_t width;
        uint32_t imageSize;
        int32_t alignment;
    };
    // 720 x 3 = 2160 bytes a row is a multiple of 4; 721 x 3 = 2163 is not,
    // and a reader that hands rows unpadded gives a smaller frame.
    const Case cases[] = {{720, 720 * 3 * 2, 4}, {721, 721 * 3 * 2, 1}, {721, 2164 * 2, 4}};
    AviSettings settings(1, 0);
    for (const Case& c : cases) {
        const AviStreamShape shape = Shape(c.width, 2, c.imageSize);
        CVFWGrabber grabber(QStringLiteral("/clips/a.avi"), [shape] { return std::make_unique<FakeAviReader>(shape); });
        ASSERT_TRUE(grabber.Open()) << c.width;
        EXPECT_EQ(grabber.GetUnpackAlignment(), c.alignment) << c.width << " " << c.imageSize;
        EXPECT_EQ(grabber.GetImageSize(), c.imageSize);
        EXPECT_FLOAT_EQ(grabber.GetFrameRate(), 25.0f);
        EXPECT_EQ(grabber.GetFrameCount(), 50);
        EXPECT_FALSE(grabber.IsTopDown());
    }
}

TEST(AviGrabber, AFailingReaderFallsBackToTheSynchronousPath)
{
    AviSettings settings(0, 0);
    test::LogCapture log;
    const AviStreamShape shape = Shape(8, 4, 8 * 3 * 4);
    CVFWGrabber grabber(
        QStringLiteral("/clips/a.avi"), [shape] { return std::make_unique<FakeAviReader>(shape, E_FAIL); },
        [shape] { return std::make_unique<FakeAviReader>(shape); });
    EXPECT_TRUE(grabber.UsesReader());
    ASSERT_TRUE(grabber.Open());
    EXPECT_FALSE(grabber.UsesReader());
    EXPECT_EQ(log.Count("Movies", "Cannot initialize PelAvi. Falling back to VFW"), 1u);
    EXPECT_EQ(log.Count("Movies", "Registry UseVFW flag not set. Using Pelmar unbuffered AVI reader"), 1u);
    const uint8_t* pixels = grabber.Fetch(3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 3 * 16);
    EXPECT_EQ(grabber.Fetch(50), nullptr) << "past the last frame";
}

class GrabberUpload : public test::HostGLSurfaceTest<>
{
protected:
    GrabberUpload() : HostGLSurfaceTest(16, 16) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 4, 0, GL_BGR, GL_UNSIGNED_BYTE, nullptr);
    }
    void TearDown() override
    {
        if (m_texture)
            glDeleteTextures(1, &m_texture);
        HostGLSurfaceTest::TearDown();
    }
    // The blue byte of the first pixel of each texture row.
    std::vector<uint8_t> FirstColumn()
    {
        std::vector<uint8_t> pixels(8 * 4 * 4);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        return {pixels[0], pixels[32], pixels[64], pixels[96]};
    }
    GLuint m_texture = 0;
};

TEST_F(GrabberUpload, FramesAndLineDoubledFieldsReachTheTextureThroughTheUnpackBuffer)
{
    if (!Ready())
        return;
    AviSettings settings(1, 0);
    const AviStreamShape shape = Shape(8, 4, 8 * 3 * 4);
    CVFWGrabber grabber(QStringLiteral("/clips/a.avi"), [shape] { return std::make_unique<FakeAviReader>(shape); });
    ASSERT_TRUE(grabber.Open());
    EXPECT_TRUE(grabber.UsesUnpackBuffer());
    ASSERT_TRUE(grabber.GetData(m_texture, 2, 0));
    EXPECT_EQ(FirstColumn(), (std::vector<uint8_t>{32, 33, 34, 35}));
    grabber.SetFieldMode(1);
    ASSERT_TRUE(grabber.GetData(m_texture, 2, 2));
    EXPECT_EQ(FirstColumn(), (std::vector<uint8_t>{33, 33, 35, 35})) << "the second field, each line twice";
    ASSERT_TRUE(grabber.GetData(m_texture, 3, 0));
    EXPECT_EQ(FirstColumn(), (std::vector<uint8_t>{48, 48, 50, 50}));
}

// On a renderer that draws on the CPU the upload copies the pixels during
// the call: a whole frame goes up straight from the frame's memory, a field
// is still built in the staging buffer first.
TEST_F(GrabberUpload, ARendererOnTheCpuTakesWholeFramesStraightAndFieldsThroughTheStaging)
{
    if (!Ready())
        return;
    AviSettings settings(1, 0);
    const AviStreamShape shape = Shape(8, 4, 8 * 3 * 4);
    CVFWGrabber grabber(QStringLiteral("/clips/a.avi"), [shape] { return std::make_unique<FakeAviReader>(shape); });
    ASSERT_TRUE(grabber.Open());
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    const bool onTheCpu = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                          name.find("swrast") != std::string::npos;
    ASSERT_TRUE(grabber.GetData(m_texture, 2, 0));
    EXPECT_EQ(FirstColumn(), (std::vector<uint8_t>{32, 33, 34, 35}));
    EXPECT_EQ(grabber.GetStagedUploads(), onTheCpu ? 0 : 1) << name;
    grabber.SetFieldMode(1);
    ASSERT_TRUE(grabber.GetData(m_texture, 2, 2));
    EXPECT_EQ(FirstColumn(), (std::vector<uint8_t>{33, 33, 35, 35}));
    EXPECT_EQ(grabber.GetStagedUploads(), onTheCpu ? 1 : 2) << "a field is built in the staging";
}

TEST_F(GrabberUpload, AMovieOpenedWithoutAContextStillRendersFields)
{
    if (!Ready())
        return;
    AviSettings settings(1, 0);
    const AviStreamShape shape = Shape(8, 4, 8 * 3 * 4);
    CVFWGrabber grabber(QStringLiteral("/clips/a.avi"), [shape] { return std::make_unique<FakeAviReader>(shape); });
    // A message read on the user-interface thread opens its movies there.
    EglContext* context = EglContext::Current();
    ASSERT_NE(context, nullptr);
    context->DoneCurrent();
    const bool opened = grabber.Open();
    ASSERT_TRUE(context->MakeCurrent());
    ASSERT_TRUE(opened);
    EXPECT_FALSE(grabber.UsesUnpackBuffer());
    grabber.SetFieldMode(2);
    ASSERT_TRUE(grabber.GetData(m_texture, 1, 2));
    EXPECT_EQ(FirstColumn(), (std::vector<uint8_t>{16, 16, 18, 18})) << "the field the mode starts with, doubled";
    EXPECT_TRUE(grabber.UsesUnpackBuffer()) << "made at the first upload";
}

// On a renderer that draws on the CPU a movie opened without a context
// makes its staging storage only at the first upload that goes through it
// (a field), not for whole frames that go up straight.
TEST_F(GrabberUpload, AMovieOpenedWithoutAContextMakesItsStagingOnlyForAField)
{
    if (!Ready())
        return;
    AviSettings settings(1, 0);
    const AviStreamShape shape = Shape(8, 4, 8 * 3 * 4);
    CVFWGrabber grabber(QStringLiteral("/clips/a.avi"), [shape] { return std::make_unique<FakeAviReader>(shape); });
    EglContext* context = EglContext::Current();
    ASSERT_NE(context, nullptr);
    context->DoneCurrent();
    const bool opened = grabber.Open();
    ASSERT_TRUE(context->MakeCurrent());
    ASSERT_TRUE(opened);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    const bool onTheCpu = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                          name.find("swrast") != std::string::npos;
    ASSERT_TRUE(grabber.GetData(m_texture, 2, 0));
    EXPECT_EQ(FirstColumn(), (std::vector<uint8_t>{32, 33, 34, 35}));
    EXPECT_EQ(grabber.UsesUnpackBuffer(), !onTheCpu) << name;
    grabber.SetFieldMode(1);
    ASSERT_TRUE(grabber.GetData(m_texture, 2, 2));
    EXPECT_EQ(FirstColumn(), (std::vector<uint8_t>{33, 33, 35, 35}));
    EXPECT_TRUE(grabber.UsesUnpackBuffer()) << "a field is built in the staging, made for it";
}

TEST_F(GrabberUpload, PredictorReadsTheNextFrameAndNeverLeavesAFetchWaiting)
{
    if (!Ready())
        return;
    AviSettings settings(0, 1);
    const AviStreamShape shape = Shape(8, 4, 8 * 3 * 4);
    CVFWGrabber grabber(QStringLiteral("/clips/a.avi"), [shape] { return std::make_unique<FakeAviReader>(shape); });
    ASSERT_TRUE(grabber.Open());
    ASSERT_TRUE(grabber.UsesPredictor());
    ASSERT_TRUE(grabber.GetData(m_texture, 4, 0));
    // Frames 4 then 6 predict frame 8, which the predictor reads ahead.
    ASSERT_TRUE(grabber.GetData(m_texture, 6, 0));
    EXPECT_EQ(grabber.GetPredictedFrame(), 8);
    const uint8_t* ahead = grabber.Fetch(8);
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead[0], 8 * 16);
    grabber.Release(ahead);
    EXPECT_NE(FakeAviReader::ReaderOf(8), std::this_thread::get_id()) << "frame 8 was read ahead, not inline";
    EXPECT_EQ(FakeAviReader::ReaderOf(6), std::this_thread::get_id());
    // A predictor whose read throws still finishes: the next fetch goes on.
    FakeAviReader::throwAt = 10;
    ASSERT_TRUE(grabber.GetData(m_texture, 9, 0));
    EXPECT_EQ(grabber.GetPredictedFrame(), 10);
    const uint8_t* next = grabber.Fetch(11);
    FakeAviReader::throwAt = -1;
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next[0], 11 * 16);
}

// A movie manager's grabber asks for an opaque movie's frames in words:
// the depth stays 24, the frames are BGRA with alpha 255, and they reach a
// texture made for them as the same colours as BGR frames do; a grabber
// that was not asked (a preview reading the pixels itself) keeps BGR.
TEST_F(GrabberUpload, AnOpaqueMovieInWordsReachesItsTextureWithTheSameColours)
{
    if (!Ready())
        return;
    const QString path = QString::fromStdString(MovieClipPath(MovieClip::H264Mp4));
    CFfGrabber bgr(path);
    ASSERT_TRUE(bgr.Open());
    EXPECT_EQ(bgr.GetPixelBytes(), 3);
    EXPECT_EQ(bgr.GetPixelFormat(), CGrabber::kFormatBGR);
    CFfGrabber words(path);
    words.SetOpaqueInWords(true);
    ASSERT_TRUE(words.Open());
    EXPECT_EQ(words.GetBitDepth(), 24);
    EXPECT_EQ(words.GetPixelBytes(), 4);
    EXPECT_EQ(words.GetPixelFormat(), CGrabber::kFormatBGRA);
    EXPECT_EQ(words.GetImageSize(), 64u * 4u * 48u);
    const auto texelsOf = [](CGrabber& grabber, int32_t frame) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // As the movie manager makes its texture: in the order of the frames.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, grabber.GetWidth(), grabber.GetHeight(), 0, grabber.GetPixelFormat(),
                     GL_UNSIGNED_BYTE, nullptr);
        EXPECT_TRUE(grabber.GetData(texture, frame, 0));
        std::vector<uint8_t> texels(static_cast<size_t>(grabber.GetWidth()) * grabber.GetHeight() * 4);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        glDeleteTextures(1, &texture);
        return texels;
    };
    for (const int32_t frame : {0, 7}) {
        const std::vector<uint8_t> fromWords = texelsOf(words, frame);
        EXPECT_EQ(fromWords, texelsOf(bgr, frame)) << "frame " << frame;
        for (size_t i = 3; i < fromWords.size(); i += 4)
            ASSERT_EQ(fromWords[i], 255) << "frame " << frame << " byte " << i;
    }
}

TEST(FfGrabber, TheMovieServicePreferenceChoosesTheDecoder)
{
    CPreferences preferences;
    ScopedService<CPreferences> installed(&preferences);
    preferences.Set(PrefInt::MovieService, 2);
    test::LogCapture log;
    CFfGrabber none(QString::fromStdString(MovieClipPath(MovieClip::Prores4444)));
    EXPECT_FALSE(none.Open()) << "a mode that names no decoder opens nothing";
    EXPECT_EQ(log.Count("Movies", "Cannot initialize FFmpeg. Falling back to QuickTime or Video For Windows"), 1u);

    preferences.Set(PrefInt::MovieService, 0);
    CFfGrabber here(QString::fromStdString(MovieClipPath(MovieClip::Prores4444)));
    ASSERT_TRUE(here.Open());
    EXPECT_NE(dynamic_cast<CFfInProc*>(here.GetService()), nullptr);
    EXPECT_EQ(here.GetWidth(), 64);
    EXPECT_EQ(here.GetHeight(), 48);
    EXPECT_EQ(here.GetBitDepth(), 32);
    EXPECT_EQ(here.GetPixelFormat(), CGrabber::kFormatBGRA);
    EXPECT_EQ(here.GetFrameCount(), 30);
    EXPECT_TRUE(here.IsTopDown());
    EXPECT_NE(here.Fetch(0), nullptr);
    EXPECT_TRUE(here.Release(nullptr));
}

TEST(QtGrabber, OpensMovFilesThroughOurQuickTimeLayer)
{
    test::LogCapture log;
    CQTGrabber grabber(QString::fromStdString(MovieClipPath(MovieClip::ProresStandard)));
    ASSERT_TRUE(grabber.Open());
    EXPECT_EQ(log.Count("Movies", "QuickTime version 0x7008000 installed"), 1u) << "the version our layer answers";
    EXPECT_TRUE(grabber.IsQuickTime());
    EXPECT_EQ(grabber.GetWidth(), 64);
    EXPECT_EQ(grabber.GetFrameCount(), 30);
    EXPECT_NE(grabber.Fetch(2), nullptr);
    grabber.Release(nullptr);

    CQTGrabber missing(QStringLiteral("/no/such/clip.mov"));
    EXPECT_FALSE(missing.Open());
}

// A movie manager without FFmpeg opens a ".mov" through the QuickTime
// grabber: a 44.1 kHz mono sound comes out of the layer's extraction as one
// channel of 16-bit samples at 48000 Hz, one second long.
TEST(QtGrabber, SoundComesThroughTheLayersExtractionAt48kHz)
{
    ASSERT_FALSE(IsFFmpegAvailable()) << "the test program does not start FFmpeg";
    CMovieMgr manager(false, nullptr);
    manager.SetFileName(QString::fromStdString(MovieClipPath(MovieClip::PngWithMono44k)));
    ASSERT_TRUE(manager.LoadMovie(false, false, false));
    ASSERT_TRUE(manager.IsQuickTime());
    CGrabber& grabber = *manager.GetGrabber();
    EXPECT_TRUE(grabber.HasAudio());
    EXPECT_EQ(grabber.GetAudioChannels(), 1);
    EXPECT_EQ(grabber.GetAudioSampleRate(), 48000);
    ASSERT_EQ(grabber.ExtractAudio(), S_OK);
    const CAudioBlock* block = grabber.GetAudioBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetChannels(), 1u);
    EXPECT_EQ(block->GetSampleRate(), 48000u);
    EXPECT_NEAR(static_cast<double>(block->GetFrames()), 48000.0, 480.0);
    EXPECT_EQ(CAudioBlock::kBitsPerSample, 16u);
    // A tone, not silence.
    int32_t loudest = 0;
    for (uint32_t i = 0; i < block->GetFrames(); ++i)
        loudest = std::max<int32_t>(loudest, std::abs(block->GetSamples()[i]));
    EXPECT_GT(loudest, 1000);

    // A movie without sound has nothing to extract.
    CQTGrabber silent(QString::fromStdString(MovieClipPath(MovieClip::ProresStandard)));
    ASSERT_TRUE(silent.Open());
    EXPECT_FALSE(silent.HasAudio());
    EXPECT_EQ(silent.ExtractAudio(), E_FAIL);
}

// An output's audio buffer that records what it was handed.
class RecordingAudioBuffer : public orvia::grabbers::IAudioBuffer
{
public:
    explicit RecordingAudioBuffer(uint32_t capacity) : m_capacity(capacity) {}
    uint32_t GetCapacity() const override { return m_capacity; }
    HRESULT SetData(uint32_t frames, uint32_t channels, const int16_t* samples) override
    {
        handed = frames;
        handedChannels = channels;
        at = samples;
        return S_OK;
    }
    uint32_t handed = 0;
    uint32_t handedChannels = 0;
    const int16_t* at = nullptr;

private:
    uint32_t m_capacity;
};

TEST(FfGrabber, SoundIsHandedOutAFrameAtATimeByAddress)
{
    CFfGrabber grabber(QString::fromStdString(MovieClipPath(MovieClip::QtrleArgbWithStereo48k)));
    ASSERT_TRUE(grabber.Open());
    EXPECT_EQ(grabber.GetAudioSamplesPerFrame(), 0u) << "until the output's rate is known";
    grabber.SetOutputFrameRate(25.0f);
    EXPECT_EQ(grabber.GetAudioSamplesPerFrame(), 1920u);
    grabber.SetOutputFrameRate(29.97f);
    EXPECT_EQ(grabber.GetAudioSamplesPerFrame(), 1602u) << "the largest of 1602, 1602, 1602, 1602, 1600";

    RecordingAudioBuffer buffer(1920);
    EXPECT_EQ(grabber.GetAudio(&buffer), E_POINTER) << "nothing extracted yet";
    ASSERT_EQ(grabber.ExtractAudio(), S_OK);
    ASSERT_NE(grabber.GetAudioBlock(), nullptr);
    const auto last = static_cast<uint32_t>(grabber.GetAudioSampleCount() - 1);
    EXPECT_EQ(grabber.SetAudioPosition(0), S_OK);
    EXPECT_EQ(grabber.GetAudio(&buffer), S_OK);
    EXPECT_EQ(buffer.handed, 1920u);
    EXPECT_EQ(buffer.handedChannels, 2u);
    EXPECT_EQ(buffer.at, grabber.GetAudioBlock()->GetSamples()) << "no copy";

    EXPECT_EQ(grabber.SetAudioPosition(last), S_OK);
    EXPECT_EQ(grabber.GetAudio(&buffer), S_OK);
    EXPECT_EQ(buffer.handed, 1u) << "the last sample frame";
    EXPECT_EQ(grabber.AdvanceAudio(1), S_OK);
    EXPECT_EQ(grabber.GetAudio(&buffer), E_FAIL) << "past the end";
    EXPECT_EQ(grabber.AdvanceAudio(1), E_FAIL);
    EXPECT_EQ(grabber.GetAudioPosition(), last + 2) << "the position stays where it was set";
}

TEST(FieldLines, EachFieldLineFillsTwoTargetLines)
{
    struct Case
    {
        int32_t mode;
        int32_t field;
        int32_t height;
        std::vector<uint8_t> rows; // the source row each target row holds
    };
    const Case cases[] = {
        {2, 1, 4, {1, 1, 3, 3}}, // mode 2, field 1: the other field, from row 1
        {2, 2, 4, {0, 0, 2, 2}}, // mode 2, field 2: its own field, from row 0
        {1, 0, 4, {0, 0, 2, 2}},
        {1, 2, 4, {1, 1, 3, 3}},
        {1, 0, 5, {0, 0, 2, 2, 4}}, // an odd height: the last row of the field
        {1, 2, 5, {1, 1, 3, 3, 3}}, // the other field: the row two back
    };
    const size_t stride = 4;
    for (const Case& c : cases) {
        std::vector<uint8_t> source(stride * c.height);
        for (int32_t row = 0; row < c.height; ++row)
            std::fill_n(source.begin() + row * stride, stride, static_cast<uint8_t>(row));
        std::vector<uint8_t> target(source.size(), 0xEE);
        CopyFieldLines(target.data(), source.data(), 3, stride, c.height, FieldMatchesMode(c.mode, c.field));
        for (int32_t row = 0; row < c.height; ++row)
            EXPECT_EQ(target[row * stride], c.rows[row]) << "mode " << c.mode << " field " << c.field << " row " << row;
    }
}

TEST(FfmpegStartup, DifferentLibraryVersionsOrAFailingDecoderMakeFfmpegUnavailable)
{
    class FailingDecoder : public CFfInProc
    {
    public:
        HRESULT Initialize() override { return E_FAIL; }
    };
    test::LogCapture log;
    const FfmpegLibrary same[] = {{"libavcodec.so.59", 59, 59}, {"libavformat.so.59", 59, 59}};
    const FfmpegLibrary changed[] = {{"libavcodec.so.59", 59, 59}, {"libavformat.so.59", 59, 60}};
    CFfInProc decoder;
    FailingDecoder failing;
    EXPECT_TRUE(CheckFfmpeg(same, 2, decoder));
    EXPECT_FALSE(CheckFfmpeg(changed, 2, decoder));
    EXPECT_EQ(log.Count("Movies", "Cannot initialize FFmpeg; libavformat.so.59 not loaded"), 1u);
    EXPECT_FALSE(CheckFfmpeg(same, 2, failing)) << "a decoder that does not start is no FFmpeg";

    EXPECT_TRUE(InitializeFFmpeg()) << "the libraries this program links";
    EXPECT_TRUE(IsFFmpegAvailable());
    EXPECT_NE(GetMovieFileFilter().find("*.mov"), std::string::npos);
}

} // namespace
