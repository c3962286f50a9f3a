// A movie's sound on air: a message with a movie clip whose sound is
// extracted plays on the virtual output, and the output's audio device gets
// the clip's sound one output frame at a time (the sample cadence of 29.97:
// 1602, 1602, 1602, 1602, 1600), in order and byte for byte as FFmpeg decodes it, while each frame's
// second field and redraws hand nothing again; without extracted sound the
// device hears nothing, and the buffer a movie fills refuses empty data.

#include "support/media/MovieClips.h"
#include "gl/DualGL.h"
#include "media/decoders/grabbers/AudioBuffer.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/movie/MoviePrimitive.h"
#include "output/audio/OutputAudioCapture.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using namespace orvia;
using test::MovieClip;
using test::MovieClipPath;

constexpr int32_t kSoundStandard = 0; // 720 x 486, 29.97 frames a second, interlaced
constexpr int32_t kSoundFrames = 12;
// Twelve frames of 29.97: two whole cadences of 8008 and 1602 twice.
constexpr uint32_t kSoundSampleFrames = 2 * 8008 + 2 * 1602;

class SoundFrameEvents : public IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

std::vector<int16_t> ClipSamples()
{
    std::ifstream file(MovieClipPath(MovieClip::RawStereo48k), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Plays a message of `kSoundFrames` frames holding the clip with its sound
// (extracted or not) and returns what the output's audio device got.
COutputAudioCapture::Capture PlaySoundClip(bool extractAudio)
{
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    SoundFrameEvents events;
    ScopedService<IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, kSoundStandard);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000) + 740);
    output.SetOutputState(CFrameBufferVirtual::kStateHidden | CFrameBufferVirtual::kStateUnpaced);

    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* movie = new CMoviePrimitive();
    auto* node = new CNode(movie, &scene, true);
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    movie->GetMovieMgr().SetExtractAudio(extractAudio);
    EXPECT_TRUE(movie->SetMovieFile(QString::fromStdString(MovieClipPath(MovieClip::QtrleArgbWithStereo48k)), false,
                                    true, extractAudio));
    EXPECT_TRUE(node->SetEndFrame(kSoundFrames - 1, false, false));
    CSceneManager& onAir = *output.GetOutputSceneManager();
    EXPECT_GE(onAir.AddScene(item, 0x6000, false), 0);
    EXPECT_TRUE(onAir.StartOutput());
    EXPECT_TRUE(onAir.FinishPlay(60000));
    const COutputAudioCapture::Capture capture = output.GetAudioCapture();
    output.StopPlayThreads();
    return capture;
}

TEST(MovieSoundOnAir, TheClipsSoundReachesTheOutputAFrameAtATime)
{
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    ASSERT_TRUE(InitializeFFmpeg());
    CMoviePrimitive::RegisterType();
    const std::vector<int16_t> raw = ClipSamples();
    ASSERT_GE(raw.size(), static_cast<size_t>(kSoundSampleFrames) * 2);

    const COutputAudioCapture::Capture heard = PlaySoundClip(true);
    EXPECT_EQ(heard.buffers, kSoundFrames) << "one buffer an output frame, not one a field";
    EXPECT_EQ(heard.sampleFrames, static_cast<int64_t>(kSoundSampleFrames));
    ASSERT_EQ(heard.samples.size(), static_cast<size_t>(heard.sampleFrames) * 2);
    EXPECT_TRUE(std::equal(heard.samples.begin(), heard.samples.end(), raw.begin()))
        << "the clip's sound from its start, frame after frame";

    const COutputAudioCapture::Capture silent = PlaySoundClip(false);
    EXPECT_EQ(silent.buffers, 0) << "the sound plays only when it was extracted";
}

// A long play at 29.97 takes exactly its time's samples: 30000 frames are
// 1001 seconds, 48,048,000 sample frames (at 1600 a frame the sound fell 48
// samples a second behind the picture).
TEST(MovieSoundOnAir, ThirtyThousandFramesHoldTheirTimesSamples)
{
    COutputAudioCapture device;
    device.Begin(29.97);
    std::vector<int16_t> silence(2 * 1602, 0);
    int64_t asked = 0;
    std::vector<uint32_t> firstFive;
    for (int32_t frame = 0; frame < 30000; ++frame) {
        const uint32_t count = device.GetSamplesOfFrame(frame);
        ASSERT_LE(count, device.GetSamplesPerFrame());
        ASSERT_EQ(device.FrameToAudioPosition(frame), static_cast<uint32_t>(asked)) << frame;
        if (frame < 5)
            firstFive.push_back(count);
        asked += count;
        ASSERT_EQ(device.Play(silence.data(), count, 2), S_OK);
        device.EndFrame();
    }
    EXPECT_EQ(firstFive, (std::vector<uint32_t>{1602, 1602, 1602, 1602, 1600}));
    EXPECT_EQ(asked, 48048000);
    EXPECT_EQ(device.GetCapture().sampleFrames, 48048000);
}

TEST(MovieSoundOnAir, TheOutputsDeviceAndTheMoviesBufferRefuseEmptySound)
{
    COutputAudioCapture device;
    EXPECT_EQ(device.GetSamplesPerFrame(), 0u) << "until a play gives the rate";
    const struct
    {
        double rate;
        uint32_t perFrame;
        uint32_t threeFrames;
    } rates[] = {{25.0, 1920, 3 * 1920}, {29.97, 1602, 3 * 1602}, {30.0, 1600, 3 * 1600}, {59.94, 801, 3 * 801}};
    for (const auto& r : rates) {
        device.Begin(r.rate);
        EXPECT_EQ(device.GetSamplesPerFrame(), r.perFrame) << r.rate;
        EXPECT_EQ(device.FrameToAudioPosition(3), r.threeFrames) << r.rate;
        EXPECT_EQ(device.FrameToAudioPosition(-1), 0u) << r.rate;
    }
    const int16_t mono[3] = {7, -8, 9};
    EXPECT_EQ(device.Play(nullptr, 3, 1), E_INVALIDARG);
    EXPECT_EQ(device.Play(mono, 0, 1), E_INVALIDARG);
    ASSERT_EQ(device.Play(mono, 3, 1), S_OK);
    EXPECT_EQ(device.GetCapture().samples, (std::vector<int16_t>{7, 7, -8, -8, 9, 9})) << "mono on both channels";

    grabbers::AudioBuffer<int16_t> buffer(1600);
    EXPECT_EQ(buffer.GetCapacity(), 1600u);
    EXPECT_EQ(buffer.SetData(0, 2, mono), E_INVALIDARG);
    EXPECT_EQ(buffer.SetData(1, 0, mono), E_INVALIDARG);
    EXPECT_EQ(buffer.SetData(1, 2, nullptr), E_INVALIDARG);
    EXPECT_EQ(buffer.SetData(1, 1, mono), S_OK);
    EXPECT_EQ(buffer.SetData(1, 1, mono), E_FAIL) << "still holds the samples before";
    buffer.Complete();
    EXPECT_EQ(buffer.SetData(3, 1, mono), S_OK);
    EXPECT_EQ(buffer.GetSamples(), mono) << "by address, no copy";
}

} // namespace
