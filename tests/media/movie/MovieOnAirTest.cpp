// A movie object in a scene drawn for real through the host driver: each
// scene frame shows the movie frame FFmpeg itself decodes for it (also for a
// trimmed loop and a trim changed in the play, read ahead; and for an
// H.264 movie, opened from its header, its first picture decoded alone and
// its frames uploaded as BGRA words), the
// running frame moves once a frame and never on field 1, a file set
// while the scene holds its updates waits for the end of the update, and a
// play in time never waits for a frame still being decoded ahead.

#include "support/media/MovieClips.h"
#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/decoders/grabbers/FfGrabber.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/decoders/grabbers/ServiceGrabber.h"
#include "media/movie/MovieFrameMap.h"
#include "media/movie/MoviePrimitive.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/GLHeaders.h"
#include "render/TextureDroplet.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace orvia;
using test::MovieClip;
using test::MovieClipPath;

constexpr int kAirWidth = 1920;
constexpr int kAirHeight = 1080;
constexpr int kAirClipWidth = 64;
constexpr int kAirClipHeight = 48;
// The mean difference a channel may show: the filtering of the picture's
// edge rows and the 8-bit weights of the linear filter.
constexpr double kAirTolerance = 1.5;

class MovieOnAir : public test::HostGLSurfaceTest<>
{
protected:
    MovieOnAir() : HostGLSurfaceTest(kAirWidth, kAirHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        ASSERT_TRUE(InitializeFFmpeg());
        CMoviePrimitive::RegisterType();
        CS standard;
        standard.frameRate = 29.97f; // 1080i59.94
        m_output.canvasStandard = standard;
        m_scene.SetOrderFlag(0, false);
        m_scene.SetDefaultFrameBuffer(&m_output);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kAirWidth, kAirHeight);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Perspective(45.0, static_cast<double>(kAirWidth) / kAirHeight, 0.1, 100.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        orvia::ServiceOrDefault<CTextureManager>().Purge();
        HostGLSurfaceTest::TearDown();
    }
    CMoviePrimitive* AddMovie(MovieClip clip)
    {
        auto* movie = new CMoviePrimitive();
        auto* node = new CNode(movie, &m_scene, true);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(movie->SetMovieFile(QString::fromStdString(MovieClipPath(clip)), false, true, false));
        m_lastMovie = movie;
        return movie;
    }
    // Draws scene frame `frame` over transparent black, 2 units in front.
    std::vector<uint8_t> DrawFrame(int32_t frame, int32_t field = 0)
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        gl->Translatef(0.0f, 0.0f, -2.0f);
        gl->Disable(GL_DEPTH_TEST, nullptr);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT);
        m_scene.Render(-1, frame, field, 0, false);
        gl->Finish();
        std::vector<uint8_t> pixels(static_cast<size_t>(kAirClipWidth) * kAirClipHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels((kAirWidth - kAirClipWidth) / 2, (kAirHeight - kAirClipHeight) / 2, kAirClipWidth, kAirClipHeight, GL_BGRA,
                     GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // FFmpeg's own decode of every frame of `clip` in the layout the movie
    // uploads (BGRA: an opaque movie's frames in words).
    static std::vector<std::vector<uint8_t>> ReferenceFrames(MovieClip clip, int32_t count)
    {
        CFfInProc reference;
        EXPECT_EQ(reference.Initialize(), S_OK);
        reference.SetOpaqueInWords(true);
        EXPECT_EQ(reference.Open(MovieClipPath(clip).c_str()), S_OK);
        std::vector<std::vector<uint8_t>> frames;
        for (int32_t frame = 0; frame < count; ++frame) {
            void* pixels = nullptr;
            EXPECT_EQ(reference.Fetch(frame, &pixels), S_OK);
            if (!pixels)
                return {};
            const auto* at = static_cast<const uint8_t*>(pixels);
            frames.emplace_back(at, at + static_cast<size_t>(kAirClipWidth) * kAirClipHeight * 4);
            reference.Release();
        }
        reference.Shutdown();
        return frames;
    }
    void ShowsEachFrameAndLoops(MovieClip clip);
    void ShowsATrimmedLoopAndANewTrim(MovieClip clip);

    test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CMoviePrimitive* m_lastMovie = nullptr; // the scene's
};

// One channel of the decoded frame (BGRA, top row first) as a 2D image
// samples it: the quad's texture coordinates are inset by half a texel, so
// pixel x of w reads the texels around (x + 0.5) x (w - 1) / w, linearly.
double Sample(const uint8_t* decoded, double x, double y, int channel)
{
    const double tx = (x + 0.5) * (kAirClipWidth - 1) / kAirClipWidth;
    const double ty = (y + 0.5) * (kAirClipHeight - 1) / kAirClipHeight;
    const int x0 = static_cast<int>(tx);
    const int y0 = static_cast<int>(ty);
    const int x1 = std::min(x0 + 1, kAirClipWidth - 1);
    const int y1 = std::min(y0 + 1, kAirClipHeight - 1);
    const double fx = tx - x0;
    const double fy = ty - y0;
    const auto at = [&](int px, int py) { return decoded[(static_cast<size_t>(py) * kAirClipWidth + px) * 4 + channel]; };
    return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
}

// How far the drawn picture lies from the decoded frame drawn as a 2D image
// with its alpha over black: the mean difference of a colour channel.
double MeanDistance(const std::vector<uint8_t>& drawn, const uint8_t* decoded)
{
    double total = 0.0;
    for (int y = 0; y < kAirClipHeight; ++y) {
        // Read back bottom row first.
        const uint8_t* row = drawn.data() + static_cast<size_t>(kAirClipHeight - 1 - y) * kAirClipWidth * 4;
        for (int x = 0; x < kAirClipWidth; ++x) {
            const double alpha = Sample(decoded, x, y, 3) / 255.0;
            for (int c = 0; c < 3; ++c)
                total += std::fabs(row[x * 4 + c] - Sample(decoded, x, y, c) * alpha);
        }
    }
    return total / (kAirClipWidth * kAirClipHeight * 3);
}

void MovieOnAir::ShowsEachFrameAndLoops(MovieClip clip)
{
    CMoviePrimitive* movie = AddMovie(clip);
    ASSERT_TRUE(movie->HasImage());
    ASSERT_EQ(movie->GetTotalFrames(), 30);
    movie->GetEmbeddedImage()->SetPixelAspect(1.0);
    movie->Enable(0);

    // FFmpeg's own decode of every frame, in the same conversion.
    const std::vector<std::vector<uint8_t>> frames = ReferenceFrames(clip, 30);
    ASSERT_EQ(frames.size(), 30u);
    // The output's frames at 29.97 take the clip's frames one to one, and
    // loop from its first frame after the last. Each drawn frame is its
    // decoded frame as a 2D image draws it, and no other frame is closer.
    for (int32_t frame = 0; frame < 34; ++frame) {
        const std::vector<uint8_t> drawn = DrawFrame(frame);
        const int32_t expected = frame % 30;
        const double distance = MeanDistance(drawn, frames[expected].data());
        EXPECT_LT(distance, kAirTolerance) << "scene frame " << frame;
        for (int32_t other = 0; other < 30; ++other)
            if (frames[other] != frames[expected]) {
                EXPECT_LT(distance, MeanDistance(drawn, frames[other].data())) << "scene frame " << frame << " looks like movie frame " << other;
            }
    }
    // The frames came through the pool's entry of the movie's texture,
    // which holds the texture the manager uploads into.
    const TextureDroplet* entry = nullptr;
    for (const uint32_t bits : {0u, kTexBelow32Bits, kTexExactSize, kTexBelow32Bits | kTexExactSize})
        if (const TextureDroplet* found = orvia::ServiceOrDefault<CTextureManager>().FindTexture(movie->MovieTextureName(), bits))
            entry = found;
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->TextureName(), 0u);
    EXPECT_EQ(entry->TextureName(), movie->GetMovieMgr().GetBoundTexture());
    EXPECT_EQ(movie->GetEmbeddedImage()->TextureNameInUse(), entry->TextureName());
    EXPECT_EQ(entry->nTexWidth, kAirClipWidth);
    EXPECT_EQ(entry->nTexHeight, kAirClipHeight);
}

TEST_F(MovieOnAir, EachSceneFrameShowsTheFrameFfmpegDecodes)
{
    if (!Ready())
        return;
    ShowsEachFrameAndLoops(MovieClip::Prores4444);
}

// An opaque H.264 movie with B-frames: opened from its header, its first
// picture decoded alone ahead of the play, its frames uploaded as BGRA
// words. The picture decoded ahead is the one the first frame shows, and
// every frame after it is its own.
TEST_F(MovieOnAir, AnH264MovieShowsItsFirstPictureDecodedAheadAndEveryFrameAfterIt)
{
    if (!Ready())
        return;
    ShowsEachFrameAndLoops(MovieClip::H264Mp4);
    if (HasFailure())
        return;
    ASSERT_NE(m_lastMovie, nullptr);
    const CGrabber& grabber = *m_lastMovie->GetMovieMgr().GetGrabber();
    EXPECT_EQ(grabber.GetBitDepth(), 24);
    EXPECT_EQ(grabber.GetPixelBytes(), 4);
    EXPECT_EQ(grabber.GetPixelFormat(), CGrabber::kFormatBGRA);
    auto* decoder = dynamic_cast<CFfInProc*>(dynamic_cast<const CServiceGrabber&>(grabber).GetService());
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->GetCounters().firstAlone, 1);
}

// A trimmed, looping movie on air, its decoder reading ahead in the order
// the trim plays the frames, and a new trim in the middle of the play,
// which drops what was read ahead for the old one: every scene frame shows
// its own movie frame, never one read ahead for another order.
void MovieOnAir::ShowsATrimmedLoopAndANewTrim(MovieClip clip)
{
    CMoviePrimitive* movie = AddMovie(clip);
    ASSERT_EQ(movie->GetTotalFrames(), 30);
    movie->GetEmbeddedImage()->SetPixelAspect(1.0);
    movie->Enable(0);
    auto* grabber = dynamic_cast<CServiceGrabber*>(movie->GetMovieMgr().GetGrabber());
    ASSERT_NE(grabber, nullptr);
    auto* decoder = dynamic_cast<CFfInProc*>(grabber->GetService());
    ASSERT_NE(decoder, nullptr) << "movies decode in this process by default";
    EXPECT_TRUE(decoder->IsRunning()) << "the decoder reads ahead from the open";

    const std::vector<std::vector<uint8_t>> frames = ReferenceFrames(clip, 30);
    ASSERT_EQ(frames.size(), 30u);
    CMovieFrameMap::Range range;
    range.loop = true;
    const auto playFrames = [&](int32_t from, int32_t to) {
        for (int32_t frame = from; frame < to; ++frame) {
            const int32_t expected = CMovieFrameMap::MapIntoRange(frame, range);
            const std::vector<uint8_t> drawn = DrawFrame(frame);
            const double distance = MeanDistance(drawn, frames[expected].data());
            EXPECT_LT(distance, kAirTolerance) << "scene frame " << frame;
            for (int32_t other = 0; other < 30; ++other) {
                if (frames[other] != frames[expected]) {
                    EXPECT_LT(distance, MeanDistance(drawn, frames[other].data()))
                        << "scene frame " << frame << " looks like movie frame " << other;
                }
            }
        }
    };
    // Until the read-ahead has filled its ring (its conversions stay put).
    const auto waitForReadAhead = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int64_t seen = -1;
        while (decoder->GetCounters().conversions != seen && std::chrono::steady_clock::now() < deadline) {
            seen = decoder->GetCounters().conversions;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };

    // In at 5, out at 12, looping to 8: 5 ... 12, 8 ... 12, 8 ...
    movie->GetMovieMgr().SetLoop(true);
    ASSERT_TRUE(movie->SetInPoint(5));
    ASSERT_TRUE(movie->SetOutPoint(12));
    movie->SetLoopFrame(8);
    range.inPoint = 5;
    range.outPoint = 12;
    range.loopTo = 8;
    playFrames(0, 10);
    waitForReadAhead();
    playFrames(10, 20);

    // A new trim from scene frame 20 on: in at 20, out at 25, looping to 22.
    waitForReadAhead();
    const int64_t droppedBefore = decoder->GetCounters().dropped;
    ASSERT_TRUE(movie->SetInPoint(20));
    ASSERT_TRUE(movie->SetOutPoint(25));
    movie->SetLoopFrame(22);
    range.inPoint = 20;
    range.outPoint = 25;
    range.loopTo = 22;
    playFrames(20, 34);
    EXPECT_GT(decoder->GetCounters().dropped, droppedBefore) << "what was read ahead for the old trim went";
}

TEST_F(MovieOnAir, ATrimmedLoopAndANewTrimShowNoFrameReadAheadForAnotherOrder)
{
    if (!Ready())
        return;
    ShowsATrimmedLoopAndANewTrim(MovieClip::Prores4444);
}

// The same for an H.264 movie with B-frames, whose first picture alone is
// decoded by a decoder of its own: a trim that starts elsewhere, and its
// loop, start at their own frames.
TEST_F(MovieOnAir, AnH264MoviesTrimAndLoopStartAtTheirFrames)
{
    if (!Ready())
        return;
    ShowsATrimmedLoopAndANewTrim(MovieClip::H264Mp4);
}

TEST_F(MovieOnAir, TheRunningFrameMovesOnceAFrameAndNotOnTheFirstField)
{
    if (!Ready())
        return;
    CMoviePrimitive* movie = AddMovie(MovieClip::Prores4444);
    movie->GetMovieMgr().SetIgnorePauses(true);
    movie->SetRunningFrame(0);
    movie->Enable(0);
    const struct
    {
        int32_t field;
        int32_t runningAfter;
    } steps[] = {{0, 1}, {1, 1}, {2, 2}, {1, 2}, {0, 3}};
    for (const auto& step : steps) {
        DrawFrame(5, step.field);
        EXPECT_EQ(movie->GetRunningFrame(), step.runningAfter) << "field " << step.field;
    }
}

TEST_F(MovieOnAir, AFileSetWhileUpdatesAreHeldWaitsForTheEndOfTheUpdate)
{
    if (!Ready())
        return;
    CMoviePrimitive* movie = AddMovie(MovieClip::Prores4444);
    CNode* node = movie->GetOwnerNode();
    m_scene.SetHoldingUpdates(true);
    const bool set = movie->SetMovieFile(QString::fromStdString(MovieClipPath(MovieClip::PngRgba)), false, false, false);
    ASSERT_TRUE(set);
    EXPECT_TRUE(movie->IsReplacementPending());
    EXPECT_EQ(node->GetPrimitive(), movie) << "the playing object stays until the update ends";
    EXPECT_TRUE(movie->GetMovieMgr().GetMovieName().endsWith(QStringLiteral(".mov")));
    m_scene.ReleaseUpdates();
    auto* swapped = dynamic_cast<CMoviePrimitive*>(node->GetPrimitive());
    ASSERT_NE(swapped, nullptr);
    EXPECT_NE(swapped, movie);
    EXPECT_EQ(swapped->GetMovieMgr().GetLocalPath().toStdString(), MovieClipPath(MovieClip::PngRgba));
    EXPECT_FALSE(swapped->IsReplacementPending());
}

// The read-ahead thread held inside the decode of given frames, in turn,
// until the test lets each go (or a long wait passes, so that a fetch that
// waits for the decode fails the test rather than hanging it).
struct HeldDecodes
{
    std::mutex lock; // the fields below
    std::condition_variable changed;
    std::deque<int32_t> toHold;
    std::vector<int32_t> entered; // every frame whose decode began, in turn
    int32_t holding = -1;
    bool released = false;

    void Hook(int32_t frame)
    {
        std::unique_lock hold(lock);
        entered.push_back(frame);
        changed.notify_all();
        if (toHold.empty() || toHold.front() != frame)
            return;
        toHold.pop_front();
        holding = frame;
        released = false;
        changed.notify_all();
        changed.wait_for(hold, std::chrono::seconds(10), [this] { return released; });
        holding = -1;
        changed.notify_all();
    }
    bool WaitHeld(int32_t frame)
    {
        std::unique_lock hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(10), [&] { return holding == frame; });
    }
    // Until the decode of `frame` began for the `nth` time (the frames
    // before it in the order are read ahead then).
    bool WaitEntered(int32_t frame, int nth)
    {
        std::unique_lock hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(10),
                                [&] { return std::count(entered.begin(), entered.end(), frame) >= nth; });
    }
    void Release()
    {
        std::lock_guard hold(lock);
        released = true;
        changed.notify_all();
    }
};

// On air (the output plays in time) the frame the read-ahead thread is
// still decoding is not waited for: the draw keeps the frame it shows, or
// takes the newest frame decoded before it, and a later draw of the same
// frame shows it. The first picture, a seek and the loop keep their frames.
// A seek while the decoder is free is decoded in the draw; one asked while
// the thread decodes is not waited for: the frame shown stays, and the
// thread reads ahead from the frame sought.
TEST_F(MovieOnAir, AFrameStillBeingDecodedLeavesTheFrameShownAndComesOnTheNextDraw)
{
    if (!Ready())
        return;
    m_output.fieldPlay = true;
    CMoviePrimitive* movie = AddMovie(MovieClip::Prores4444);
    ASSERT_EQ(movie->GetTotalFrames(), 30);
    movie->GetEmbeddedImage()->SetPixelAspect(1.0);
    movie->Enable(0);
    movie->GetMovieMgr().SetLoop(true);
    auto* grabber = dynamic_cast<CServiceGrabber*>(movie->GetMovieMgr().GetGrabber());
    ASSERT_NE(grabber, nullptr);
    auto* decoder = dynamic_cast<CFfInProc*>(grabber->GetService());
    ASSERT_NE(decoder, nullptr);
    const std::vector<std::vector<uint8_t>> frames = ReferenceFrames(MovieClip::Prores4444, 30);
    ASSERT_EQ(frames.size(), 30u);
    // Whether the drawn picture of scene frame `sceneFrame` is movie frame
    // `movieFrame` (the clip repeats some pictures: closer to it than to any
    // other picture).
    const auto shows = [&](int32_t sceneFrame, int32_t movieFrame) {
        const std::vector<uint8_t> drawn = DrawFrame(sceneFrame);
        const double distance = MeanDistance(drawn, frames[movieFrame].data());
        if (distance >= kAirTolerance)
            return false;
        for (int32_t other = 0; other < 30; ++other)
            if (frames[other] != frames[movieFrame] && MeanDistance(drawn, frames[other].data()) <= distance)
                return false;
        return true;
    };
    // The first picture is waited for (and the loop's range goes to the
    // decoder). The state outlives the test body: the thread runs until the
    // scene goes.
    EXPECT_TRUE(shows(0, 0)) << "the first picture";
    auto held = std::make_shared<HeldDecodes>();
    held->toHold = {3, 8, 3, 7};
    grabber->Start(false);
    decoder->SetReadAheadDecodeHook([held](int32_t frame) { held->Hook(frame); });
    grabber->Start(true);

    // 0, 1 and 2 are read ahead; the thread is inside the decode of 3.
    ASSERT_TRUE(held->WaitHeld(3));
    EXPECT_TRUE(shows(1, 1));
    EXPECT_TRUE(shows(2, 2));
    EXPECT_TRUE(shows(3, 2)) << "3 is still being decoded: 2 stays";
    held->Release();
    // 3 to 7 are read ahead; the thread is inside the decode of 8.
    ASSERT_TRUE(held->WaitHeld(8));
    EXPECT_TRUE(shows(3, 3)) << "the next draw of 3 shows it";
    EXPECT_TRUE(shows(8, 7)) << "8 is still being decoded: 7, read ahead, is the newest due";
    held->Release();
    ASSERT_TRUE(held->WaitEntered(9, 1));
    EXPECT_TRUE(shows(8, 8));
    EXPECT_EQ(decoder->GetCounters().fetchDecodes, 0) << "no draw decoded a frame itself";
    // The thread fills the ring with the frames after 8 and waits for room.
    // The getter takes the decoder's lock: it returns once the last of them
    // is decoded, so the decoder is then free.
    ASSERT_TRUE(held->WaitEntered(8 + CFfGrabber::kDecodeAheadFrames, 1));
    EXPECT_GT(decoder->GetPixelBytes(), 0u);
    // A seek with the decoder free decodes its frame in the draw; the play
    // loops after 29, and a frame after the loop still being decoded leaves
    // the one before it.
    EXPECT_TRUE(shows(27, 27)) << "a seek";
    EXPECT_EQ(decoder->GetCounters().fetchDecodes, 1);
    ASSERT_TRUE(held->WaitHeld(3));
    EXPECT_TRUE(shows(28, 28));
    EXPECT_TRUE(shows(29, 29));
    EXPECT_TRUE(shows(30, 0)) << "the loop";
    EXPECT_TRUE(shows(31, 1));
    EXPECT_TRUE(shows(32, 2));
    EXPECT_TRUE(shows(33, 2)) << "3 is still being decoded";
    held->Release();
    ASSERT_TRUE(held->WaitEntered(4, 2));
    EXPECT_TRUE(shows(33, 3));
    EXPECT_EQ(decoder->GetCounters().fetchDecodes, 1) << "only the seek decoded in a draw";
    // 4 to 6 are read ahead; the thread is inside the decode of 7. A seek
    // to 20 (scene frame 50, looped) now is not waited for: 3 stays, and
    // the thread drops 7 and reads on from 20.
    ASSERT_TRUE(held->WaitHeld(7));
    EXPECT_TRUE(shows(50, 3)) << "a seek while the thread decodes: the frame shown stays";
    EXPECT_EQ(decoder->GetCounters().fetchDecodes, 1) << "the seek was not decoded in the draw";
    held->Release();
    ASSERT_TRUE(held->WaitEntered(22, 1));
    EXPECT_TRUE(shows(50, 20)) << "the next draw shows the frame sought";
    EXPECT_TRUE(shows(51, 21));
    EXPECT_EQ(decoder->GetCounters().fetchDecodes, 1) << "only the seek with the decoder free decoded in a draw";
    std::lock_guard hold(held->lock);
    const auto lastSeven = std::find(held->entered.rbegin(), held->entered.rend(), 7);
    ASSERT_NE(lastSeven, held->entered.rend());
    ASSERT_NE(lastSeven, held->entered.rbegin());
    EXPECT_EQ(*std::prev(lastSeven), 20) << "the read-ahead goes on from the frame sought";
}

} // namespace
