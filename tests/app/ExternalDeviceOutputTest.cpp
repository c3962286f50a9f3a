// The program with the simulated device library in its "Plugins" folder
// (one main output, one live input of its own), run headless for an
// automation client on a session bus of the test's own: the board search
// attaches the device-library output (kind 256) as frame buffer 1, its
// board type reaches automation, message 42 played there reaches the device
// frame by frame (BeginPlayout, every OutputFrame, OutputFrame(null),
// EndPlayout), and a picture asking for "Capture Stream 1" on that output
// finds the device's live input. The frames reach the device through
// pixel-buffer objects of the output's own render context; Help > About's
// frame-buffer list shows the device library's own information box. A movie
// with sound played there reaches the device's audio and picture frame by
// frame.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/TextureSourceList.h"
#include "output/external/framebuffer/FrameBufferExternal.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "media/movie/MoviePrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/media/MovieClips.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "ui/AboutDlg.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::OwnSessionBus;
using orvia::test::Value;

constexpr int kImmediatePlay = 0;

std::vector<std::string> RecordedCalls(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

int FindCall(const std::vector<std::string>& lines, const std::string& text, int from = 0)
{
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<size_t>(i)].find(text) != std::string::npos)
            return i;
    return -1;
}

TEST(ExternalDeviceOutput, APlayReachesTheSimulatedDeviceFrameByFrame)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    // The simulated library beside the test program is set up by this file;
    // its reservations go to a runtime folder of the test's own.
    orvia::test::TempDir work;
    ::chmod(work.path().c_str(), 0700);
    const std::string record = work.file("device.calls");
    const std::string config = work.file("device.sim");
    std::ofstream(config) << "outputs=1\nflags=1\nstandard=0x522\ndevicestreams=1\nnames=0\npace=1\nrecord=" << record
                          << "\n";
    ::setenv("ORVIA_SIM_DEVICE_CONFIG", config.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", work.path().c_str(), 1);
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        orvia::IFrameBufferManager* manager = document->GetFrameBufferMgr();
        ASSERT_NE(manager, nullptr);
        auto* output = dynamic_cast<orvia::CFrameBufferExternal*>(manager->GetFrameBuffer(1));
        ASSERT_NE(output, nullptr) << "frame buffer 1 is the device-library output";
        EXPECT_EQ(output->GetOutputKind(), 256);
        const std::vector<std::string> opened = RecordedCalls(record);
        EXPECT_NE(FindCall(opened, "Device0 Open 0"), -1);
        EXPECT_NE(FindCall(opened, "Device0 SetStandard 0x522"), -1);

        // Help > About, "&Frame Buffers", the device output's "...": the
        // library's path, description and version (it has no copyright),
        // titled with the board type.
        {
            orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
            orvia::ui::CAboutDlg about(app.AboutBoxSources());
            about.ToggleList(orvia::ui::CAboutDlg::ListMode::FrameBuffers);
            about.ClickRow(1);
            ASSERT_EQ(prompts.Count(), 1u);
            const orvia::PromptRecord box = prompts.Records().front();
            EXPECT_EQ(box.caption, QStringLiteral("Simulated Device"));
            EXPECT_EQ(box.icon, orvia::PromptIcon::Information);
            const QStringList lines = box.text.split(QLatin1Char('\n'));
            ASSERT_EQ(lines.size(), 3) << box.text.toStdString();
            EXPECT_TRUE(lines[0].startsWith(QLatin1Char('/')) && lines[0].endsWith(QStringLiteral(".so")))
                << "the library's full path: " << lines[0].toStdString();
            EXPECT_EQ(lines[1], QStringLiteral("Simulated output device"));
            EXPECT_EQ(lines[2], QStringLiteral("1.4.0"));
        }

        // The device's live input is a texture source of the output.
        orvia::StreamingTexture texture;
        EXPECT_TRUE(output->GetStreamingTexture(QStringLiteral("Capture Stream 1"), &texture));
        EXPECT_EQ(texture.textureId, 7u) << "outside a rendered frame: the stream's default frame";

        const QString message = document->GetMessageFilePath(42, QStringLiteral(".orv"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(message).absolutePath()));
        document->GetCurrentScene()->CreateDefaultContent();
        ASSERT_TRUE(document->SaveMessage(message));

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("device-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString service = created.service();
        const QString fb1 = Value(Invoke(client, service, root, "FrameBuffer", 1, {1})).value<QDBusObjectPath>().path();
        ASSERT_TRUE(fb1.startsWith(QStringLiteral("/Orvia/Object/"))) << fb1.toStdString();
        EXPECT_EQ(Value(Invoke(client, service, fb1, "BoardType", 2, {})).toString(), QStringLiteral("Simulated Device"));

        const QDBusMessage loaded = Invoke(client, service, fb1, "Load", 1, {42, 0});
        ASSERT_EQ(loaded.type(), QDBusMessage::ReplyMessage) << loaded.errorMessage().toStdString();
        const QDBusMessage played = Invoke(client, service, fb1, "Play", 1, {kImmediatePlay});
        ASSERT_EQ(played.type(), QDBusMessage::ReplyMessage) << played.errorMessage().toStdString();
        QElapsedTimer waited;
        waited.start();
        while (FindCall(RecordedCalls(record), "Device0 EndPlayout") < 0 && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const std::vector<std::string> lines = RecordedCalls(record);
        const int begin = FindCall(lines, "Device0 BeginPlayout");
        ASSERT_GE(begin, 0);
        const int first = FindCall(lines, "Device0 OutputFrame 0", begin);
        ASSERT_GT(first, begin) << "the play's first frame after BeginPlayout";
        const int last = FindCall(lines, "Device0 OutputFrame(null)", begin);
        EXPECT_GT(last, first);
        EXPECT_GT(FindCall(lines, "Device0 EndPlayout", begin), last);
        int frames = 0;
        for (int i = begin; i < last; ++i)
            frames += lines[static_cast<size_t>(i)].find("Device0 OutputFrame ") != std::string::npos ? 1 : 0;
        EXPECT_GE(frames, 1);
        EXPECT_NE(lines[static_cast<size_t>(first)].find("samples 1602"), std::string::npos)
            << "29.97 frames at 48 kHz: the first frame carries 1602 samples: " << lines[static_cast<size_t>(first)];
        if (orvia::EglContext::Root()) {
            // The log's flusher writes the line within a quarter second.
            const std::string pbo = "FB1 reads its frames back through pixel-buffer objects";
            QElapsedTimer flushed;
            flushed.start();
            while (log.CountWritten("External", pbo) == 0 && flushed.elapsed() < 3000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            EXPECT_EQ(log.CountWritten("External", pbo), 1u);
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("device-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
    ::unsetenv("ORVIA_SIM_DEVICE_CONFIG");
}

// Message 42 holding a movie clip with its sound extracted, `frames` frames long.
void SaveMovieMessage(CTimelineDoc& document, int32_t frames)
{
    CSceneGraph* scene = document.GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    scene->CreateDefaultContent();
    auto* movie = new orvia::CMoviePrimitive();
    auto* node = new CNode(movie, scene, true);
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    movie->GetMovieMgr().SetExtractAudio(true);
    ASSERT_TRUE(movie->SetMovieFile(
        QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::QtrleArgbWithStereo48k)), false,
        true, true));
    // A message lasts as long as its longest node: the default content's
    // camera and lights (the default animation length) end with the movie.
    for (CNode* each = scene->GetNextNode(nullptr); each; each = scene->GetNextNode(each))
        ASSERT_TRUE(each->SetEndFrame(frames - 1, false, false));
    const QString message = document.GetMessageFilePath(42, QStringLiteral(".orv"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(message).absolutePath()));
    ASSERT_TRUE(document.SaveMessage(message));
}

// A number after `key` in a recorded line ("... peak 1234 ..."); -1 without.
long long RecordedNumber(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + " ");
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + key.size() + 2);
}

// The movie's extracted sound is an audio clip of the output: each frame's
// share of it is mixed into the frame's audio buffer the device gets.
TEST(ExternalDeviceMovieSound, AMoviesSoundAndPictureReachTheDevicesFrames)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    constexpr int32_t kMovieFrames = 12;
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    orvia::test::TempDir work;
    ::chmod(work.path().c_str(), 0700);
    const std::string record = work.file("device.calls");
    const std::string config = work.file("device.sim");
    std::ofstream(config) << "outputs=1\nflags=1\nstandard=0x522\ndevicestreams=0\npace=1\nrecord=" << record
                          << "\n";
    ::setenv("ORVIA_SIM_DEVICE_CONFIG", config.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", work.path().c_str(), 1);
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    if (!orvia::EglContext::Root()) {
        app.ExitInstance();
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    }
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        SaveMovieMessage(*document, kMovieFrames);
        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("movie-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString service = created.service();
        const QString fb1 = Value(Invoke(client, service, root, "FrameBuffer", 1, {1})).value<QDBusObjectPath>().path();
        ASSERT_EQ(Invoke(client, service, fb1, "Load", 1, {42, 0}).type(), QDBusMessage::ReplyMessage);
        ASSERT_EQ(Invoke(client, service, fb1, "Play", 1, {kImmediatePlay}).type(), QDBusMessage::ReplyMessage);
        QElapsedTimer waited;
        waited.start();
        while (FindCall(RecordedCalls(record), "Device0 EndPlayout") < 0 && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const std::vector<std::string> lines = RecordedCalls(record);
        const int begin = FindCall(lines, "Device0 BeginPlayout");
        ASSERT_GE(begin, 0);
        const int last = FindCall(lines, "Device0 OutputFrame(null)", begin);
        ASSERT_GT(last, begin) << "the play ends; frames so far: " << lines.size() - static_cast<size_t>(begin) << " "
                               << lines.back();
        int frames = 0;
        int heard = 0;
        int seen = 0;
        for (int i = begin; i < last; ++i) {
            const std::string& line = lines[static_cast<size_t>(i)];
            if (line.find("Device0 OutputFrame ") == std::string::npos)
                continue;
            ++frames;
            heard += RecordedNumber(line, "peak") > 0 ? 1 : 0;
            seen += RecordedNumber(line, "picture") > 0 ? 1 : 0;
        }
        EXPECT_EQ(frames, kMovieFrames);
        EXPECT_EQ(heard, frames) << "every frame of the movie carries its sound";
        EXPECT_EQ(seen, frames) << "every frame carries the movie's picture";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("movie-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
    ::unsetenv("ORVIA_SIM_DEVICE_CONFIG");
}

} // namespace
