// A plug-in's own object kind in the running program: the tree's test
// plug-in beside the program registers "AcmeTicker" at start-up; a message
// holding a ticker, read over telnet into FB1, gets the plug-in's external
// object for it, and the ticker's container the kind's defaults; a prompt
// reaches the plug-in as a status line.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PrimitivePlugins.h"
#include "scene/primitive/ProxyBasedPrimitive.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "LoopbackTelnet.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include <filesystem>
#include <string>

namespace plugin_object_kind_on_air_test {

namespace telnet = orvia::test::telnet;

CProxyBasedPrimitive* FirstTicker(CSceneGraph* scene)
{
    for (CNode* node = scene ? scene->GetNextNode(nullptr) : nullptr; node; node = scene->GetNextNode(node)) {
        if (auto* ticker = dynamic_cast<CProxyBasedPrimitive*>(node->GetPrimitive()))
            return ticker;
    }
    return nullptr;
}

// What the test plug-in beside the program has heard.
std::string PluginHeard()
{
    char resolved[PATH_MAX];
    const std::string library = orvia::test::buildDir() + "/tests/Plugins/plugin_acme.so";
    if (!::realpath(library.c_str(), resolved))
        return "";
    void* handle = ::dlopen(resolved, RTLD_NOW | RTLD_NOLOAD);
    auto heard = handle ? reinterpret_cast<const char* (*)()>(::dlsym(handle, "OrviaTestPluginHeard")) : nullptr;
    const std::string text = heard ? heard() : "";
    if (handle)
        ::dlclose(handle);
    return text;
}

TEST(PluginObjectKindOnAir, ATickerReadOverTelnetFindsItsPlugin)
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
    orvia::IPluginHost* host = orvia::Service<orvia::IPluginHost>();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->FindPluginByProgID(QStringLiteral("Acme.Ticker.1")), nullptr)
        << "the test plug-in of the program's Plugins folder";
    EXPECT_EQ(host->LookupObjectType(QStringLiteral("AcmeTicker")), 512);

    // The operator's message: one ticker on the canvas, saved as message 9.
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* canvas = document->GetCurrentScene();
    ASSERT_NE(canvas, nullptr);
    auto* made = new CProxyBasedPrimitive();
    auto* node = new CNode(made, canvas, true);
    node->SetName(QStringLiteral("Ticker"));
    ASSERT_GE(canvas->AddLink(node, nullptr, -1, true), 0);
    made->Attach(QStringLiteral("Acme.Ticker.1"), QStringLiteral("AcmeTicker"));
    ASSERT_TRUE(made->IsAttached());
    const std::filesystem::path file = std::filesystem::path(messages) / "00000009.orv";
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString(file.string())));

    int client = -1;
    ASSERT_TRUE(telnet::WhileServing([&] {
        client = telnet::ConnectTo(port);
        if (client >= 0)
            telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
    }));
    ASSERT_GE(client, 0) << "no telnet session on port " << port;
    std::string reply;
    EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, "Y\\9\xF8\\\\\r"); }));
    EXPECT_EQ(reply, "*\r\n");
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(fb1, nullptr);
    orvia::CPlayItem* onAir = fb1->GetOutputSceneManager()->GetActiveItem();
    CSceneGraph* readBack = onAir ? onAir->GetScene() : nullptr;
    ASSERT_NE(readBack, nullptr);
    CProxyBasedPrimitive* ticker = FirstTicker(readBack);
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(ticker->GetKindName(), QStringLiteral("AcmeTicker"));
    EXPECT_TRUE(ticker->IsAttached()) << "the plug-in's external object takes the ticker's calls";
    orvia::Variant colour;
    EXPECT_TRUE(ticker->GetPropertyValue(QStringLiteral("Acme::Look"), QStringLiteral("Colour"), &colour, -1));
    EXPECT_EQ(colour.String(), QStringLiteral("red"));

    // Plug-ins see every prompt as a status line: the warning's text, its
    // kind the warning's.
    orvia::PromptRequest warning;
    warning.text = QStringLiteral("Ticker feed lost");
    warning.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(warning);
    EXPECT_NE(PluginHeard().find("Status Ticker feed lost\n"), std::string::npos) << PluginHeard();

    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::IPluginHost>(), nullptr);
}

} // namespace plugin_object_kind_on_air_test
