// Down timers' alarm sounds: RIFF/WAVE files read (and damaged ones
// refused), the sound played whole on the player's thread through a sink,
// one alarm after another, and the player reached as the program's alarm
// service, which down timers ask when they run out.

#include "output/audio/AlarmSoundPlayer.h"
#include "output/audio/WaveSound.h"

#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using orvia::WaveSound;

// A RIFF/WAVE file of `frames` 16-bit frames (or another format tag).
std::vector<uint8_t> Wave(int channels, int rate, int bits, int frames, int formatTag = 1)
{
    std::vector<uint8_t> b;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * bits / 8);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(4 + 8 + 16 + 8 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(static_cast<uint16_t>(formatTag));
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate * channels * bits / 8));
    put16(static_cast<uint16_t>(channels * bits / 8));
    put16(static_cast<uint16_t>(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(dataBytes);
    for (uint32_t i = 0; i < dataBytes; ++i)
        b.push_back(static_cast<uint8_t>(i));
    return b;
}

// Notes what it is given; shared by the sinks a test's player makes.
struct SinkLog
{
    std::mutex lock;
    std::vector<std::string> events;
    int64_t frames = 0;
    bool opens = true;
};

class RecordingSink : public orvia::IPcmSink
{
public:
    explicit RecordingSink(SinkLog& log) : m_log(log) {}
    bool Open(int32_t channels, int32_t rate, int32_t bits) override
    {
        std::lock_guard<std::mutex> lock(m_log.lock);
        m_log.events.push_back("open " + std::to_string(channels) + " " + std::to_string(rate) + " "
                               + std::to_string(bits));
        return m_log.opens;
    }
    bool Write(const uint8_t*, int64_t count) override
    {
        std::lock_guard<std::mutex> lock(m_log.lock);
        m_log.frames += count;
        return true;
    }
    void Close() override
    {
        std::lock_guard<std::mutex> lock(m_log.lock);
        m_log.events.push_back("close");
    }

private:
    SinkLog& m_log;
};

std::string WriteFile(orvia::test::TempDir& dir, const char* name, const std::vector<uint8_t>& bytes)
{
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(WaveSound, ReadsPcmAndRefusesTheRest)
{
    WaveSound sound;
    std::string error;
    ASSERT_TRUE(WaveSound::Parse(Wave(2, 44100, 16, 10), &sound, &error)) << error;
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.sampleRate, 44100);
    EXPECT_EQ(sound.FrameCount(), 10);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> longChunk = Wave(1, 8000, 8, 4);
    longChunk[40] = 0xFF;  // the data chunk's size runs past the end
    const std::vector<uint8_t> whole = Wave(1, 8000, 8, 4);
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + 30);
    const Case bad[] = {
        {"empty", {}},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"compressed", Wave(1, 8000, 16, 4, 2)},
        {"three channels", Wave(3, 8000, 16, 4)},
        {"24-bit", Wave(1, 8000, 24, 4)},
        {"rate too low", Wave(1, 100, 16, 4)},
        {"chunk past the end", longChunk},
        {"cut inside the header", cut},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(WaveSound::Parse(c.bytes, &sound, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(AlarmSoundPlayer, PlaysEachSoundWholeOnItsOwnThread)
{
    orvia::test::TempDir dir;
    SinkLog log;
    orvia::CAlarmSoundPlayer player([&log] { return std::make_unique<RecordingSink>(log); });
    const std::string horn = WriteFile(dir, "horn.wav", Wave(1, 22050, 16, 5000));
    EXPECT_TRUE(player.PlayAsync(QString::fromStdString(horn)));
    EXPECT_TRUE(player.PlayAsync(QString::fromStdString(horn)));
    player.WaitIdle();
    EXPECT_EQ(log.frames, 10000);
    // Each sound opens its own sink (on the caller's thread) and closes it
    // after playing (on the player's), so only the counts are fixed.
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "open 1 22050 16"), 2);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "close"), 2);

    EXPECT_FALSE(player.PlayAsync(QString::fromStdString(dir.file("missing.wav"))));
    EXPECT_FALSE(player.PlayAsync(QString::fromStdString(WriteFile(dir, "bad.wav", {1, 2, 3}))));
    log.opens = false;
    EXPECT_FALSE(player.PlayAsync(QString::fromStdString(horn))) << "no sound device";
}

TEST(AlarmSoundPlayer, ReachedAsTheProgramsAlarmService)
{
    orvia::test::TempDir dir;
    SinkLog log;
    orvia::CAlarmSoundPlayer player([&log] { return std::make_unique<RecordingSink>(log); });
    orvia::ScopedService<orvia::IAlarmSound> installed(&player);
    // As a down timer that runs out finds it.
    orvia::IAlarmSound* service = orvia::Service<orvia::IAlarmSound>();
    ASSERT_EQ(service, &player);
    EXPECT_TRUE(service->PlayAsync(QString::fromStdString(WriteFile(dir, "buzzer.wav", Wave(1, 8000, 8, 800)))));
    player.WaitIdle();
    EXPECT_EQ(log.frames, 800);
}

} // namespace
