// The program with one simulated SD board, driven over telnet as an
// automation system does: the read of message 42 plays it on the current
// output, the SD board, which shows every frame the play draws once, in
// order, out of its field memory, until the output is stopped. The stop
// erases the output with a short play of its own, which ends as well.

#include "LoopbackTelnet.h"
#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "support/SimSdBoards.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace telnet = orvia::test::telnet;
using orvia::test::SimSdBoards;

constexpr int32_t kTelnetMessage = 42;
// The message's length in frames (its events node ends at the last).
constexpr int32_t kTelnetMessageFrames = 25;
// A pass of the board's field writer starts with BA and ends with the unlock.
constexpr const char* kTelnetPlayStart = "cmd(0, BA, ";
constexpr const char* kTelnetPlayEnd = "DUnLockFieldMemory(";

size_t TelnetPlayCount(const std::vector<std::string>& lines, const std::string& start)
{
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& line) { return line.rfind(start, 0) == 0; }));
}

bool TelnetPlayHasLine(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The lines of the board's first pass: from the first BA to the unlock of
// the field memory that ends it.
std::vector<std::string> TelnetPlayFirstPass(const std::vector<std::string>& lines)
{
    auto begin = std::find_if(lines.begin(), lines.end(),
                              [](const std::string& line) { return line.rfind(kTelnetPlayStart, 0) == 0; });
    auto end = std::find_if(begin, lines.end(),
                            [](const std::string& line) { return line.rfind(kTelnetPlayEnd, 0) == 0; });
    return std::vector<std::string>(begin, end);
}

TEST(SdBoardTelnetPlay, ATelnetReadPlaysEveryFrameOfTheMessageOnTheBoardInOrder)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const orvia::test::TempDir dir;
    const QString messages = QString::fromStdString(dir.file("messages"));
    ASSERT_TRUE(QDir().mkpath(messages));
    const QString empty = messages + QStringLiteral("/00000001.orv");
    std::ofstream(empty.toStdString(), std::ios::binary).close();
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), messages);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    SimSdBoards sim(1);

    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        auto* output = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
        ASSERT_NE(output, nullptr);
        ASSERT_EQ(output->GetOutputKind(), 8) << "the current output is the SD board";

        ASSERT_EQ(app.OpenDocumentFileW(empty, true), COrviaApp::OpenResult::Document);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        scene->CreateDefaultContent();
        bool create = true;
        CNode* events = scene->GetEventsNode(&create, QString());
        ASSERT_NE(events, nullptr);
        ASSERT_TRUE(events->SetEndFrame(kTelnetMessageFrames - 1, false, false));
        ASSERT_TRUE(document->SaveMessage(document->GetMessageFilePath(kTelnetMessage, QStringLiteral(".orv"))));
        ASSERT_EQ(app.OpenDocumentFileW(empty, true), COrviaApp::OpenResult::Document);

        int client = -1;
        ASSERT_TRUE(telnet::WhileServing([&] {
            client = telnet::ConnectTo(port);
            if (client >= 0)
                telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
        }));
        ASSERT_GE(client, 0) << "no telnet session on port " << port;
        SimSdBoards::ClearRecord();
        std::string reply;
        EXPECT_TRUE(telnet::WhileServing([&] {
            reply = telnet::Exchange(client, "Y\\" + std::to_string(kTelnetMessage) + "\xF8\\\\\r");
        }));
        EXPECT_EQ(reply, "*\r\n");

        // The message stays on air once played through: the board goes on
        // showing frames until the output is stopped.
        QElapsedTimer waited;
        waited.start();
        while (SimSdBoards::ShownFrames(SimSdBoards::Lines(), 0).size() < static_cast<size_t>(kTelnetMessageFrames)
               && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The stop erases the output: the board shows one more, empty, play
        // of its own, after which no pass of the field writer is left.
        output->Stop(true);
        waited.restart();
        std::vector<std::string> lines = SimSdBoards::Lines();
        while ((TelnetPlayCount(lines, kTelnetPlayStart) < 2
                || TelnetPlayCount(lines, kTelnetPlayEnd) < TelnetPlayCount(lines, kTelnetPlayStart))
               && waited.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            lines = SimSdBoards::Lines();
        }
        EXPECT_EQ(TelnetPlayCount(lines, kTelnetPlayEnd), TelnetPlayCount(lines, kTelnetPlayStart))
            << "every pass of the field writer ended";
        EXPECT_TRUE(TelnetPlayHasLine(lines, "cmd(0, BA, 2, -1)"));
        EXPECT_TRUE(TelnetPlayHasLine(lines, "DBreakPCBLIX(0)"));
        const std::vector<int> shown = SimSdBoards::ShownFrames(TelnetPlayFirstPass(lines), 0);
        EXPECT_GE(shown.size(), static_cast<size_t>(kTelnetMessageFrames));
        for (size_t i = 0; i < shown.size(); ++i)
            ASSERT_EQ(shown[i], static_cast<int>(i)) << "every frame of the read's play once, in order";
        ::close(client);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
