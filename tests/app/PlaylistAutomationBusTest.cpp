// A playlist driven by an automation client on the session bus: the
// client takes the active playlist from the root object, writes it field
// by field with AddField, plays it to the virtual output and saves it; the
// saved file reads back with the same lines.

#include "app/OrviaApp.h"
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

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

namespace playlist_automation_bus_test {

namespace field = orvia::playlist::field;
using orvia::test::Invoke;
using orvia::test::CreateServerObject;
using orvia::test::OwnSessionBus;
using orvia::test::Value;

constexpr uint kBusMethod = 1;
constexpr uint kBusGet = 2;
constexpr uint32_t kBusRunLimitMs = 60000;

struct BusField
{
    const char* name;
    const char* value;
    bool first;
    bool last;
};

TEST(OrviaAppPlaylistAutomation, AClientFillsPlaysAndSavesAPlaylist)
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
    CLogger::Instance().Enable(true);

    QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("playlist-fill-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QString program = created.service();
    const QDBusMessage active = Invoke(client, program, root, "ActivePlaylist", kBusMethod, {});
    ASSERT_EQ(active.type(), QDBusMessage::ReplyMessage) << active.errorMessage().toStdString();
    const QString playlist = Value(active).value<QDBusObjectPath>().path();
    ASSERT_FALSE(playlist.isEmpty()) << "a new playlist was opened";
    auto* playlists = orvia::Service<orvia::playlist::CPlaylistDocTemplate>();
    ASSERT_NE(playlists, nullptr);
    orvia::playlist::CPlayListDialog* panel = playlists->Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(playlists->Document()->References(), 2) << "the client holds the playlist";

    const BusField fields[] = {
        {"File Name", "1", true, false},   {"Control", "Delay", false, false},
        {"Parameter", "00:00:00:00", false, true}, {"File Name", "2", false, false},
        {"Control", "Delay", false, false}, {"Parameter", "00:00:00:00", false, true},
        {"Control", "End", false, true},
    };
    for (const BusField& f : fields) {
        const QDBusMessage reply = Invoke(client, program, playlist, "AddField", kBusMethod,
                                          {QString::fromLatin1(f.name), QString::fromLatin1(f.value), f.first, f.last, 0});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(Value(reply).toInt(), 0) << f.name;
    }
    EXPECT_EQ(Value(Invoke(client, program, playlist, "Count", kBusGet, {})).toInt(), 3);
    orvia::playlist::CPlayListCtrl& grid = *panel->Grid();
    grid.SetCurrentLine(0, true);

    orvia::CSharedFrameReader reader;
    const auto frameSums = [&reader] {
        std::vector<uint64_t> sums;
        if (!reader.IsOpen() && !reader.Open(1))
            return sums;
        std::vector<uint8_t> pixels;
        int32_t frame = -1;
        while (reader.ReadNext(&pixels, &frame) == orvia::CSharedFrameReader::Result::Frame)
            sums.push_back(std::accumulate(pixels.begin(), pixels.end(), uint64_t{0}));
        return sums;
    };
    frameSums();
    ASSERT_EQ(Invoke(client, program, playlist, "Play", kBusMethod, {false}).type(), QDBusMessage::ReplyMessage);
    std::vector<uint64_t> sums;
    ASSERT_TRUE(orvia::WaitPumping(
        [&] {
            QCoreApplication::processEvents();
            const std::vector<uint64_t> more = frameSums();
            sums.insert(sums.end(), more.begin(), more.end());
            return !panel->IsExecutorRunning() && log.CountWritten("Automation", "FB0 Read: 2") >= 1;
        },
        kBusRunLimitMs));
    ASSERT_FALSE(sums.empty()) << "the messages reached the output";
    EXPECT_NE(sums.front(), sums.back());

    const QString saved = QString::fromStdString(folder.file("client.ply"));
    ASSERT_EQ(Invoke(client, program, playlist, "Save", kBusMethod, {saved}).type(), QDBusMessage::ReplyMessage);
    orvia::playlist::CPlayListDoc readBack;
    orvia::playlist::CPlayListView view(readBack);
    view.OnInitialUpdate();
    QString error;
    ASSERT_TRUE(readBack.OnOpenDocument(saved, &error)) << error.toStdString();
    const orvia::playlist::CPlayListBody& written = grid.Body();
    const orvia::playlist::CPlayListBody& read = view.Panel()->Grid()->Body();
    ASSERT_EQ(read.LineCount(), written.LineCount());
    for (int32_t row = 0; row < 4; ++row) {
        for (int32_t index = field::kControl; index < field::kStandardCount; ++index)
            EXPECT_EQ(read.Line(row)->Text(index), written.Line(row)->Text(index)) << row << "," << index;
    }
    EXPECT_EQ(read.Line(1)->Text(field::kFileName), "2");
    QDBusConnection::disconnectFromBus(QStringLiteral("playlist-fill-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace playlist_automation_bus_test
