// A plug-in's clip device in the running program, headless: the test
// plug-in "Acme Ticker" (loaded from the program's "Plugins" folder) serves
// a deck through "ClipControl"; a clip naming the plug-in cues and plays
// through the clip devices' service, and the deck hears its "Load" and
// "Play"; shutdown lets the deck go with the plug-in.

#include "app/OrviaApp.h"

#include "devices/ports/PluginClipDevices.h"
#include "platform/services/ServiceSlot.h"
#include "scene/primitive/ClipData.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

std::string AcmeHeard()
{
    char resolved[PATH_MAX];
    if (!::realpath((orvia::test::buildDir() + "/tests/Plugins/plugin_acme.so").c_str(), resolved))
        return {};
    void* handle = ::dlopen(resolved, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return {};
    auto heard = reinterpret_cast<const char* (*)()>(::dlsym(handle, "OrviaTestPluginHeard"));
    ::dlclose(handle);
    return heard ? heard() : "";
}

size_t CountOf(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

TEST(OrviaAppPluginClipDevice, AClipNamingThePluginLoadsAndPlaysOnItsDeck)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    orvia::test::ProgramArguments commandLine{"--headless"};
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        const orvia::devices::IPluginClipDevices* plugins = orvia::Service<orvia::devices::IPluginClipDevices>();
        ASSERT_NE(plugins, nullptr);
        ASSERT_NE(plugins->FindClipDevice("Acme Ticker"), nullptr);

        CClipData clip;
        clip.SetDeviceName("Acme Ticker");
        clip.SetClip(2, "", 10, 90, 80);
        clip.SetClipName("headline.avi");
        clip.SetFlags(CClipData::kVideo, true);
        const std::string before = AcmeHeard();
        EXPECT_TRUE(clip.Cue());
        EXPECT_TRUE(clip.CueAt(5)); // loads again and goes to 15
        EXPECT_TRUE(clip.Play(0));
        const std::string heard = AcmeHeard().substr(before.size());
        EXPECT_EQ(CountOf(heard, "deck Load on 2 headline.avi"), 3u) << heard; // each cue's load and the play's
        EXPECT_EQ(CountOf(heard, "deck Play on 2 -1 -1 0 0"), 1u) << heard;
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    EXPECT_EQ(orvia::Service<orvia::devices::IPluginClipDevices>(), nullptr);
}

} // namespace
