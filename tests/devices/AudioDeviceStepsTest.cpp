// The audio device's other clip control steps: the sound of an ".avi"
// movie through the movie decoder, rewind, jog and the steps, the file
// dialog of Browse, and Configure's sound control panel started without a
// shell from its setting.

#include "devices/ClipDevicePlays.h"
#include "devices/DeviceRegistry.h"
#include "devices/audio/AudioErrors.h"
#include "devices/audio/AudioPlaybackDevice.h"
#include "devices/audio/SoundControlPanel.h"
#include "devices/ports/ClipFileChooser.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/ClipDevices.h"
#include "scene/primitive/ClipData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

namespace orvia::test {
namespace {

using devices::CAudioHardware;

struct SinkFormat
{
    std::mutex lock;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int64_t frames = 0;
};

class RecordingSink : public IPcmSink
{
public:
    explicit RecordingSink(SinkFormat& format) : m_format(format) {}
    bool Open(int32_t channels, int32_t sampleRate, int32_t) override
    {
        std::lock_guard guard(m_format.lock);
        m_format.channels = channels;
        m_format.sampleRate = sampleRate;
        return true;
    }
    bool Write(const uint8_t*, int64_t count) override
    {
        std::lock_guard guard(m_format.lock);
        m_format.frames += count;
        return true;
    }
    void Close() override {}

private:
    SinkFormat& m_format;
};

// A movie made by FFmpeg's own ffmpeg; false when it cannot make one.
bool MakeMovie(const std::string& path, bool withSound)
{
    const std::string sound = withSound ? " -f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.5" : "";
    const std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=0.5" +
                                sound + " -c:v mjpeg" + (withSound ? " -c:a pcm_s16le" : "") + " '" + path + "'";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(path);
}

class AudioDeviceSteps : public ::testing::Test
{
protected:
    TempDir dir;
    SinkFormat format;
    CAudioHardware device{[this] { return std::make_unique<RecordingSink>(format); }};
};

TEST_F(AudioDeviceSteps, AnAviMoviesSoundPlaysThroughTheMovieDecoder)
{
    const std::string movie = dir.file("Sound.AVI");
    ASSERT_TRUE(MakeMovie(movie, true)) << "ffmpeg makes the test movie";
    ASSERT_TRUE(device.Load(0, movie, 2, 0, 0, 0, 0, 0)) << device.GetErrorText().toStdString();
    ASSERT_TRUE(device.Play(0, -1, -1, 0, false));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device.IsPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::lock_guard guard(format.lock);
    EXPECT_EQ(format.sampleRate, 48000) << "resampled by the decoder";
    EXPECT_EQ(format.channels, 1);
    EXPECT_NEAR(static_cast<double>(format.frames), 24000.0, 1200.0) << "half a second of sound";
}

TEST_F(AudioDeviceSteps, AnAviClipOfTheAudioDeviceCuesAndPlaysThroughItsOwnCalls)
{
    const std::string movie = dir.file("clip.avi");
    ASSERT_TRUE(MakeMovie(movie, true));
    devices::CDeviceRegistry registry;
    registry.SetDevice(devices::DeviceKind::Audio, &device);
    devices::CClipDevicePlays service(registry);
    ScopedService<IClipDevices> installed(&service);
    CClipData clip;
    clip.SetDeviceName(CClipData::kAudioDevice);
    clip.SetClip(0, "", 0, -1, 0);
    clip.SetClipName(movie);
    clip.SetFlags(CClipData::kAudio, true);
    EXPECT_TRUE(clip.IsClipPresent());
    ASSERT_TRUE(clip.Cue()) << clip.GetLastError().toStdString();
    ASSERT_TRUE(clip.Play(0));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device.IsPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::lock_guard guard(format.lock);
    EXPECT_GT(format.frames, 0);
}

TEST_F(AudioDeviceSteps, AnAviWithoutSoundIsAnUnsupportedFile)
{
    const std::string movie = dir.file("silent.avi");
    ASSERT_TRUE(MakeMovie(movie, false));
    EXPECT_FALSE(device.Load(0, movie, 2, 0, 0, 0, 0, 0));
    EXPECT_EQ(device.GetLastError(), devices::kAudioUnsupportedFile);
}

TEST_F(AudioDeviceSteps, RewindCuesToTheStartJogAndTheStepsDoNothing)
{
    EXPECT_FALSE(device.Rewind(0)) << "no file: not ready";
    EXPECT_EQ(device.GetLastError(), devices::kAudioDeviceNotReady);
    const std::string movie = dir.file("cue.avi");
    ASSERT_TRUE(MakeMovie(movie, true));
    ASSERT_TRUE(device.Load(0, movie, 2, 0, 0, 0, 0, 0));
    for (bool answer : {device.Jog(0, 20), device.FastFwd(0), device.StepForward(0), device.StepBack(0)})
        EXPECT_TRUE(answer);
    EXPECT_FALSE(device.IsPlaying());
    EXPECT_TRUE(device.Rewind(0));
    EXPECT_FALSE(device.Record(0, 0, 10, 0));
}

class AnsweringFileDialog : public devices::IClipFileChooser
{
public:
    QString ChooseExistingFile(const devices::ClipFileChoice& request) override
    {
        asked = request;
        return answer;
    }
    devices::ClipFileChoice asked;
    QString answer;
};

TEST_F(AudioDeviceSteps, BrowseOpensInTheClipsFolderAndCancelEmptiesThePath)
{
    AnsweringFileDialog dialog;
    ScopedService<devices::IClipFileChooser> installed(&dialog);
    dialog.answer = QStringLiteral("/sounds/b.wav");
    QString path = QStringLiteral("/sounds/jingles/a.wav");
    EXPECT_TRUE(device.Browse(path));
    EXPECT_EQ(path, QStringLiteral("/sounds/b.wav"));
    EXPECT_EQ(dialog.asked.title, QStringLiteral("Select Audio File"));
    EXPECT_EQ(dialog.asked.filters, QStringLiteral("Waveform Files (*.wav)"));
    EXPECT_EQ(dialog.asked.defaultExtension, QStringLiteral("wav"));
    EXPECT_EQ(dialog.asked.start, QStringLiteral("/sounds/jingles"));

    dialog.answer.clear();
    EXPECT_FALSE(device.Browse(path));
    EXPECT_TRUE(path.isEmpty()) << "cancel empties the clip path";
}

class SoundControlPanelTest : public ::testing::Test
{
protected:
    ~SoundControlPanelTest() override
    {
        orvia::ServiceOrDefault<CRegistryStore>().DeleteProfileEntry(QStringLiteral("Settings"),
                                                      QString::fromLatin1(devices::kSoundControlPanelValue));
    }
    void Set(const QString& command)
    {
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Settings"),
                                                      QString::fromLatin1(devices::kSoundControlPanelValue), command);
    }
    TempDir dir;
    CAudioHardware device{[] { return std::unique_ptr<IPcmSink>(); }};
    int32_t port = 0;
};

TEST_F(SoundControlPanelTest, TheSettingsProgramRunsWithItsArgumentsAndNoShell)
{
    const QString folder = QString::fromStdString(dir.path());
    Set(QStringLiteral("touch \"%1/two words\" \"%1/a;b $(echo c) *\"").arg(folder));
    EXPECT_TRUE(device.Configure(port)) << "started and waited for";
    EXPECT_TRUE(std::filesystem::exists(dir.file("two words"))) << "quotes group an argument";
    EXPECT_TRUE(std::filesystem::exists(dir.file("a;b $(echo c) *")))
        << "no shell splits, substitutes or globs the argument";
}

TEST_F(SoundControlPanelTest, AMissingProgramAnEmptySettingOrAKilledPanelAnswerFalse)
{
    const struct
    {
        const char* command;
        bool answer;
    } cases[] = {
        {"orvia-no-such-sound-panel", false},
        {"  ", false},
        {"sh -c \"kill -9 $$\"", false},
        {"sh -c \"exit 3\"", true}, // it ended on its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Set(QString::fromLatin1(c.command));
        EXPECT_EQ(device.Configure(port), c.answer);
    }
    EXPECT_EQ(devices::SoundControlPanelCommand(), QStringLiteral("sh -c \"exit 3\""));
    orvia::ServiceOrDefault<CRegistryStore>().DeleteProfileEntry(QStringLiteral("Settings"),
                                                  QString::fromLatin1(devices::kSoundControlPanelValue));
    EXPECT_EQ(devices::SoundControlPanelCommand(), QString::fromLatin1(devices::kDefaultSoundControlPanel));
}

} // namespace
} // namespace orvia::test
