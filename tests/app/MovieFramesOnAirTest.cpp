// A movie's pictures on air: a ten-second message holding a ProRes 4444
// clip plays on a 1080i59.94 virtual output, and each of its 300 shown
// frames holds, in the movie's place, the clip's frame of the same number
// as the ffmpeg program decodes it into BGRA with the same conversion (its
// per-frame MD5 sums, "-f framemd5"). Each clip frame is one flat colour of
// its own, so the picture drawn is the decoded one however the movie is
// scaled and filtered on its way: every pixel the movie covers whole shows
// one colour, and that colour filling a frame of the clip's size has
// FFmpeg's MD5 for the frame.

#include "support/TempDir.h"
#include "support/UninstrumentedLoop.h"
#include "support/media/MovieClips.h"
#include "gl/DualGL.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/OutputFrameSink.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/ipc/Process.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using test::MovieClip;
using test::MovieClipPath;

constexpr int32_t kFramesStandard = 2; // 1920 x 1080, 29.97 frames a second, interlaced
constexpr int32_t kFramesPlayed = 300; // ten seconds
constexpr int kFramesClipWidth = 64;
constexpr int kFramesClipHeight = 48;
// The movie's place on the output: the clip at the output's default camera,
// whose last column and row it covers in part (they blend with the black
// around it).
constexpr int kFramesAreaWidth = 33;
constexpr int kFramesAreaHeight = 25;
constexpr int kFramesDecodeTimeoutMs = 120000;
constexpr uint32_t kFormatRgba = 0x1908;
constexpr uint8_t kFullKey = 0xFF;

class FramesSilentEvents : public IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

// What a shown frame holds where the movie is: the box of its keyed pixels
// and the MD5 of that box as BGRA rows, top row first.
struct MovieArea
{
    int width = 0;
    int height = 0;
    int keyedPixels = 0; // pixels of the box the movie covers whole (full key)
    int otherPixels = 0; // of those, the ones unlike the box's centre
    std::string md5;     // of the centre's colour filling a frame of the clip's size
};

// Takes the movie's area from every shown frame (display thread).
// The box of the pixels with any key in a frame of `width` x `height`
// pixels (rows `stride` bytes apart, bottom row first), counted from the
// top: the whole frame is read at each of the 300 frames, so the loop is
// left out of the sanitizers' instrumentation.
ORVIA_UNINSTRUMENTED_LOOP void KeyedBox(const uint8_t* pixels, int width, int height, size_t stride, int* left,
                                        int* right, int* top, int* bottom)
{
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x)
            if (row[static_cast<size_t>(x) * 4 + 3] != 0) {
                *left = std::min(*left, x);
                *right = std::max(*right, x);
                *top = std::min(*top, y);
                *bottom = std::max(*bottom, y);
            }
    }
}

class MovieAreaSink : public IOutputFrameSink
{
public:
    bool WriteFrame(const OutputFrame& frame) override
    {
        const MovieArea area = AreaOf(frame);
        std::lock_guard lock(m_areasLock);
        m_areas[frame.frame] = area;
        return true;
    }
    bool Finish() override { return true; }
    QString LastError() const override { return {}; }
    std::map<int32_t, MovieArea> Areas()
    {
        std::lock_guard lock(m_areasLock);
        return m_areas;
    }

private:
    static MovieArea AreaOf(const OutputFrame& frame)
    {
        if (!frame.pixels)
            return {};
        // Rows come bottom first; `top` and `bottom` count from the top.
        const auto pixel = [&](int x, int y) {
            return frame.pixels + static_cast<size_t>(frame.height - 1 - y) * frame.stride + static_cast<size_t>(x) * 4;
        };
        int left = frame.width, right = -1, top = frame.height, bottom = -1;
        KeyedBox(frame.pixels, frame.width, frame.height, static_cast<size_t>(frame.stride), &left, &right, &top, &bottom);
        if (right < 0)
            return {};
        MovieArea area{right - left + 1, bottom - top + 1, 0, 0, {}};
        const auto bgraOf = [&](const uint8_t* at) {
            const bool rgba = frame.format == kFormatRgba;
            return std::array<char, 4>{static_cast<char>(at[rgba ? 2 : 0]), static_cast<char>(at[1]),
                                       static_cast<char>(at[rgba ? 0 : 2]), static_cast<char>(at[3])};
        };
        const std::array<char, 4> colour = bgraOf(pixel((left + right) / 2, (top + bottom) / 2));
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (pixel(x, y)[3] == kFullKey) {
                    ++area.keyedPixels;
                    area.otherPixels += bgraOf(pixel(x, y)) == colour ? 0 : 1;
                }
        // The clip's frame as the area shows it, at the clip's size.
        QByteArray bgra;
        bgra.reserve(kFramesClipWidth * kFramesClipHeight * 4);
        for (int at = 0; at < kFramesClipWidth * kFramesClipHeight; ++at)
            bgra.append(colour.data(), 4);
        area.md5 = QCryptographicHash::hash(bgra, QCryptographicHash::Md5).toHex().toStdString();
        return area;
    }

    std::mutex m_areasLock; // guards m_areas: written on the display thread, read after the play
    std::map<int32_t, MovieArea> m_areas;
};

// The ffmpeg program's MD5 of each frame of `clip` decoded into BGRA with
// the movie decoder's conversion (bicubic, accurate rounding), by frame.
std::vector<std::string> FfmpegFrameSums(const std::string& clip)
{
    test::TempDir dir;
    const std::string sums = dir.file("frames.md5");
    std::string error;
    const pid_t pid = SpawnProcess("/usr/bin/ffmpeg",
                                   {"-y", "-loglevel", "error", "-nostdin", "-i", clip, "-pix_fmt", "bgra",
                                    "-sws_flags", "bicubic+accurate_rnd", "-f", "framemd5", sums},
                                   {}, &error);
    EXPECT_GT(pid, 0) << error;
    int exitCode = -1;
    if (pid > 0) {
        EXPECT_EQ(WaitProcess(pid, kFramesDecodeTimeoutMs, &exitCode), IpcStatus::Ok);
    }
    EXPECT_EQ(exitCode, 0) << "ffmpeg could not decode " << clip;
    // "stream, dts, pts, duration, size, md5" a frame; '#' starts a comment.
    std::vector<std::string> frames;
    std::istringstream lines(test::readFile(sums));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        frames.push_back(line.substr(line.find_last_of(' ') + 1));
    }
    return frames;
}

// Plays a message of `kFramesPlayed` frames holding `clip` on a 1080i59.94
// virtual output and returns the movie's area in each shown frame.
std::map<int32_t, MovieArea> PlayMovieMessage(const std::string& clip)
{
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    FramesSilentEvents events;
    ScopedService<IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, kFramesStandard);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000) + 760);
    output.SetOutputState(CFrameBufferVirtual::kStateHidden | CFrameBufferVirtual::kStateUnpaced);
    MovieAreaSink sink;
    output.AddFrameSink(&sink);

    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* movie = new CMoviePrimitive();
    auto* node = new CNode(movie, &scene, true);
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    EXPECT_TRUE(movie->SetMovieFile(QString::fromStdString(clip), false, true, false));
    EXPECT_EQ(movie->GetTotalFrames(), kFramesPlayed);
    if (movie->GetEmbeddedImage())
        movie->GetEmbeddedImage()->SetPixelAspect(1.0);
    EXPECT_TRUE(node->SetEndFrame(kFramesPlayed - 1, false, false));
    CSceneManager& onAir = *output.GetOutputSceneManager();
    EXPECT_GE(onAir.AddScene(item, CSceneManager::kAddWithEffectInThenOnAir, false), 0);
    EXPECT_TRUE(onAir.StartOutput());
    EXPECT_TRUE(onAir.FinishPlay(600000));
    output.StopPlayThreads();
    output.RemoveFrameSink(&sink);
    return sink.Areas();
}

TEST(MovieFramesOnAir, EachFrameOfATenSecondMessageIsTheClipsFrameAsFfmpegDecodesIt)
{
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    ASSERT_TRUE(InitializeFFmpeg());
    CMoviePrimitive::RegisterType();
    const std::string clip = MovieClipPath(MovieClip::ProresFlatTenSeconds);
    const std::vector<std::string> decoded = FfmpegFrameSums(clip);
    ASSERT_EQ(decoded.size(), static_cast<size_t>(kFramesPlayed));

    const std::map<int32_t, MovieArea> shown = PlayMovieMessage(clip);
    ASSERT_EQ(shown.size(), static_cast<size_t>(kFramesPlayed)) << "every frame of the message is shown";
    for (const auto& [frame, area] : shown) {
        ASSERT_GE(frame, 0);
        ASSERT_LT(frame, kFramesPlayed);
        EXPECT_EQ(area.width, kFramesAreaWidth) << "output frame " << frame;
        EXPECT_EQ(area.height, kFramesAreaHeight) << "output frame " << frame;
        EXPECT_EQ(area.keyedPixels, (kFramesAreaWidth - 1) * (kFramesAreaHeight - 1)) << "output frame " << frame;
        EXPECT_EQ(area.otherPixels, 0) << "output frame " << frame << " shows one colour";
        EXPECT_EQ(area.md5, decoded[static_cast<size_t>(frame)]) << "output frame " << frame;
    }
}

} // namespace
