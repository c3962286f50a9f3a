// A message the editor saves and an automation system reads back over
// telnet (the program of this process, headless): the scene-wide settings
// the operator gave it (its description, persistence, the "Out" transition
// added beside its own) come back as saved, on the first save of the
// message as on any later one.

#include "LoopbackTelnet.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace saved_message_settings_test {

namespace telnet = orvia::test::telnet;

// What the operator sets on the canvas message before it is saved.
struct SceneSettings
{
    QString description;
    bool persistent = false;
    bool out = false;
    bool operator==(const SceneSettings&) const = default;
};

SceneSettings SettingsOf(const CSceneGraph& scene)
{
    return {scene.GetMessageDescription(), scene.IsPersistent(), scene.HasTransform(QStringLiteral("Out"))};
}

std::string Shown(const SceneSettings& settings)
{
    return "\"" + settings.description.toStdString() + "\"" + (settings.persistent ? ", persistent" : "") +
           (settings.out ? ", with Out" : ", without Out");
}

TEST(SavedMessageSettings, TheDescriptionPersistenceAndAddedTransitionComeBackOverTelnet)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const orvia::test::TempDir dir;
    const std::string messages = dir.file("messages");
    std::filesystem::create_directories(messages);
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(fb1, nullptr);

    int client = -1;
    ASSERT_TRUE(telnet::WhileServing([&] {
        client = telnet::ConnectTo(port);
        if (client >= 0)
            telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
    }));
    ASSERT_GE(client, 0) << "no telnet session on port " << port;
    const auto read = [&](int32_t number) {
        std::string reply;
        EXPECT_TRUE(telnet::WhileServing(
            [&] { reply = telnet::Exchange(client, "Y\\" + std::to_string(number) + "\xF8\\\\\r"); }));
        return reply;
    };

    // The first save of a new message, the message saved over again with
    // other settings, and one saved under another number (each read back
    // stands on the canvas for the next).
    const struct
    {
        int32_t number;
        SceneSettings saved;
    } cases[] = {
        {6, {QStringLiteral("Sport"), true, true}},
        {6, {QStringLiteral("Sport late"), false, true}},
        {7, {QStringLiteral("Weather"), true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.saved));
        CSceneGraph* scene = fb1->GetScene();
        ASSERT_NE(scene, nullptr);
        scene->SetMessageDescription(c.saved.description);
        scene->SetPersistent(c.saved.persistent);
        if (c.saved.out) {
            ASSERT_TRUE(scene->GetTransformEvent(QStringLiteral("Out"), true, false));
        }
        ASSERT_EQ(SettingsOf(*scene), c.saved);
        const std::filesystem::path file =
            std::filesystem::path(messages) / (std::string(8 - std::to_string(c.number).size(), '0') +
                                               std::to_string(c.number) + ".orv");
        ASSERT_TRUE(document->SaveMessage(QString::fromStdString(file.string())));
        EXPECT_EQ(read(c.number), "*\r\n");
        orvia::CPlayItem* onAir = fb1->GetOutputSceneManager()->GetActiveItem();
        CSceneGraph* readBack = onAir ? onAir->GetScene() : nullptr;
        ASSERT_NE(readBack, nullptr);
        EXPECT_EQ(Shown(SettingsOf(*readBack)), Shown(c.saved));
    }

    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace saved_message_settings_test
