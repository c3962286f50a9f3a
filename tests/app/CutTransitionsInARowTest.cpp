// Cut transitions in one running program (headless), as an automation
// client on the program's session bus plays them: ten times in a row the
// client loads the sample lower third (a still) into FB1 and plays it with
// a Dissolve of 60 frames made for the play (FrameBuffer.Effect, its
// Duration, FrameBuffer.Play with it as the effect in), each play replacing
// the one on air. Every play dissolves in over its whole length: another
// reader of FB1's shared frames, as a downstream program reads them, counts
// 62 frames for each (the Dissolve's frames 0 to 60 and the picture held
// after it), the tenth as the first. (A message taken again keeps its play
// item, and its effect once counted on from the last effect's end.)

#include "app/OrviaApp.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegistryStore.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace cut_transitions_in_a_row_test {

using orvia::CSharedFrameReader;
using orvia::test::Invoke;
using orvia::test::CreateServerObject;
using orvia::test::OwnSessionBus;
using orvia::test::Value;
using SteadyClock = std::chrono::steady_clock;

constexpr int32_t kDissolveFrames = 60;
// The Dissolve's frames 0 to 60 and the picture the output holds after it.
constexpr uint64_t kFramesOfADissolve = kDissolveFrames + 2;
constexpr int kPlaysInARow = 10;
// A play counts as over once it has shown a whole dissolve and no frame has
// come for this long after it: a frame held up by a loaded machine within
// the play is waited for, not counted in the next play.
constexpr auto kQuietAfterPlay = std::chrono::milliseconds(1200);
// A play that stops short is over once no frame has come for this long.
constexpr auto kQuietOfAShortPlay = std::chrono::seconds(10);
// The automation server's invoke flags.
constexpr uint kMethod = 1;
constexpr uint kPut = 4;

// Counts the frames FB1 publishes from its making on, on a thread of its
// own. What the output held before (the last play's picture) is passed
// over; shared frames opened later (the first play's, or made again for a
// play) are counted from the oldest they hold, and a reader that falls
// behind is told how many it missed: those count too.
class PublishedFrames
{
public:
    PublishedFrames()
    {
        if (m_reader.Open(1)) {
            m_reader.SkipToNewest();
            std::vector<uint8_t> pixels;
            int32_t frame = -1;
            m_reader.ReadNext(&pixels, &frame);
        }
        m_thread = std::thread([this] { Run(); });
    }
    ~PublishedFrames()
    {
        m_stop = true;
        m_thread.join();
    }
    PublishedFrames(const PublishedFrames&) = delete;
    PublishedFrames& operator=(const PublishedFrames&) = delete;

    uint64_t Count() const { return m_count.load(); }
    SteadyClock::time_point Last() const { return SteadyClock::time_point(SteadyClock::duration(m_lastAt.load())); }

private:
    void Run()
    {
        std::vector<uint8_t> pixels;
        while (!m_stop) {
            if (!m_reader.IsOpen() && !m_reader.Open(1)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            int32_t frame = -1;
            uint64_t missed = 0;
            const CSharedFrameReader::Result result = m_reader.ReadNext(&pixels, &frame, &missed);
            if (result == CSharedFrameReader::Result::Broken) {
                m_reader.Close();
                continue;
            }
            const uint64_t taken = result == CSharedFrameReader::Result::Frame    ? 1
                                   : result == CSharedFrameReader::Result::Missed ? missed
                                                                                  : 0;
            if (taken == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            m_count += taken;
            m_lastAt = SteadyClock::now().time_since_epoch().count();
        }
    }

    CSharedFrameReader m_reader;
    std::atomic<bool> m_stop{false};
    std::atomic<uint64_t> m_count{0};
    std::atomic<SteadyClock::rep> m_lastAt{0};
    std::thread m_thread;
};

TEST(CutTransitionsInARow, TenDissolvesInOneProgramEachPlayTheirWholeLength)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::TempDir folder;
    const std::string messages = folder.file("messages");
    std::filesystem::create_directories(messages);
    const std::string samples = orvia::test::testDataDir() + "/../../samples";
    std::filesystem::copy_file(samples + "/messages/00000001.orv", messages + "/00000001.orv");
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetString(QStringLiteral("Preference"), QStringLiteral("IMAGES"),
                    QString::fromStdString(samples + "/images"));

    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("transitions-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        // The program's server is single use: its client calls the unique name that answered.
        const QString program = created.service();
        const QString frameBuffer =
            Value(Invoke(client, program, root, "FrameBuffer", kMethod, {1})).value<QDBusObjectPath>().path();
        ASSERT_TRUE(frameBuffer.startsWith(QStringLiteral("/Orvia/Object/"))) << frameBuffer.toStdString();
        for (int n = 1; n <= kPlaysInARow; ++n) {
            SCOPED_TRACE("play " + std::to_string(n));
            const QDBusObjectPath effect =
                Value(Invoke(client, program, frameBuffer, "Effect", kMethod, {QStringLiteral("Dissolve"), true}))
                    .value<QDBusObjectPath>();
            ASSERT_FALSE(effect.path().isEmpty());
            const QDBusMessage length = Invoke(client, program, effect.path(), "Duration", kPut, {kDissolveFrames});
            ASSERT_EQ(length.type(), QDBusMessage::ReplyMessage) << length.errorMessage().toStdString();
            EXPECT_TRUE(Value(Invoke(client, program, frameBuffer, "Load", kMethod, {1, 0})).toBool());
            PublishedFrames published;
            const QDBusMessage played =
                Invoke(client, program, frameBuffer, "Play", kMethod, {0, QVariant::fromValue(effect)});
            ASSERT_EQ(played.type(), QDBusMessage::ReplyMessage) << played.errorMessage().toStdString();
            EXPECT_TRUE(Value(played).toBool());
            // The play runs its frames, then holds its last picture.
            ASSERT_TRUE(orvia::WaitPumping(
                [&] {
                    QCoreApplication::processEvents();
                    if (published.Count() == 0)
                        return false;
                    const auto quiet = SteadyClock::now() - published.Last();
                    return quiet > kQuietAfterPlay &&
                           (published.Count() >= kFramesOfADissolve || quiet > kQuietOfAShortPlay);
                },
                60000));
            EXPECT_EQ(published.Count(), kFramesOfADissolve);
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("transitions-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace cut_transitions_in_a_row_test
