// The program started for automation ("orvia -FORCESERVER", no display:
// Qt's offscreen platform) as its client meets it over the session bus: it
// has built its main window, canvas view and font bar as an interactive
// start does and shows none of them, so every member that works through
// them answers as it would with the window shown, and a dialog that nobody
// would see is cancelled; a frame buffer that plays
// cannot load; a remote command from automation fires no completion status;
// a serialised record comes back whole as the reply's out value; a GPI
// input runs what is bound to its pin; a line the client logs reaches the
// log file while the program runs.

#include "EventRecorder.h"
#include "SessionProgram.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace orvia::test::session;
using Clock = std::chrono::steady_clock;

// The simulated GPI board of eight pins; GPI 3 is a global GPI that reads
// message 4.
const std::string kGpiSettings = "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\ZarnLE Config]\r\n"
                                 "\"Simulated GPI Pins\"=dword:00000008\r\n"
                                 "\"GPI Enabled\"=dword:00000001\r\n"
                                 "\"GPI 3 Enabled\"=hex:01\r\n"
                                 "\"GPI 3 File\"=\"4\"\r\n";

// Serves this client's queue (the events the server sent) until `done`, at
// most `limit`.
bool ServeUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The texts of the "Status" events (kind, text) heard so far.
std::vector<QString> StatusTexts(const EventRecorder& heard)
{
    std::vector<QString> texts;
    for (const QDBusMessage& event : heard.events) {
        if (event.arguments().value(0).toString() != QLatin1String("Status"))
            continue;
        const QDBusArgument values = event.arguments().value(2).value<QDBusArgument>();
        QVariantList arguments;
        values.beginArray();
        while (!values.atEnd())
            arguments.push_back(values.asVariant().value<QDBusVariant>().variant());
        values.endArray();
        texts.push_back(arguments.value(1).toString());
    }
    return texts;
}

// Whether an "EventEx" event (id, value) with these values was heard.
bool HeardEventEx(const EventRecorder& heard, int id, int value)
{
    for (const QDBusMessage& event : heard.events) {
        if (event.arguments().value(0).toString() != QLatin1String("EventEx"))
            continue;
        const QDBusArgument values = event.arguments().value(2).value<QDBusArgument>();
        QVariantList arguments;
        values.beginArray();
        while (!values.atEnd())
            arguments.push_back(values.asVariant().value<QDBusVariant>().variant());
        values.endArray();
        if (arguments.value(0).toInt() == id && arguments.value(1).toInt() == value)
            return true;
    }
    return false;
}

class ServerModeSession : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ClientApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").startsWith(QStringLiteral("unix:")))
            << "run under dbus-run-session";
        ASSERT_TRUE(m_client.WaitForServer(m_program)) << "Orvia.OrviaServer never appeared on the bus";
        ASSERT_TRUE(m_client.Listen(&m_heard, SLOT(Note(QDBusMessage))));
        m_root = m_client.CreateObject();
        ASSERT_TRUE(m_root.startsWith(QStringLiteral("/Orvia/Object/")));
    }
    QVariant Call(const QString& path, const char* name, uint flags, const QVariantList& values = {})
    {
        const QDBusMessage reply = m_client.Invoke(path, name, flags, values);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << name << ": " << reply.errorMessage().toStdString();
        return Client::Value(reply);
    }
    QString Object(const QString& path, const char* name, uint flags, const QVariantList& values = {})
    {
        return Call(path, name, flags, values).value<QDBusObjectPath>().path();
    }

    AutomatedProgram m_program{kGpiSettings, {"-FORCESERVER"}};
    Client m_client;
    EventRecorder m_heard;
    QString m_root;
};

TEST_F(ServerModeSession, AnswersAsWithTheWindowShown)
{
    const std::string folder = m_program.MessagesFolder();

    // The canvas view and its active font.
    const QString canvas = Object(m_root, "ActiveCanvas", kGet);
    ASSERT_TRUE(canvas.startsWith(QStringLiteral("/Orvia/Object/"))) << canvas.toStdString();
    EXPECT_TRUE(Object(canvas, "GetFont", kMethod).startsWith(QStringLiteral("/Orvia/Object/")));

    // Thirty frames of the canvas view at 29.97 frames a second.
    const Clock::time_point waitStart = Clock::now();
    Call(m_root, "Wait", kMethod, {30});
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - waitStart);
    EXPECT_GE(waited.count(), 900);
    EXPECT_LE(waited.count(), 1200);

    // The canvas recorded as its message number.
    Call(m_root, "Read", kMethod, {1});
    Call(m_root, "Message", kPut, {7});
    const std::string seven = folder + "/00000007.orv";
    ASSERT_FALSE(std::filesystem::exists(seven));
    Call(m_root, "Record", kMethod);
    EXPECT_TRUE(std::filesystem::exists(seven));
    EXPECT_EQ(Call(m_root, "MessageType", kMethod, {7}).toInt(), 0) << "a message of the system's own format";

    // The font bar and the faces of its font box.
    EXPECT_TRUE(Object(m_root, "FontBar", kGet).startsWith(QStringLiteral("/Orvia/Object/")));
    const QStringList faces = Call(m_root, "FontNames", kGet).toString().split(QLatin1Char(','));
    EXPECT_TRUE(faces.contains(QStringLiteral("DejaVu Sans"))) << faces.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(faces.contains(QString())) << "one \",\" between two names";

    // The file dialog that nobody would see is cancelled: no file picked.
    EXPECT_EQ(Call(m_root, "FileSelect", kMethod, {QStringLiteral("Messages (*.orv)")}).toString(), QString());

    // A frame buffer that plays the sample crawl cannot load; stopped, it can.
    const QString fb1 = Object(m_root, "FrameBuffer", kMethod, {1});
    ASSERT_TRUE(fb1.startsWith(QStringLiteral("/Orvia/Object/"))) << fb1.toStdString();
    EXPECT_TRUE(Call(fb1, "CanLoadMessage", kMethod, {false}).toBool());
    ASSERT_TRUE(Call(fb1, "Load", kMethod, {2, 0}).toBool());
    ASSERT_TRUE(Call(fb1, "Play", kMethod, {0}).toBool());
    // The play starts on the output's own thread.
    ASSERT_TRUE(ServeUntil([&] { return Call(fb1, "Playing", kGet).toBool(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(Call(fb1, "CanLoadMessage", kMethod, {false}).toBool()) << "while the crawl plays";
    EXPECT_TRUE(Call(fb1, "Stop", kMethod, {0}).toBool());
    EXPECT_TRUE(ServeUntil([&] { return Call(fb1, "CanLoadMessage", kMethod, {false}).toBool(); },
                           std::chrono::seconds(10)))
        << "after the stop";

    // A remote command from automation: its text is fired as a status,
    // its completion is not.
    const QString command = QStringLiteral("V\\0\\\\");
    EXPECT_EQ(Call(m_root, "VLCommand", kMethod, {command}).toInt(), 0);
    EXPECT_TRUE(ServeUntil(
        [&] {
            for (const QString& text : StatusTexts(m_heard))
                if (text.startsWith(command))
                    return true;
            return false;
        },
        std::chrono::seconds(5)));
    ServeUntil([] { return false; }, std::chrono::milliseconds(200));
    for (const QString& text : StatusTexts(m_heard))
        EXPECT_FALSE(text.startsWith(QLatin1Char('*'))) << text.toStdString();

    // A record saved and read back: the reply's out value holds its bytes.
    QByteArray record;
    for (int i = 0; i < 300; ++i)
        record.append(static_cast<char>(i * 37));
    const QString records = QString::fromStdString(folder + "/records.dat");
    const QString guid = QStringLiteral("{4C1E7B9A-2D3F-4A5B-8C6D-7E8F90A1B2C3}");
    EXPECT_TRUE(Call(m_root, "SaveSerialized", kMethod, {records, guid, record}).toBool());
    EXPECT_EQ(Call(m_root, "HasSerialized", kMethod, {records, guid}).toInt(), -1);
    const QDBusMessage got = m_client.Invoke(m_root, "GetSerialized", kMethod, {records, guid, 0});
    ASSERT_EQ(got.type(), QDBusMessage::ReplyMessage) << got.errorMessage().toStdString();
    EXPECT_TRUE(Client::Value(got).toBool());
    ASSERT_EQ(got.signature(), QStringLiteral("vav"));
    const QDBusArgument outs = got.arguments().value(1).value<QDBusArgument>();
    QVariantList outValues;
    outs.beginArray();
    while (!outs.atEnd())
        outValues.push_back(outs.asVariant().value<QDBusVariant>().variant());
    outs.endArray();
    ASSERT_EQ(outValues.size(), 1) << "one by-reference parameter";
    EXPECT_EQ(BlockBytes(outValues.front()), record) << "the record whole, byte for byte";

    // GPI 3's input runs its global message; 65 is no input.
    EXPECT_TRUE(Call(m_root, "TriggerGPI", kMethod, {3}).toBool());
    EXPECT_FALSE(Call(m_root, "TriggerGPI", kMethod, {65}).toBool());
    EXPECT_FALSE(Call(m_root, "TriggerGPI", kMethod, {0}).toBool());
    EXPECT_TRUE(ServeUntil([&] { return HeardEventEx(m_heard, 42, 3); }, std::chrono::seconds(5)))
        << "the input is announced";
    const std::string boundRead = "Start Read of Orvia Message " + folder + "/00000004.orv";
    EXPECT_TRUE(ServeUntil([&] { return Logs().find(boundRead) != std::string::npos; }, std::chrono::seconds(10)))
        << "GPI 3 reads message 4";

    // A line the client logs is in the file within a second.
    const QString line = QStringLiteral("server mode client line 1729");
    EXPECT_TRUE(Call(m_root, "LogMessage", kMethod, {line, 1}).toBool());
    EXPECT_TRUE(ServeUntil([&] { return Logs().find(line.toStdString()) != std::string::npos; },
                           std::chrono::seconds(1)));

    EXPECT_EQ(m_program.Stop(), 0);
    const std::string logs = Logs();
    EXPECT_EQ(logs.find("Splash: "), std::string::npos) << "no splash when automated";
    EXPECT_NE(logs.find("cancelled: the program runs hidden for automation"), std::string::npos) << "the file dialog";
}

} // namespace
