// The audio device: files opened once, the alias of each open, plays
// without a file, the end notice against a stop, shutdown from the worker,
// and each caller's own answer when several wait on the worker at once.

#include "devices/audio/AudioErrors.h"
#include "devices/audio/AudioPlaybackDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace orvia::test {
namespace {

using devices::CAudioHardware;
using devices::CAudioHWThread;
using devices::AudioRequest;

// A mono 8-bit RIFF/WAVE file of `frames` samples at 8000 a second.
std::string WaveBytes(uint32_t frames)
{
    auto word = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto half = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string fmt = half(1) + half(1) + word(8000) + word(8000) + half(1) + half(8);
    std::string data(frames, char(0x80));
    std::string body = "WAVE" + std::string("fmt ") + word(16) + fmt + "data" + word(frames) + data;
    return "RIFF" + word(static_cast<uint32_t>(body.size())) + body;
}

// An output that takes every frame at once, or, while `hold` is set,
// blocks each write until the hold is lifted.
struct SinkGate
{
    std::mutex lock;
    std::condition_variable changed;
    bool hold = false;
    int opens = 0;

    void Release()
    {
        std::lock_guard<std::mutex> guard(lock);
        hold = false;
        changed.notify_all();
    }
};

class GatedSink : public IPcmSink
{
public:
    explicit GatedSink(SinkGate& gate) : m_gate(gate) {}
    bool Open(int32_t, int32_t, int32_t) override
    {
        std::lock_guard<std::mutex> guard(m_gate.lock);
        ++m_gate.opens;
        return true;
    }
    bool Write(const uint8_t*, int64_t) override
    {
        std::unique_lock<std::mutex> guard(m_gate.lock);
        // A stop lifts the hold through the test; a write returns at most
        // after a short wait so that an abandoned play ends.
        m_gate.changed.wait_for(guard, std::chrono::milliseconds(20), [this] { return !m_gate.hold; });
        return true;
    }
    void Close() override {}

private:
    SinkGate& m_gate;
};

bool WaitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class AudioDeviceTest : public ::testing::Test
{
protected:
    AudioDeviceTest()
    {
        writeFile(first, WaveBytes(4000));
        writeFile(second, WaveBytes(4000));
    }

    TempDir dir;
    std::string first = dir.file("first.wav");
    std::string second = dir.file("second.wav");
    SinkGate gate;
    CAudioHardware device{[this] { return std::make_unique<GatedSink>(gate); }};
};

TEST_F(AudioDeviceTest, OneFileLoadedTwiceOpensOnceAndEachNewFileTakesTheNextAlias)
{
    ASSERT_TRUE(device.Load(0, first, 2, 0, 0, 0, 0, 0));
    EXPECT_EQ(device.OpenAlias(), "Audio Hardware0");
    ASSERT_TRUE(device.Load(0, first, 2, 0, 0, 0, 0, 0));
    EXPECT_EQ(device.OpenAlias(), "Audio Hardware0");
    ASSERT_TRUE(device.Load(0, second, 2, 0, 0, 0, 0, 0));
    EXPECT_EQ(device.OpenAlias(), "Audio Hardware1");
}

TEST_F(AudioDeviceTest, PlayWithoutAFileFailsWithTheNotReadyText)
{
    EXPECT_FALSE(device.Play(0, -1, -1, 0, false));
    EXPECT_EQ(device.GetLastError(), devices::kAudioDeviceNotReady);
    EXPECT_EQ(device.GetErrorText(), devices::AudioErrorText(devices::kAudioDeviceNotReady));
    EXPECT_FALSE(device.GetErrorText().isEmpty());
    EXPECT_FALSE(device.GoTo(0, 0));
}

TEST_F(AudioDeviceTest, AMissingFileFailsAndLeavesNoFileOpen)
{
    ASSERT_TRUE(device.Load(0, first, 2, 0, 0, 0, 0, 0));
    EXPECT_FALSE(device.Load(0, dir.file("none.wav"), 2, 0, 0, 0, 0, 0));
    EXPECT_EQ(device.GetLastError(), devices::kAudioFileNotFound);
    EXPECT_FALSE(device.Play(0, -1, -1, 0, false));
    EXPECT_EQ(device.ClipExists(dir.file("none.wav")), 0);
    EXPECT_EQ(device.ClipExists(first), 1);
}

TEST_F(AudioDeviceTest, AClipPlayedToItsEndStopsPlayingOnce)
{
    ASSERT_TRUE(device.Load(0, first, 2, 0, 0, 0, 0, 0));
    ASSERT_TRUE(device.Play(0, -1, -1, 0, false));
    EXPECT_TRUE(WaitUntil([this] { return !device.IsPlaying(); }));
    // Played to the end: the next play starts after a cue to the start.
    EXPECT_TRUE(device.GoTo(0, 0));
}

TEST_F(AudioDeviceTest, AStopSendsNoSecondStateChange)
{
    ASSERT_TRUE(device.Load(0, first, 2, 0, 0, 0, 0, 0));
    {
        std::lock_guard<std::mutex> guard(gate.lock);
        gate.hold = true;
    }
    ASSERT_TRUE(device.Play(0, -1, -1, 0, false));
    EXPECT_TRUE(device.IsPlaying());
    ASSERT_TRUE(device.Stop(0));
    EXPECT_FALSE(device.IsPlaying());
    // The stopped play's end notice must not end the play that follows.
    ASSERT_TRUE(device.Play(0, -1, -1, 0, false));
    EXPECT_TRUE(device.IsPlaying());
    gate.Release();
    EXPECT_TRUE(WaitUntil([this] { return !device.IsPlaying(); }));
}

TEST(AudioDeviceShutdown, FromTheWorkerItselfAnswersFalse)
{
    std::optional<bool> answer;
    CAudioHardware* self = nullptr;
    CAudioHardware device{[&]() -> std::unique_ptr<IPcmSink> {
        answer = self->Shutdown(1000);
        return nullptr;
    }};
    self = &device;
    // The device test opens the output on the worker.
    EXPECT_FALSE(device.Connected(0));
    EXPECT_EQ(answer, std::optional<bool>(false));
    EXPECT_EQ(device.GetLastError(), devices::kAudioCannotOpenOutput);
    EXPECT_TRUE(device.Shutdown(1000));
}

TEST(AudioWorker, EachCallerGetsItsOwnAnswer)
{
    TempDir dir;
    const std::string wave = dir.file("a.wav");
    writeFile(wave, WaveBytes(100));
    CAudioHWThread worker{nullptr};
    constexpr int kCallers = 8;
    constexpr int kRounds = 50;
    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int caller = 0; caller < kCallers; ++caller) {
        callers.emplace_back([&, caller] {
            for (int round = 0; round < kRounds; ++round) {
                const bool missing = (caller + round) % 2 == 0;
                const int32_t result = worker.Run(AudioRequest::Open, missing ? dir.file("none.wav") : wave);
                if (result != (missing ? devices::kAudioFileNotFound : devices::kAudioOk))
                    ++wrong;
            }
        });
    }
    for (auto& caller : callers)
        caller.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace orvia::test
