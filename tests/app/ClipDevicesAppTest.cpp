// The clip devices in the running program: the device search of start-up
// installs the clip-device service and the audio stop; a clip of the audio
// device cues and plays a wave file on the ALSA device the setting names
// ("null" here) through the clip's own calls, the main frame's stop ends
// it, and shutdown withdraws both services.

#include "app/OrviaApp.h"

#include "mainframe/ports/AudioHardware.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/ClipDevices.h"
#include "scene/primitive/ClipData.h"

#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A mono 8-bit RIFF/WAVE file of one second at 8000 samples a second.
std::string OneSecondWave()
{
    auto word = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto half = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint32_t frames = 8000;
    const std::string fmt = half(1) + half(1) + word(8000) + word(8000) + half(1) + half(8);
    const std::string body = "WAVEfmt " + word(16) + fmt + "data" + word(frames) + std::string(frames, char(0x80));
    return "RIFF" + word(static_cast<uint32_t>(body.size())) + body;
}

TEST(OrviaAppClipDevices, AnAudioClipPlaysThroughTheServiceStartUpInstalls)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    orvia::test::TempDir dir;
    const std::string wave = dir.file("tone.wav");
    orvia::test::writeFile(wave, OneSecondWave());
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Audio Hardware Device"),
                                                  QStringLiteral("null"));
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(orvia::Service<orvia::IClipDevices>(), nullptr);
        ASSERT_NE(orvia::Service<orvia::IAudioHardware>(), nullptr);

        CClipData clip;
        clip.SetDeviceName(CClipData::kAudioDevice);
        clip.SetClip(0, "", 0, -1, 0);
        clip.SetClipName(wave);
        clip.SetFlags(CClipData::kAudio, true);
        EXPECT_TRUE(clip.IsPortOnline()) << "the null output opens";
        EXPECT_TRUE(clip.IsClipPresent());
        EXPECT_TRUE(clip.Cue());
        EXPECT_TRUE(clip.Play(0));
        // The main frame's stop ends the sound.
        orvia::Service<orvia::IAudioHardware>()->Stop();
        EXPECT_TRUE(clip.GetLastError().isEmpty());

        clip.SetClipName(dir.file("missing.wav"));
        EXPECT_FALSE(clip.Cue());
        EXPECT_FALSE(clip.GetLastError().isEmpty());
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    EXPECT_EQ(orvia::Service<orvia::IClipDevices>(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::IAudioHardware>(), nullptr);
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Audio Hardware Device"),
                                                  QString());
}

} // namespace
