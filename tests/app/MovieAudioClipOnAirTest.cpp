// A movie's sound as an audio clip of the output: loading a movie whose
// sound is extracted, in a message on the virtual output, makes a clip node
// on the movie node's timeline that the movie node links to; played on air
// the clip hands the output 1920 sample frames a frame at 25 frames a
// second, follows the movie's in point, out point, loop and loop-to frame,
// and the sound of several movies playing at once is mixed into one frame
// of sound (summed and clipped to 16 bits). A scene without an output takes
// no clip and the sound stays with the movie.

#include "support/media/MovieClips.h"
#include "gl/DualGL.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "output/audio/AudioClipPrimitive.h"
#include "output/audio/OutputAudioCapture.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace orvia;
using test::MovieClip;
using test::MovieClipPath;

constexpr int32_t kPal = 1; // 720 x 576, 25 frames a second, interlaced
constexpr uint32_t kSamplesPerFrame = 1920;
constexpr uint32_t kChannels = 2;
constexpr size_t kFrameSamples = static_cast<size_t>(kSamplesPerFrame) * kChannels;

class QuietFrameEvents : public IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

std::vector<int16_t> LoudSamples()
{
    std::ifstream file(MovieClipPath(MovieClip::RawLoudStereo25), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// How a movie of the message is trimmed.
struct Trim
{
    int32_t in = 0;
    int32_t out = -1;
    int32_t loopTo = 0;
    bool loop = true;
};

// A message on the virtual output at 25 frames a second holding movies of
// the loud clip, each loaded with its sound extracted.
class AudioClipMessage
{
public:
    explicit AudioClipMessage(int32_t numberOffset) : m_output(nullptr, kPal)
    {
        CDualGL::Register();
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
        m_output.SetNumber(static_cast<int32_t>(getpid() % 1000000) + numberOffset);
        m_output.SetOutputState(CFrameBufferVirtual::kStateHidden | CFrameBufferVirtual::kStateUnpaced);
        m_item = new CPlayItem(std::make_unique<CSceneGraph>(false));
        Scene().SetDefaultFrameBuffer(&m_output);
    }
    ~AudioClipMessage()
    {
        if (!m_played)
            delete m_item;
        m_output.StopPlayThreads();
    }

    CSceneGraph& Scene() { return *m_item->GetScene(); }

    // The movie trimmed before its load, or after it as automation trims
    // it (the movie object's in point, out point and loop frame).
    CNode* AddMovie(const Trim& trim, int32_t frames, bool trimAfterLoad = false)
    {
        auto* movie = new CMoviePrimitive();
        auto* node = new CNode(movie, &Scene(), true);
        EXPECT_GE(Scene().AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(node->SetEndFrame(frames - 1, false, false));
        CMovieMgr& manager = movie->GetMovieMgr();
        manager.SetExtractAudio(true);
        if (!trimAfterLoad) {
            manager.SetLoop(trim.loop);
            manager.SetRange(trim.in, trim.out, trim.loopTo);
        }
        EXPECT_TRUE(movie->SetMovieFile(QString::fromStdString(MovieClipPath(MovieClip::LoudStereo25)), false, true,
                                        true));
        if (trimAfterLoad) {
            EXPECT_TRUE(movie->SetOutPoint(trim.out));
            EXPECT_TRUE(movie->SetInPoint(trim.in));
            movie->SetLoopFrame(trim.loopTo);
            manager.SetLoop(trim.loop);
        }
        return node;
    }

    COutputAudioCapture::Capture Play()
    {
        CSceneManager& onAir = *m_output.GetOutputSceneManager();
        EXPECT_GE(onAir.AddScene(m_item, 0x6000, false), 0);
        m_played = true;
        EXPECT_TRUE(onAir.StartOutput());
        EXPECT_TRUE(onAir.FinishPlay(60000));
        return m_output.GetAudioCapture();
    }

private:
    QuietFrameEvents m_events;
    ScopedService<IOutputPluginEvents> m_eventService{&m_events};
    CFrameBufferVirtual m_output;
    CPlayItem* m_item = nullptr;
    bool m_played = false;
};

class MovieAudioClipOnAir : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        ASSERT_TRUE(InitializeFFmpeg());
        CMoviePrimitive::RegisterType();
        m_raw = LoudSamples();
        ASSERT_GE(m_raw.size(), 40 * kFrameSamples) << "the sound of 40 frames at least";
    }

    // The clip's sound frame `frame` as FFmpeg decodes it.
    std::vector<int16_t> RawFrame(int32_t frame) const
    {
        const auto at = m_raw.begin() + static_cast<std::ptrdiff_t>(frame * kFrameSamples);
        return {at, at + static_cast<std::ptrdiff_t>(kFrameSamples)};
    }

    std::vector<int16_t> m_raw;
};

int32_t CountClipNodes(CSceneGraph& scene)
{
    int32_t clips = 0;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        clips += dynamic_cast<CAudioClipPrimitive*>(node->GetPrimitive()) ? 1 : 0;
    return clips;
}

TEST_F(MovieAudioClipOnAir, TheMoviesLoadPutsItsClipOnItsTimelineLinkedToIt)
{
    PromptCollector prompts;
    AudioClipMessage message(760);
    CNode* movieNode = message.AddMovie(Trim{}, 20);
    auto* movie = dynamic_cast<CMoviePrimitive*>(movieNode->GetPrimitive());
    ASSERT_NE(movie, nullptr);

    CNode* clipNode = movieNode->GetLinkedNode();
    ASSERT_NE(clipNode, nullptr) << "the movie node links to its audio clip";
    auto* clip = dynamic_cast<CAudioClipPrimitive*>(clipNode->GetPrimitive());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetSourceNodeId(), movieNode->GetId());
    EXPECT_TRUE(message.Scene().IsNodeInTimeline(clipNode));
    EXPECT_EQ(clipNode->GetParent(), movieNode->GetParent());
    EXPECT_EQ(clipNode->GetStartFrame(), movieNode->GetStartFrame());
    EXPECT_EQ(clipNode->GetEndFrame(), movieNode->GetEndFrame());
    EXPECT_EQ(clipNode->GetNodeName(), movieNode->GetNodeName() + QStringLiteral(" Audio"));
    EXPECT_EQ(movie->GetMovieMgr().GetGrabber()->GetAudioBlock(), nullptr) << "the sound is the clip's now";
    EXPECT_TRUE(prompts.Records().empty());

    // The file loaded again renews the clip: still one clip node, the same.
    ASSERT_TRUE(movie->SetMovieFile(QString::fromStdString(MovieClipPath(MovieClip::QtrleArgbWithStereo48k)), false,
                                    true, true));
    EXPECT_EQ(movieNode->GetLinkedNode(), clipNode);
    EXPECT_EQ(CountClipNodes(message.Scene()), 1);
}

TEST_F(MovieAudioClipOnAir, WithoutAnOutputTheMovieKeepsItsSoundAndTakesNoClip)
{
    PromptCollector prompts;
    CSceneGraph scene(false);
    auto* owner = new CMoviePrimitive();
    auto* node = new CNode(owner, &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    CMovieMgr& manager = owner->GetMovieMgr();
    ASSERT_TRUE(manager.SetFileName(QString::fromStdString(MovieClipPath(MovieClip::LoudStereo25))));
    ASSERT_TRUE(manager.LoadMovie(false, false, false));
    manager.SetExtractAudio(true);
    EXPECT_EQ(manager.ExtractAudio(), E_NOTIMPL);
    EXPECT_NE(manager.GetGrabber()->GetAudioBlock(), nullptr) << "the sound stays with the movie";
    EXPECT_EQ(node->GetLinkedNode(), nullptr);
    EXPECT_EQ(CountClipNodes(scene), 0);
    EXPECT_TRUE(prompts.Records().empty()) << "E_NOTIMPL is not a failure the operator hears of";
}

// The clip's sound, frame by frame on air, follows the movie's trim: a loop
// from 0 to 9 starts again at its loop-to frame 5; without the loop the
// sound ends after the out point.
TEST_F(MovieAudioClipOnAir, TheClipPlaysItsTrimAFrameAtATime)
{
    const struct
    {
        const char* name;
        Trim trim;
        bool trimAfterLoad;
        int32_t frames;
        std::vector<int32_t> heard; // the clip's sound frame heard in each output frame
    } cases[] = {
        {"loop 0-9 to 5", {0, 9, 5, true}, false, 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 5}},
        {"no loop", {0, 9, 0, false}, false, 14, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"in point 30", {30, 49, 30, true}, false, 4, {30, 31, 32, 33}},
        {"trimmed after the load", {2, 4, 3, true}, true, 6, {2, 3, 4, 3, 4, 3}},
    };
    int32_t number = 770;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClipMessage message(number++);
        message.AddMovie(c.trim, c.frames, c.trimAfterLoad);
        const COutputAudioCapture::Capture heard = message.Play();
        ASSERT_EQ(heard.buffers, static_cast<int64_t>(c.heard.size())) << "one frame of sound a frame";
        EXPECT_EQ(heard.sampleFrames, static_cast<int64_t>(c.heard.size()) * kSamplesPerFrame)
            << "1920 sample frames a frame at 25";
        ASSERT_EQ(heard.samples.size(), c.heard.size() * kFrameSamples);
        for (size_t i = 0; i < c.heard.size(); ++i) {
            const std::vector<int16_t> expected = RawFrame(c.heard[i]);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), heard.samples.begin() + i * kFrameSamples))
                << "output frame " << i << " plays sound frame " << c.heard[i];
        }
    }
}

TEST_F(MovieAudioClipOnAir, UnderIgnorePausesTheClipFollowsTheMoviesRunningFrame)
{
    AudioClipMessage message(790);
    CNode* node = message.AddMovie({0, 49, 0, true}, 4);
    CMovieMgr& manager = dynamic_cast<CMoviePrimitive*>(node->GetPrimitive())->GetMovieMgr();
    manager.SetIgnorePauses(true);
    // The movie ran on 20 frames while the scene held still.
    manager.SetRunningFrame(20);
    const COutputAudioCapture::Capture heard = message.Play();
    ASSERT_EQ(heard.buffers, 4);
    ASSERT_EQ(heard.samples.size(), 4 * kFrameSamples);
    for (int32_t i = 0; i < 4; ++i) {
        const std::vector<int16_t> expected = RawFrame(20 + i);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), heard.samples.begin() + i * kFrameSamples))
            << "output frame " << i << " plays the movie's frame " << 20 + i << ", not the scene's";
    }
}

TEST_F(MovieAudioClipOnAir, TwoMoviesPlayingAtOnceAreMixedAndClipped)
{
    constexpr int32_t kFrames = 12;
    constexpr int32_t kSecondIn = 7;
    AudioClipMessage message(780);
    message.AddMovie(Trim{}, kFrames);
    message.AddMovie(Trim{kSecondIn, -1, 0, true}, kFrames);
    const COutputAudioCapture::Capture heard = message.Play();
    ASSERT_EQ(heard.buffers, kFrames) << "both sounds in one frame of sound a frame";
    ASSERT_EQ(heard.samples.size(), kFrames * kFrameSamples);
    size_t clipped = 0;
    size_t mismatched = 0;
    for (size_t i = 0; i < heard.samples.size(); ++i) {
        const int32_t sum = static_cast<int32_t>(m_raw[i]) + m_raw[i + kSecondIn * kFrameSamples];
        const int32_t mixed = std::clamp<int32_t>(sum, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max());
        clipped += mixed != sum ? 1 : 0;
        mismatched += heard.samples[i] != mixed ? 1 : 0;
    }
    EXPECT_EQ(mismatched, 0u) << "each sample the sum of both, clipped to 16 bits";
    EXPECT_GT(clipped, 0u) << "the two loud sounds pass the 16-bit range somewhere";
}

} // namespace
