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
#include "output/virtual/SharedFrameReader.h"
#include "output/virtual/StillWriter.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/objects3d/PluginExInfoItem.h"
#include "plugins/objects3d/PluginExObjManager.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "views/ports/PluginObjects.h"
#include "LoopbackTelnet.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <string>

namespace plugin_ex_object_on_air_test {

namespace telnet = orvia::test::telnet;
using orvia::plugins::CPluginExObject;

constexpr uint32_t kRed = 0x000000FF;

// Pixels whose red stands 60 above green and blue.
int PluginAirRedPixels(const orvia::Image& image);
constexpr int kRedPixelsOfTheBox = 100;

// The frames FB1 publishes after the ones already read, each as a still,
// until one shows the box's red (at most 20 s): that one, else the last one
// read, else none. Frames are taken in the order they were published: a
// new play numbers its frames from its own start, so numbers say nothing
// about what came before.
std::optional<orvia::Image> PluginAirFrameShowingRed(orvia::CSharedFrameReader& reader, const std::string& prefix)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<uint8_t> pixels;
    std::optional<orvia::Image> last;
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        int32_t number = -1;
        const orvia::CSharedFrameReader::Result result =
            reader.IsOpen() || reader.Open(1) ? reader.ReadNext(&pixels, &number)
                                              : orvia::CSharedFrameReader::Result::Nothing;
        if (result == orvia::CSharedFrameReader::Result::Broken) {
            reader.Close();
        } else if (result == orvia::CSharedFrameReader::Result::Frame) {
            orvia::CStillWriter still(prefix);
            const orvia::OutputFrame frame{pixels.data(), reader.GetWidth(), reader.GetHeight(), reader.GetStride(),
                                           reader.GetPixelFormat(), number};
            if (!still.WriteFrame(frame))
                return std::nullopt;
            last = orvia::ReadPng(still.PathOf(number));
            if (last && PluginAirRedPixels(*last) > kRedPixelsOfTheBox)
                return last;
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return last;
}

// Pixels whose red stands 60 above green and blue.
int PluginAirRedPixels(const orvia::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.PixelRGBA(x, y);
            const int red = static_cast<int>((p >> 24) & 0xFFu);
            count += red > static_cast<int>((p >> 16) & 0xFFu) + 60 && red > static_cast<int>((p >> 8) & 0xFFu) + 60;
        }
    }
    return count;
}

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
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    auto* libraries = orvia::Service<orvia::plugins::CPluginExObjManager>();
    ASSERT_NE(libraries, nullptr);
    const orvia::plugins::CPluginExInfoItem* box = libraries->FindByName(QStringLiteral("Test Box"));
    ASSERT_NE(box, nullptr) << "the test object library of the program's Plugins folder";

    // The operator's message: a box made by its object name, its surfaces red.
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
    made->Materials().AddMaterial(1, "Sides")->diffuse = kRed;
    // A tenth of its 2 x 2 x 1 units: a good part of the picture.
    node->SetKeyFrame(orvia::attr::XScale, node->GetStartFrame(), 0.1, -1, 0, nullptr, true);
    node->SetKeyFrame(orvia::attr::YScale, node->GetStartFrame(), 0.1, -1, 0, nullptr, true);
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

    // Taken to air, the output draws it through its library: its red
    // surfaces show.
    orvia::CSharedFrameReader reader;
    std::vector<uint8_t> before;
    int32_t last = -1;
    if (reader.Open(1))
        while (reader.ReadNext(&before, &last) == orvia::CSharedFrameReader::Result::Frame) {
        }
    EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, "Y\\\xD5\xF9\\\\\r"); }));
    EXPECT_EQ(reply, "*\r\n");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    EXPECT_TRUE(telnet::WhileServing([&] {
        while (read->GetRebuildCount() == 0 && std::chrono::steady_clock::now() < until)
            QThread::msleep(20);
    }));
    EXPECT_GE(read->GetRebuildCount(), 1) << "the box was not drawn on air";
    EXPECT_EQ(read->GetSurfaceCount(), 2) << "the library's surfaces are the message's";
    const std::optional<orvia::Image> picture = PluginAirFrameShowingRed(reader, dir.file("fb1_"));
    ASSERT_TRUE(picture.has_value()) << "no frame on air";
    EXPECT_GT(PluginAirRedPixels(*picture), kRedPixelsOfTheBox) << "the box's red surfaces are not on air";

    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::plugins::CPluginExObjManager>(), nullptr);
}

} // namespace plugin_ex_object_on_air_test
