// The README's template data example, as an automation system sends it over
// telnet to the program of this process (headless): the template data
// message 1234 for sample message 1 stores one value a field, and reading
// 1234 puts message 1 on air with each value in its own field: the plate's
// picture kept, the weather heading in the name line and the forecast in
// the title line.

#include "LoopbackTelnet.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <list>
#include <string>

namespace {

namespace telnet = orvia::test::telnet;

// The command the README gives, byte for byte.
const char* const kReadmeTemplateData = "W\\1234\\1\\\\Weather\\Sunny and warm all week\\\\\r";

QString RowsOfWindow(CWindow2D& window)
{
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    QString text;
    for (uint16_t key : data.RowOrder())
        text += (text.isEmpty() ? QString() : QStringLiteral("|")) + data.GetRow(key)->get_wide_text(data.ElementList());
    return text;
}

CNode* SceneNodeNamed(CSceneGraph& scene, const std::string& name)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (node->GetName() == name)
            return node;
    }
    return nullptr;
}

TEST(TemplateDataFieldsOnAir, TheReadmeExamplePutsEachValueInItsOwnField)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const orvia::test::TempDir dir;
    const std::string messages = dir.file("messages");
    std::filesystem::create_directories(messages);
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv",
                               messages + "/00000001.orv");
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetString(QStringLiteral("Preference"), QStringLiteral("IMAGES"),
                    QString::fromStdString(orvia::test::testDataDir() + "/../../samples/images"));
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* output = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(output, nullptr);

    int client = -1;
    ASSERT_TRUE(telnet::WhileServing([&] {
        client = telnet::ConnectTo(port);
        if (client >= 0)
            telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
    }));
    ASSERT_GE(client, 0) << "no telnet session on port " << port;
    const auto exchange = [&](const std::string& bytes) {
        std::string reply;
        EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, bytes); }));
        return reply;
    };
    EXPECT_EQ(exchange(kReadmeTemplateData), "*\r\n");
    EXPECT_EQ(exchange("Y\\1234\xF8\\\\\r"), "*\r\n");

    orvia::CPlayItem* onAir = output->GetOutputSceneManager()->GetActiveItem();
    CSceneGraph* scene = onAir ? onAir->GetScene() : nullptr;
    ASSERT_NE(scene, nullptr) << "message 1 is on air";
    CNode* plate = SceneNodeNamed(*scene, "Plate");
    CNode* nameLine = SceneNodeNamed(*scene, "Name");
    CNode* titleLine = SceneNodeNamed(*scene, "Title");
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(nameLine, nullptr);
    ASSERT_NE(titleLine, nullptr);
    auto* image = dynamic_cast<C2DObjectPrimitive*>(plate->GetPrimitive());
    ASSERT_NE(image, nullptr);
    std::list<std::string> pictures;
    image->GetFileNames(pictures);
    std::string picture;
    for (const std::string& file : pictures)
        picture += file + " ";
    EXPECT_NE(picture.find("orvia-plate.png"), std::string::npos) << "the plate keeps its picture: " << picture;
    auto* nameWindow = dynamic_cast<CWindow2D*>(nameLine->GetPrimitive());
    auto* titleWindow = dynamic_cast<CWindow2D*>(titleLine->GetPrimitive());
    ASSERT_NE(nameWindow, nullptr);
    ASSERT_NE(titleWindow, nullptr);
    EXPECT_EQ(RowsOfWindow(*nameWindow).toStdString(), "Weather");
    EXPECT_EQ(RowsOfWindow(*titleWindow).toStdString(), "Sunny and warm all week");

    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
