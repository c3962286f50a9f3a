// A 3D template's text sent by an automation system over telnet to the
// program's own main window (its windows on Qt's offscreen platform): the
// update 'T' of the canvas message ("*") names the field by its number;
// the template of that number takes the text, the other keeps its own, the
// canvas view shows the new text, and a number past the fields answers
// the bad-field code without changing anything.

#include "LoopbackTelnet.h"

#include "app/OrviaApp.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "templates3d/template/Template3D.h"
#include "views/MfcglView.h"

#include "support/LogCapture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace remote_template_text_test {
namespace {

namespace telnet = orvia::test::telnet;

C3DTemplate* RemoteTemplateTextAdd(CSceneGraph& scene, const QString& name, const QString& text)
{
    auto* textTemplate = new C3DTemplate;
    auto* node = new CNode(textTemplate, &scene, true);
    node->SetName(name);
    if (scene.AddLink(node, nullptr, -1, true) < 0)
        return nullptr;
    textTemplate->ReplaceText(text);
    return textTemplate;
}

TEST(RemoteTemplateText, TheTelnetTemplateUpdateFillsTheNumberedTemplateOnTheCanvas)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    CMfcglView* view = app.GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CSceneGraph* scene = view->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    // The new canvas holds its camera and lights, no field.
    C3DTemplate* headline = RemoteTemplateTextAdd(*scene, QStringLiteral("Headline"), QStringLiteral("Old news"));
    C3DTemplate* strap = RemoteTemplateTextAdd(*scene, QStringLiteral("Strap"), QStringLiteral("Tonight"));
    ASSERT_NE(headline, nullptr);
    ASSERT_NE(strap, nullptr);

    int client = -1;
    ASSERT_TRUE(telnet::WhileServing([&] {
        client = telnet::ConnectTo(port);
        if (client >= 0)
            telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
    }));
    ASSERT_GE(client, 0) << "no telnet session on port " << port;
    const auto send = [&](const std::string& command) {
        std::string reply;
        EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, command); }));
        return reply;
    };

    EXPECT_EQ(send("U\\*\\2T\\Weather at six\\\\\r"), "*\r\n");
    EXPECT_EQ(strap->GetUntrimmedText(), QStringLiteral("Weather at six"));
    EXPECT_EQ(headline->GetUntrimmedText(), QStringLiteral("Old news")) << "field 1 is another template";
    // The canvas view lists what the template now holds.
    QStringList texts;
    QStringList names;
    QStringList numbers;
    QStringList descriptions;
    view->ListTemplateFields(texts, names, numbers, descriptions, 0, nullptr);
    EXPECT_EQ(texts.value(names.indexOf(QStringLiteral("Strap"))), QStringLiteral("Weather at six"));

    EXPECT_EQ(send("U\\*\\1T\\Markets close\\\\\r"), "*\r\n");
    EXPECT_EQ(headline->GetUntrimmedText(), QStringLiteral("Markets close"));
    EXPECT_EQ(send("U\\*\\7T\\Nobody\\\\\r"), "000041d4\r\n") << "no seventh field";
    EXPECT_EQ(headline->GetUntrimmedText(), QStringLiteral("Markets close"));
    EXPECT_EQ(strap->GetUntrimmedText(), QStringLiteral("Weather at six"));

    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
} // namespace remote_template_text_test
