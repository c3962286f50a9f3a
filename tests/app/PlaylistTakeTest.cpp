// A playlist taking its lines to air in the running program: Play runs a
// two-message playlist (each line read ahead, then taken) to the virtual
// output, whose shared frames show each message in turn; a take by the
// take key while an automation client on the session bus holds the
// playlist lock is cached, and replayed when the client releases it.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCanvasView.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/lines/ColumnInfo.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/view/PlayListDoc.h"
#include "playlist/view/PlayListView.h"
#include "playlist/view/PlaylistDocTemplate.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <numeric>

namespace playlist_take_app_test {

namespace field = orvia::playlist::field;
using orvia::test::Invoke;
using orvia::test::CreateServerObject;
using orvia::test::OwnSessionBus;
using orvia::test::Value;

constexpr uint kMethod = 1;
constexpr uint32_t kRunLimitMs = 60000;

// The pixel sums of the frames FB1 published since the last call.
std::vector<uint64_t> NewFrameSums(orvia::CSharedFrameReader& reader)
{
    std::vector<uint64_t> sums;
    if (!reader.IsOpen() && !reader.Open(1))
        return sums;
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    while (reader.ReadNext(&pixels, &frame) == orvia::CSharedFrameReader::Result::Frame)
        sums.push_back(std::accumulate(pixels.begin(), pixels.end(), uint64_t{0}));
    return sums;
}

void SetLine(orvia::playlist::CPlayListCtrl& grid, int32_t row, const char* control, const char* file)
{
    grid.SetCell(row, field::kControl, control);
    grid.SetCell(row, field::kParameter, "00:00:00:00");
    grid.SetCell(row, field::kFileName, file);
}

TEST(OrviaAppPlaylistTake, PlayRunsTwoMessagesToAirAndATakeUnderAClientsLockIsReplayed)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::TempDir folder;
    const std::string messages = folder.file("messages");
    std::filesystem::create_directories(messages);
    const std::string samples = orvia::test::testDataDir() + "/../../samples";
    for (const char* name : {"00000001.orv", "00000002.orv"})
        std::filesystem::copy_file(samples + "/messages/" + name, messages + "/" + name);
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetString(QStringLiteral("Preference"), QStringLiteral("IMAGES"), QString::fromStdString(samples + "/images"));

    orvia::test::ProgramArguments commandLine{"-FORCESERVER"};
    orvia::test::LogCapture log;
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
    // The playlist logs its reads and takes while logging is on.
    CLogger::Instance().Enable(true);
    auto* playlists = orvia::Service<orvia::playlist::CPlaylistDocTemplate>();
    ASSERT_NE(playlists, nullptr);
    ASSERT_NE(playlists->NewPlayList(), nullptr);
    orvia::playlist::CPlayListDialog* panel = playlists->Panel();
    ASSERT_NE(panel, nullptr);
    orvia::playlist::CPlayListCtrl& grid = *panel->Grid();
    SetLine(grid, 0, "Delay", "1");
    SetLine(grid, 1, "Delay", "2");
    grid.SetCell(2, field::kControl, "End");
    grid.SetCurrentLine(0, true);

    orvia::CSharedFrameReader reader;
    NewFrameSums(reader);
    QPushButton* play = nullptr;
    for (QPushButton* button : panel->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Play"))
            play = button;
    }
    ASSERT_NE(play, nullptr);
    // The canvas's LIVE rendering is off while the lines play, and back after.
    orvia::IFrameBufferManager* outputs = orvia::Service<CTimelineDoc>()->GetFrameBufferMgr();
    auto* current = dynamic_cast<orvia::CFrameBuffer*>(outputs->GetFrameBuffer(outputs->GetCurrentNumber()));
    ASSERT_NE(current, nullptr);
    orvia::IOutputCanvasView* canvas = current->GetCanvasView();
    ASSERT_NE(canvas, nullptr);
    canvas->SetLiveRendering(true);
    bool liveDuringRun = false;
    QTest::mouseClick(play, Qt::LeftButton);
    std::vector<uint64_t> sums;
    ASSERT_TRUE(orvia::WaitPumping(
        [&] {
            QCoreApplication::processEvents();
            if (panel->IsExecutorRunning())
                liveDuringRun = liveDuringRun || canvas->IsLiveRendering();
            const std::vector<uint64_t> more = NewFrameSums(reader);
            sums.insert(sums.end(), more.begin(), more.end());
            return !panel->IsExecutorRunning() && play->isEnabled();
        },
        kRunLimitMs));
    // Each line read ahead, then taken, in order.
    std::vector<std::string> order;
    for (const std::string& line : log.Lines("Automation")) {
        for (const char* step : {"FB0 Read: 1", "FB0 Read: 2", "FB0 Play"}) {
            if (line.size() >= std::strlen(step) && line.compare(line.size() - std::strlen(step), std::string::npos, step) == 0)
                order.push_back(step);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"FB0 Read: 1", "FB0 Play", "FB0 Read: 2", "FB0 Play"}));
    // Both messages reached the output, the first before the second.
    ASSERT_FALSE(sums.empty());
    EXPECT_NE(sums.front(), sums.back());
    EXPECT_EQ(grid.CurrentLine(), 3);
    EXPECT_FALSE(liveDuringRun);
    EXPECT_TRUE(canvas->IsLiveRendering());
    canvas->SetLiveRendering(false);

    QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("playlist-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QString program = created.service();
    const int id = Value(Invoke(client, program, root, "GetNextIDForCS", kMethod, {})).toInt();
    EXPECT_GE(id, 2);
    EXPECT_TRUE(Value(Invoke(client, program, root, "AcquirePlaylistCS", kMethod, {id})).toBool());

    // The take key (F5) while the client holds the lock: cached.
    grid.SetCurrentLine(0, true);
    QTest::keyClick(&grid, Qt::Key_F5);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel->IsExecutorRunning());
    // Nothing was read for the cached take.
    orvia::WaitPumping([] { return false; }, 400);
    EXPECT_EQ(log.CountWritten("Automation", "FB0 Read: 1"), 1U);
    Invoke(client, program, root, "ReleasePlaylistCS", kMethod, {});
    ASSERT_TRUE(orvia::WaitPumping(
        [&] {
            QCoreApplication::processEvents();
            return log.CountWritten("Automation", "FB0 Read: 1") >= 2 && !panel->IsExecutorRunning();
        },
        kRunLimitMs));
    EXPECT_EQ(Value(Invoke(client, program, root, "GetPlaylistLock", kMethod, {})).toInt(), 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("playlist-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace playlist_take_app_test
