// A message's data object read over telnet by the program of this process
// (headless), as an automation system reads a message before it takes it:
// the read previews every data object that previews on read, so that the
// message that goes on air shows its source's first record (the preview
// completes before the read hands the message to the take); an object with
// preview on read off shows what the message stored, and one without
// targets says so.

#include "LoopbackTelnet.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "objects2d/data/OrviaDataObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

namespace telnet = orvia::test::telnet;

// The messages the test reads: a data object bound to a text window's
// field, the same with preview on read off, and one with nothing to bind.
constexpr int32_t kPreviewed = 42;
constexpr int32_t kNotPreviewed = 43;
constexpr int32_t kWithoutTargets = 44;
const char* const kFieldText = "Team?";

// The read key of the remote protocol: message `number` into the current
// output's canvas.
std::string ReadKeys(int32_t number)
{
    return "Y\\" + std::to_string(number) + "\xF8\\\\\r";
}

// The text of the first field of the scene's text window ("" without one).
QString FieldText(CSceneGraph* scene)
{
    for (CNode* node = scene ? scene->GetNextNode(nullptr) : nullptr; node; node = scene->GetNextNode(node)) {
        auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
        const CLegacyRowBased* field = window ? window->GetNextTemplate(nullptr, nullptr, 0, nullptr) : nullptr;
        if (field)
            return field->GetUnicodeText();
    }
    return {};
}

// A text window whose one field, "Team", holds `kFieldText`.
void AddTeamWindow(CSceneGraph& scene)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    window->SetSize(320, 60);
    window->SetWindowRect({0, 0, 320, 60});
    window->LegacyWindow().Resize({0, 0, 320, 60});
    tagTemplate0 field;
    field.placement = {10, 10, 310, 50};
    field.number = 1;
    field.name = QStringLiteral("Team");
    field.text = QString::fromLatin1(kFieldText);
    ASSERT_NE(window->LegacyWindow().DLObject().AddLegacy2D(&field), nullptr);
    window->LegacyWindow().DisplayData().Layout();
    auto* node = new CNode(window, &scene, true);
    node->SetName(QStringLiteral("Scores"));
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
}

void AddDataObject(CSceneGraph& scene, const QString& configuration, bool previewOnRead)
{
    auto* data = dynamic_cast<DataObjectPrimitive*>(CSceneGraph::CreatePrimitive(orvia::ptype::DataObject));
    ASSERT_NE(data, nullptr);
    auto* node = new CNode(data, &scene, true);
    node->SetName(QStringLiteral("Data Object 1"));
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(data->SetPropertyValue(QString(), QStringLiteral("_Configuration"),
                                       orvia::Variant::FromString(configuration), -1));
    data->Refresh();
    data->SetPreviewOnRead(previewOnRead);
}

TEST(DataPreviewOnRead, ATelnetReadShowsTheFirstRecordBeforeTheTake)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const orvia::test::TempDir dir;
    const QString messages = QString::fromStdString(dir.file("messages"));
    ASSERT_TRUE(QDir().mkpath(messages));
    const QString empty = messages + QStringLiteral("/00000001.orv");
    std::ofstream(empty.toStdString(), std::ios::binary).close();
    orvia::test::writeFile(dir.file("teams.csv"), "Team\nReds\nBlues\nGreens\n");
    const QString configuration =
        QStringLiteral("Orvia Data Source 1\nsource=csv\nfile=%1\n").arg(QString::fromStdString(dir.file("teams.csv")));
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), messages);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);

    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);

    // Each message is made on a fresh canvas (whose play item keeps the
    // objects' named properties) and saved under its number.
    const struct
    {
        int32_t number;
        bool window;
        bool previewOnRead;
    } made[] = {{kPreviewed, true, true}, {kNotPreviewed, true, false}, {kWithoutTargets, false, true}};
    for (const auto& m : made) {
        ASSERT_EQ(app.OpenDocumentFileW(empty, true), COrviaApp::OpenResult::Document);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        if (m.window) {
            AddTeamWindow(*scene);
            ASSERT_EQ(FieldText(scene), QString::fromLatin1(kFieldText));
        }
        AddDataObject(*scene, configuration, m.previewOnRead);
        ASSERT_TRUE(document->SaveMessage(document->GetMessageFilePath(m.number, QStringLiteral(".orv"))));
    }
    ASSERT_EQ(app.OpenDocumentFileW(empty, true), COrviaApp::OpenResult::Document);

    int client = -1;
    ASSERT_TRUE(telnet::WhileServing([&] {
        client = telnet::ConnectTo(port);
        if (client >= 0)
            telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
    }));
    ASSERT_GE(client, 0) << "no telnet session on port " << port;
    const auto read = [&](int32_t number) {
        std::string reply;
        EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, ReadKeys(number)); }));
        EXPECT_EQ(reply, "*\r\n") << "message " << number;
    };
    const std::string previewing = "Previewing \"Data Object 1\"";
    // The read plays the message on the current output (FB1): the scene
    // that was read and previewed is the one on air.
    auto* output = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(output, nullptr);
    const auto OnAirScene = [output]() -> CSceneGraph* {
        orvia::CPlayItem* item = output->GetOutputSceneManager()->GetActiveItem();
        return item ? item->GetScene() : nullptr;
    };

    read(kPreviewed);
    EXPECT_EQ(log.Count("Main", previewing), 1u);
    EXPECT_EQ(FieldText(OnAirScene()), QStringLiteral("Reds")) << "row 1, shown before the take";

    read(kNotPreviewed);
    EXPECT_EQ(log.Count("Main", previewing), 1u) << "no preview";
    EXPECT_EQ(FieldText(OnAirScene()), QString::fromLatin1(kFieldText));

    read(kWithoutTargets);
    EXPECT_EQ(log.Count("Main", previewing), 1u);
    EXPECT_EQ(log.Count("Main", "No targets found for \"Data Object 1\"; preview aborting"), 1u);

    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
