// A plug-in object in the running program: the tree's test object library
// beside the program ("Test Box") loads at start-up; a box made on the
// canvas by its object name and saved in a message is read over telnet
// into FB1 with its library and surfaces, taken to air and drawn there by
// its library.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/objects3d/PluginExInfoItem.h"
#include "plugins/objects3d/PluginExObjManager.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/TempDir.h"
#include "views/ports/PluginObjects.h"
#include "LoopbackTelnet.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace plugin_ex_object_on_air_test {

namespace telnet = orvia::test::telnet;
using orvia::plugins::CPluginExObject;

constexpr uint32_t kRed = 0x000000FF;

CPluginExObject* FirstPluginObject(CSceneGraph* scene)
{
    for (CNode* node = scene ? scene->GetNextNode(nullptr) : nullptr; node; node = scene->GetNextNode(node)) {
        if (auto* object = dynamic_cast<CPluginExObject*>(node->GetPrimitive()))
            return object;
    }
    return nullptr;
}

TEST(PluginExObjectOnAir, ABoxReadOverTelnetIsDrawnOnAirByItsLibrary)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const orvia::test::TempDir dir;
    const std::string messages = dir.file("messages");
    std::filesystem::create_directories(messages);
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = CRegistryStore::Instance();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    static int argc = 2;
    static char name[] = "orvia";
    static char headless[] = "--headless";
    static char* argv[] = {name, headless, nullptr};
    COrviaApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    orvia::PromptService::Instance().SetHeadless(true);
    auto* libraries = orvia::Service<orvia::plugins::CPluginExObjManager>();
    ASSERT_NE(libraries, nullptr);
    const orvia::plugins::CPluginExInfoItem* box = libraries->FindByName(QStringLiteral("Test Box"));
    ASSERT_NE(box, nullptr) << "the test object library of the program's Plugins folder";

    // The operator's message: a box made by its object name, its front red.
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* canvas = document->GetCurrentScene();
    ASSERT_NE(canvas, nullptr);
    auto* objects = orvia::Service<orvia::views::IPluginObjects>();
    ASSERT_NE(objects, nullptr);
    CNode* node = objects->MakePluginObject(*canvas, QStringLiteral("Test Box"));
    ASSERT_NE(node, nullptr);
    ASSERT_GE(canvas->AddLink(node, nullptr, -1, true), 0);
    auto* made = dynamic_cast<CPluginExObject*>(node->GetPrimitive());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(objects->GetPluginObjectName(*made), QStringLiteral("Test Box"));
    made->Materials().AddMaterial(0, "Front")->diffuse = kRed;
    made->Materials().AddMaterial(1, "Sides");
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
    orvia::CPlayItem* item = fb1->GetOutputSceneManager()->GetActiveItem();
    CPluginExObject* read = FirstPluginObject(item ? item->GetScene() : nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTypeId(), orvia::ptype::PluginObject);
    EXPECT_EQ(read->GetLibrary(), box);
    ASSERT_EQ(read->GetSurfaceCount(), 2);
    EXPECT_EQ(read->GetSurfaceByName("Front")->diffuse, kRed);

    // Taken to air, the output draws it through its library.
    EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, "Y\\\xD5\xF9\\\\\r"); }));
    EXPECT_EQ(reply, "*\r\n");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    EXPECT_TRUE(telnet::WhileServing([&] {
        while (read->GetRebuildCount() == 0 && std::chrono::steady_clock::now() < until)
            QThread::msleep(20);
    }));
    EXPECT_GE(read->GetRebuildCount(), 1) << "the box was not drawn on air";
    EXPECT_EQ(read->GetSurfaceCount(), 2) << "the library's surfaces are the message's";

    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::plugins::CPluginExObjManager>(), nullptr);
}

} // namespace plugin_ex_object_on_air_test
