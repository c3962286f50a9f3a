// The pictures of a play on an SD board whose own play loop is on: a telnet
// read of a movie message plays it through the board's field writer, and
// every field the simulated board shows of the play carries the movie's
// picture, not empty fields. The play thread has no context of the
// program's current: the board draws in a render context of its own, with
// the scene's enable pass at the picture's size.

#include "LoopbackTelnet.h"
#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "media/movie/MoviePrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "support/SimSdBoards.h"
#include "support/TempDir.h"
#include "support/media/MovieClips.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace telnet = orvia::test::telnet;
using orvia::test::SimSdBoards;

constexpr int32_t kPicturesMessage = 42;
constexpr int32_t kPicturesMessageFrames = 8;
// One field of the movie's picture at its own size (64 x 48 pixels of the
// canvas): the default content's camera shows it larger, a picture lost on
// the way shows none of it.
constexpr long long kPicturesMovieFieldPixels = 64LL * 48 / 2;

struct FieldSum
{
    int frame = -1;
    long long sum = 0;
    long long lit = 0;
};

// Board 0's "fieldsum(0, frame, sum)" lines.
std::vector<FieldSum> BoardFieldSums(const std::vector<std::string>& lines)
{
    std::vector<FieldSum> sums;
    for (const std::string& line : lines) {
        int board = -1;
        FieldSum each;
        if (std::sscanf(line.c_str(), "fieldsum(%d, %d, %lld, %lld)", &board, &each.frame, &each.sum, &each.lit)
                == 4 && board == 0)
            sums.push_back(each);
    }
    return sums;
}

void SaveMovieMessage(CTimelineDoc& document, const QString& path)
{
    CSceneGraph* scene = document.GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    scene->CreateDefaultContent();
    auto* movie = new orvia::CMoviePrimitive();
    auto* node = new CNode(movie, scene, true);
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(movie->SetMovieFile(
        QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::QtrleArgbWithStereo48k)), false,
        false, true));
    for (CNode* each = scene->GetNextNode(nullptr); each; each = scene->GetNextNode(each))
        ASSERT_TRUE(each->SetEndFrame(kPicturesMessageFrames - 1, false, false));
    ASSERT_TRUE(document.SaveMessage(path));
}

TEST(SdBoardPictures, TheBoardsOwnPlayShowsTheMessagesPicturesInItsFields)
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
    // The board's own play loop draws the frames.
    store.WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("BLIX_BOARD_PLAY_LOOP"), 1);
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
        ASSERT_NE(output->GetPlayCaps() & 1u, 0u) << "the board plays by itself";

        ASSERT_EQ(app.OpenDocumentFileW(empty, true), COrviaApp::OpenResult::Document);
        SaveMovieMessage(*document, document->GetMessageFilePath(kPicturesMessage, QStringLiteral(".orv")));
        ASSERT_EQ(app.OpenDocumentFileW(empty, true), COrviaApp::OpenResult::Document);

        int client = -1;
        ASSERT_TRUE(telnet::WhileServing([&] {
            client = telnet::ConnectTo(port);
            if (client >= 0)
                telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
        }));
        ASSERT_GE(client, 0) << "no telnet session on port " << port;
        SimSdBoards::Set("field_sums", 1);
        SimSdBoards::ClearRecord();
        std::string reply;
        EXPECT_TRUE(telnet::WhileServing([&] {
            reply = telnet::Exchange(client, "Y\\" + std::to_string(kPicturesMessage) + "\xF8\\\\\r");
        }));
        EXPECT_EQ(reply, "*\r\n");

        QElapsedTimer waited;
        waited.start();
        while (SimSdBoards::ShownFrames(SimSdBoards::Lines(), 0).size()
                   < static_cast<size_t>(kPicturesMessageFrames)
               && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const std::vector<FieldSum> sums = BoardFieldSums(SimSdBoards::Lines());
        int fields = 0;
        for (const FieldSum& each : sums) {
            if (each.frame < 0 || each.frame >= kPicturesMessageFrames)
                continue;
            ++fields;
            EXPECT_GT(each.sum, 0) << "a field of frame " << each.frame << " is empty";
            EXPECT_GT(each.lit, kPicturesMovieFieldPixels)
                << "a field of frame " << each.frame << " shows only " << each.lit << " pixels of the picture";
        }
        EXPECT_GT(fields, 0) << "the board showed the play";
        output->Stop(true);
        ::close(client);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
