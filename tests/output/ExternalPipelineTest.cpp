// The output pipeline of a device-library output: its rings and frames, the
// audio buffers sized by the cadence, a play carried by the copy and output
// threads to the device, the end marker, bottom-up frames and the waits that
// a stop ends.

#include "output/external/AudioBuffer.h"
#include "output/external/AudioBufferRing.h"
#include "output/external/ExternalFrameAudio.h"
#include "output/external/PixelRingBufferExternal.h"
#include "output/external/pipeline/ExternalPipelineOwner.h"
#include "output/external/pipeline/FrameBufferExternalPipeline.h"

#include "media/ipc/FrameBufferSharedMemory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvia {
namespace {

constexpr uint32_t kNtsc1080 = 0x502; // 1080 lines, 29.97 frames
constexpr uint32_t kPal1080 = 0x602;  // 1080 lines, 25 frames

// The frame buffer as the pipeline sees it: a picture size, features and
// audio it is told, and a record of the device calls.
class FakeOwner : public IExternalPipelineOwner
{
public:
    int32_t GetPipelineBoardNumber() const override { return 7; }
    bool GetPipelineStandard(uint32_t* word) const override
    {
        *word = standard;
        return true;
    }
    bool GetPipelinePictureSize(int32_t number, int32_t* w, int32_t* h) const override
    {
        if (number != 2)
            return false;
        *w = width;
        *h = height;
        return true;
    }
    bool HasPipelineFeature(int32_t feature) const override
    {
        return (feature == 10 && bottomUp) || (feature == 11 && texture);
    }
    int32_t GetPipelineAudioChannels() const override { return channels; }
    int32_t GetPipelineAudioRate() const override { return rate; }
    bool UsesPixelBufferObjects() const override { return false; }
    int32_t BeginPlayout() override { return Note("BeginPlayout"); }
    int32_t OutputFrame(CPixelBufferExternal* buffer) override
    {
        if (!buffer)
            return Note("OutputFrame(null)");
        if (buffer->GetPixels())
            firstPixelRow.push_back(*reinterpret_cast<const uint32_t*>(buffer->GetPixels()));
        Note("OutputFrame " + std::to_string(buffer->GetFrameTag()));
        return buffer->GetFrameTag() == missFrame ? S_FALSE : S_OK;
    }
    int32_t ShowFrame(CPixelBufferExternal*) override { return Note("ShowFrame"); }
    int32_t PresentFrame(CPixelBufferExternal* buffer) override
    {
        return Note(buffer ? "PresentFrame" : "PresentFrame(null)");
    }
    int32_t OnDeviceFrameEvent(int32_t frame, int32_t kind) override
    {
        return Note("Event " + std::to_string(frame) + " " + std::to_string(kind));
    }

    std::vector<std::string> Calls()
    {
        std::lock_guard hold(lock);
        return calls;
    }
    int32_t Note(const std::string& call)
    {
        std::lock_guard hold(lock);
        calls.push_back(call);
        return S_OK;
    }

    uint32_t standard = kNtsc1080;
    int32_t width = 64;
    int32_t height = 36;
    bool bottomUp = false;
    bool texture = false;
    int32_t channels = 2;
    int32_t rate = 48000;
    int32_t missFrame = -1;
    std::mutex lock;
    std::vector<std::string> calls;
    std::vector<uint32_t> firstPixelRow;
};

class ExternalPipelineTest : public ::testing::Test
{
protected:
    bool MakeShared(int32_t frames)
    {
        return m_shared.Create(900 + ::getpid() % 50, frames, 0x80E1, m_owner.width, m_owner.height,
                               m_owner.width * 4);
    }
    // Waits until the record holds `call` (the output thread writes it).
    bool WaitForCall(const std::string& call)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            for (const std::string& c : m_owner.Calls())
                if (c == call)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Renders `frames` frames (each first pixel its number) and the end marker.
    void Play(CFrameBufferExternalPipeline& pipeline, int32_t frames)
    {
        pipeline.SignalStart();
        for (int32_t f = 0; f < frames; ++f) {
            CPixelBufferExternal* buffer = pipeline.GetRenderBuffer(CFrameBufferExternalPipeline::kNoLimit);
            ASSERT_NE(buffer, nullptr);
            ASSERT_EQ(buffer->SetFormat(m_owner.width, m_owner.height, 0x80E1), S_OK);
            *reinterpret_cast<uint32_t*>(buffer->GetPixels()) = static_cast<uint32_t>(f);
            buffer->SetFrameTag(f);
            ASSERT_EQ(pipeline.QueueRenderBuffer(buffer), S_OK);
        }
        ASSERT_EQ(pipeline.SendEndMarker(), S_OK);
        ASSERT_TRUE(WaitForCall("OutputFrame(null)"));
    }

    FakeOwner m_owner;
    CFrameBufferSharedMemory m_shared;
};

// ---- audio buffers ----

TEST(ExternalAudioBufferTest, CopyAndMixKeepToTheCommonChannelsAndClamp)
{
    AudioBuffer<short> stereo;
    ASSERT_EQ(stereo.Create(2, 4), S_OK);
    EXPECT_EQ(stereo.Create(2, 4), E_FAIL) << "it holds samples already";
    for (uint32_t i = 0; i < 8; ++i)
        stereo.GetData()[i] = 30000;
    AudioBuffer<short> six;
    ASSERT_EQ(six.Create(6, 4), S_OK);
    for (uint32_t i = 0; i < 24; ++i)
        six.GetData()[i] = 10000;
    EXPECT_EQ(six.MixFrom(&stereo), S_OK);
    EXPECT_EQ(six.GetData()[0], 32767) << "30000 + 10000 clamped";
    EXPECT_EQ(six.GetData()[1], 32767);
    EXPECT_EQ(six.GetData()[2], 10000) << "channels the source lacks stay";
    EXPECT_EQ(six.CopyFrom(&stereo), S_OK);
    EXPECT_EQ(six.GetData()[6], 30000);
    EXPECT_EQ(six.GetData()[8], 10000);
    EXPECT_EQ(six.CopyFrom(nullptr), E_INVALIDARG);
    AudioBuffer<short> empty;
    EXPECT_EQ(empty.CopyFrom(&stereo), E_POINTER);
    EXPECT_EQ(empty.Destroy(), S_FALSE);
    EXPECT_EQ(empty.Clear(), S_FALSE);
    EXPECT_EQ(empty.Create(0, 4), E_INVALIDARG);
    // A device mixes through the buffer's own view.
    OrviaDevAudioBuffer* view = six.DeviceView();
    EXPECT_EQ(view->fns->get_size(view), 48u);
    EXPECT_EQ(view->fns->mix_from(view, stereo.DeviceView()), S_OK);
    EXPECT_EQ(six.GetData()[0], 32767);
}

TEST(ExternalAudioBufferTest, TheRingCarvesItsBuffersByTheCadence)
{
    AudioBufferRing<short> ring;
    AudioFormat format{30000, 1001, 48000, {1602, 1602, 1602, 1602, 1600}};
    ASSERT_EQ(ring.Create(6, format, 2, 0), S_OK);
    EXPECT_EQ(ring.GetCount(), 10u) << "6 frames rounded up to two patterns";
    std::vector<uint32_t> samples;
    for (int i = 0; i < 10; ++i)
        samples.push_back(ring.GetBuffer(ring.NextIndex())->GetSamples());
    EXPECT_EQ(samples, (std::vector<uint32_t>{1602, 1602, 1602, 1602, 1600, 1602, 1602, 1602, 1602, 1600}));
    EXPECT_EQ(ring.NextIndex(), 0) << "the turn comes round";
    EXPECT_EQ(ring.GetBuffer(10), nullptr);
    EXPECT_EQ(ring.Create(0, format, 2, 0), E_INVALIDARG);
    EXPECT_EQ(ring.Create(6, AudioFormat{}, 2, 0), E_INVALIDARG);
}

// ---- rings ----

TEST(ExternalFrameAudioTest, SoundsOfAFrameAreSummedIntoItsBufferOnTheDevicesChannels)
{
    CExternalFrameAudio audio;
    audio.Begin(30000.0 / 1001.0, 48000, 2);
    EXPECT_EQ(audio.GetSamplesPerFrame(), 1602u);
    EXPECT_EQ(audio.GetSamplesOfFrame(4), 1600u);
    EXPECT_EQ(audio.FrameToAudioPosition(5), 8008u) << "a whole cadence";
    EXPECT_EQ(audio.FrameToAudioPosition(0), 0u);

    AudioBuffer<short> frame;
    ASSERT_EQ(frame.Create(2, 1602), 0);
    EXPECT_FALSE(audio.MixInto(&frame)) << "a frame without sound";
    const int16_t mono[] = {1000, -2000, 30000};
    const int16_t stereo[] = {500, 600, -31000, -32000, 10000, 20000};
    ASSERT_EQ(audio.Play(mono, 3, 1), S_OK);
    ASSERT_EQ(audio.Play(stereo, 3, 2), S_OK);
    EXPECT_EQ(audio.Play(nullptr, 3, 2), E_INVALIDARG);
    ASSERT_TRUE(audio.MixInto(&frame));
    const int16_t* mixed = frame.GetData();
    const std::vector<int16_t> got(mixed, mixed + 6);
    EXPECT_EQ(got, (std::vector<int16_t>{1500, 1600, -32768, -32768, 32767, 32767}))
        << "a mono sound on both channels, the sum clipped";
    EXPECT_EQ(mixed[6], 0) << "past the sounds the frame stays silent";
    EXPECT_FALSE(audio.MixInto(&frame)) << "the next frame starts empty";

    // A device without audio takes no sound.
    audio.Begin(25.0, 48000, 0);
    EXPECT_EQ(audio.Play(mono, 3, 1), E_FAIL);
}

TEST(ExternalPixelRingTest, SlotsAreDeviceFramesThatLoseTheirAudioWhenGivenBack)
{
    CPixelRingBufferExternal ring;
    ASSERT_EQ(ring.Create(64, CPixelBuffer::kOwnMemory, 3), S_OK);
    CPixelBufferExternal* frame = ring.GetBuffer(2);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(ring.GetBuffer(3), nullptr);
    EXPECT_EQ(frame->SetFormat(4, 4, 0x80E1), S_OK);
    EXPECT_EQ(frame->SetFormat(5, 4, 0x80E1), E_FAIL) << "larger than the slot";
    AudioBuffer<short> audio;
    const int32_t slot = ring.GetEmpty(0);
    ring.GetBuffer(slot)->SetAudioBuffer(&audio);
    ring.GetBuffer(slot)->AddFlags(2);
    ring.GetBuffer(slot)->AddFlags(0x10);
    OrviaDevPixelBuffer* view = ring.GetBuffer(slot)->DeviceView();
    EXPECT_EQ(view->fns->get_audio_buffer(view), audio.DeviceView());
    EXPECT_EQ(view->fns->take_flags(view), 0x12u);
    EXPECT_EQ(view->fns->take_flags(view), 0u);
    EXPECT_EQ(ring.PutEmpty(slot), S_OK);
    EXPECT_EQ(ring.GetBuffer(slot)->GetAudioBuffer(), nullptr);
    EXPECT_EQ(ring.GetSlotOf(frame), 2);
}

// ---- the pipeline ----

TEST_F(ExternalPipelineTest, AudioRingFollowsTheStandardAndTheDevicesAudio)
{
    CFrameBufferExternalPipeline pipeline(m_owner);
    EXPECT_EQ(pipeline.SetupAudioRing(0), E_INVALIDARG);
    ASSERT_EQ(pipeline.SetupAudioRing(6), S_OK);
    EXPECT_EQ(pipeline.GetAudioSampleCount(4, 5), 8008u);
    m_owner.standard = kPal1080;
    ASSERT_EQ(pipeline.SetupAudioRing(6), S_OK);
    for (int64_t f : {0, 9, 1000})
        EXPECT_EQ(pipeline.GetAudioSampleCount(f, 3), 5760u);
    m_owner.rate = 0; // a device without audio
    EXPECT_EQ(pipeline.SetupAudioRing(6), S_OK);
    EXPECT_FALSE(pipeline.HasAudioRing());
    EXPECT_EQ(pipeline.SetupAudioRing(6), S_FALSE);
    EXPECT_EQ(pipeline.GetAudioSampleCount(4, 5), 0u);
    m_owner.rate = 48000;
    m_owner.standard = 0x002; // no frame rate code
    EXPECT_EQ(pipeline.SetupAudioRing(6), E_FAIL);
    uint32_t n = 0, d = 0;
    EXPECT_TRUE(CFrameBufferExternalPipeline::GetFrameRateFraction(1, 2, &n, &d));
    EXPECT_EQ(n, 30000u) << "a rate counted in fields gives half the frames";
    EXPECT_EQ(d, 1001u);
}

TEST_F(ExternalPipelineTest, WithoutSharedFramesTheSetUpFailsAfterTheAnimateAndAudioRings)
{
    CFrameBufferExternalPipeline pipeline(m_owner);
    EXPECT_EQ(pipeline.SetupRings(CFrameBufferExternalPipeline::kAnimatePath, 4, 4, 0), E_FAIL);
    EXPECT_TRUE(pipeline.HasAudioRing());
    EXPECT_NE(pipeline.GetRenderBuffer(0), nullptr) << "the Animate ring was made";
    m_owner.standard = 0x506; // a standard without a picture here
    EXPECT_EQ(pipeline.SetupRings(CFrameBufferExternalPipeline::kAnimatePath, 4, 4, 0), E_FAIL);
}

TEST_F(ExternalPipelineTest, APlayReachesTheDeviceInOrderWithItsAudioAndMisses)
{
    ASSERT_TRUE(MakeShared(4));
    m_owner.missFrame = 2;
    CFrameBufferExternalPipeline pipeline(m_owner);
    pipeline.SetSharedMemory(&m_shared);
    ASSERT_EQ(pipeline.SetupRings(CFrameBufferExternalPipeline::kAnimatePath, 4, 4, 0), S_OK);
    Play(pipeline, 4);
    const std::vector<std::string> expected = {
        "PresentFrame(null)", "BeginPlayout", "Event 0 1",  "OutputFrame 0", "Event 1 1",       "OutputFrame 1",
        "Event 2 1",          "OutputFrame 2", "Event 2 2", "Event 3 1",     "OutputFrame 3",   "OutputFrame(null)"};
    std::vector<std::string> calls = m_owner.Calls();
    // The end marker's PresentFrame(null) comes from the playout thread, whenever it sends it.
    std::erase(calls, std::string("PresentFrame(null)"));
    std::vector<std::string> device(expected.begin() + 1, expected.end());
    EXPECT_EQ(calls, device);
    EXPECT_EQ(m_owner.firstPixelRow, (std::vector<uint32_t>{0, 1, 2, 3}));
    pipeline.SetStop(true);
    EXPECT_EQ(pipeline.WaitUntilIdle(1000), S_OK);
    // A second play on the same rings.
    ASSERT_EQ(pipeline.SetupRings(CFrameBufferExternalPipeline::kAnimatePath, 4, 4, 0), S_OK);
    m_owner.calls.clear();
    Play(pipeline, 2);
    EXPECT_EQ(m_owner.Calls().size(), 7u);
}

TEST_F(ExternalPipelineTest, AnEndMarkerFirstStillBeginsThePlayout)
{
    ASSERT_TRUE(MakeShared(2));
    CFrameBufferExternalPipeline pipeline(m_owner);
    pipeline.SetSharedMemory(&m_shared);
    ASSERT_EQ(pipeline.SetupRings(CFrameBufferExternalPipeline::kAnimatePath, 2, 2, 0), S_OK);
    Play(pipeline, 0);
    EXPECT_EQ(m_owner.Calls(),
              (std::vector<std::string>{"PresentFrame(null)", "BeginPlayout", "OutputFrame(null)"}));
}

TEST_F(ExternalPipelineTest, BottomUpFramesReachTheDeviceWithTheirRowsReversed)
{
    m_owner.width = 1920;
    m_owner.height = 1080;
    m_owner.bottomUp = true;
    ASSERT_TRUE(MakeShared(2));
    CFrameBufferExternalPipeline pipeline(m_owner);
    pipeline.SetSharedMemory(&m_shared);
    ASSERT_EQ(pipeline.SetupRings(CFrameBufferExternalPipeline::kAnimatePath, 2, 2, 0), S_OK);
    pipeline.SignalStart();
    CPixelBufferExternal* buffer = pipeline.GetRenderBuffer(CFrameBufferExternalPipeline::kNoLimit);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->SetFormat(1920, 1080, 0x80E1), S_OK);
    auto* rows = reinterpret_cast<uint32_t*>(buffer->GetPixels());
    for (uint32_t row = 0; row < 1080; ++row)
        rows[row * 1920] = row;
    buffer->SetFrameTag(0);
    ASSERT_EQ(pipeline.QueueRenderBuffer(buffer), S_OK);
    ASSERT_TRUE(WaitForCall("OutputFrame 0"));
    const auto* shared = reinterpret_cast<const uint32_t*>(m_shared.GetFrame(0));
    bool reversed = true;
    for (uint32_t row = 0; row < 1080; ++row)
        reversed = reversed && shared[row * 1920] == 1079 - row;
    EXPECT_TRUE(reversed);
    EXPECT_EQ(pipeline.SendEndMarker(), S_OK);
    EXPECT_TRUE(WaitForCall("OutputFrame(null)"));
}

TEST_F(ExternalPipelineTest, WaitsWithoutLimitEndOnStopAndIdleWithoutTimeIsAnAbort)
{
    ASSERT_TRUE(MakeShared(2));
    CFrameBufferExternalPipeline pipeline(m_owner);
    EXPECT_EQ(pipeline.WaitUntilIdle(0), E_ABORT) << "even when nothing is busy";
    pipeline.SetSharedMemory(&m_shared);
    ASSERT_EQ(pipeline.SetupRings(CFrameBufferExternalPipeline::kAnimatePath, 2, 2, 0), S_OK);
    // Both render buffers held: the next one waits, until a stop ends the wait.
    ASSERT_NE(pipeline.GetRenderBuffer(0), nullptr);
    ASSERT_NE(pipeline.GetRenderBuffer(0), nullptr);
    EXPECT_EQ(pipeline.GetRenderBuffer(40), nullptr) << "a limited wait runs out";
    std::thread stopper([&pipeline] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pipeline.SetStop(true);
    });
    EXPECT_EQ(pipeline.GetRenderBuffer(CFrameBufferExternalPipeline::kNoLimit), nullptr);
    stopper.join();
    EXPECT_EQ(pipeline.WaitUntilIdle(2000), S_OK);
    EXPECT_EQ(pipeline.StopThreads(2000), S_OK);
    EXPECT_FALSE(pipeline.HasThreads());
}

TEST_F(ExternalPipelineTest, TextureOutputMakesNoThreadsAndStillsHaveTheirOwnBuffers)
{
    m_owner.texture = true;
    CFrameBufferExternalPipeline pipeline(m_owner);
    EXPECT_FALSE(pipeline.HasThreads());
    m_owner.standard = 0x502;
    CPixelBufferExternal* still = pipeline.GetStillBuffer();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->GetSize(), 64u * 36u * 4u);
    EXPECT_EQ(pipeline.GetFlipBuffer(), nullptr) << "rows are not reversed";
    EXPECT_EQ(pipeline.ShowBuffer(still), S_OK);
    EXPECT_EQ(pipeline.ShowBuffer(nullptr), E_POINTER);
    std::vector<uint8_t> pixels(still->GetSize(), 0xAB);
    EXPECT_EQ(pipeline.CopyToLastFrame(pixels.data(), pixels.size()), S_OK);
    EXPECT_EQ(pipeline.GetLastFrameBuffer()->GetPixels()[100], 0xAB);
    EXPECT_EQ(pipeline.CopyToLastFrame(nullptr, 4), E_POINTER);
}

} // namespace
} // namespace orvia
