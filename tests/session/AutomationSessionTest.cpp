// The automation server as another program of the same user meets it: the
// orvia program runs headless for an automation client ("orvia --headless
// -FORCESERVER") on the session bus of this test (the test runs under
// dbus-run-session, a bus of its own), and this program is its client: one
// bus connection, since objects belong to the connection that got them. The
// client makes a root object, takes frame buffer 1 (the virtual output),
// reads message 42 into it, plays it and waits for the play's end, while the
// frames the play puts on air are read from the output's shared memory as
// any other program reads them.

#include "SessionProgram.h"

#include "output/virtual/SharedFrameReader.h"
#include "support/TempDir.h"
#include "support/UninstrumentedLoop.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace orvia::test::session;

// Takes FB1's published frames on a thread of its own, as another program does.
// The first row, counted from the top, above row `limit` that any pixel
// covers (`limit` when none does) in a frame of `height` rows `stride` bytes
// apart. Frames are stored bottom row first, BGRA or RGBA: alpha is the
// fourth byte. Every row above the crawl is read at every frame, so the loop
// is left out of the sanitizers' instrumentation.
ORVIA_UNINSTRUMENTED_LOOP int32_t TopmostCoveredRowAbove(const uint8_t* pixels, int32_t height, int32_t stride,
                                                         int32_t limit)
{
    for (int32_t stored = height - 1; stored >= 0; --stored) {
        const int32_t fromTop = height - 1 - stored;
        if (fromTop >= limit)
            return limit;
        const uint8_t* row = pixels + static_cast<size_t>(stored) * static_cast<size_t>(stride);
        for (int32_t x = 3; x < stride; x += 4) {
            if (row[x] != 0)
                return fromTop;
        }
    }
    return limit;
}

class FrameWatcher
{
public:
    FrameWatcher()
        : m_thread([this] { Watch(); })
    {
    }
    ~FrameWatcher()
    {
        m_stop = true;
        m_thread.join();
    }
    int32_t Frames() const { return m_frames.load(); }
    int32_t LastFrame() const { return m_last.load(); }
    int32_t Width() const { return m_width.load(); }
    // The lowest row, counted from the top, that any frame covered.
    int32_t TopmostCoveredRow() const { return m_topmost.load(); }

private:
    void Watch()
    {
        orvia::CSharedFrameReader reader;
        std::vector<uint8_t> pixels;
        while (!m_stop) {
            if (!reader.IsOpen() && !reader.Open(1)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            int32_t frame = -1;
            if (reader.ReadNext(&pixels, &frame) != orvia::CSharedFrameReader::Result::Frame) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            m_width = reader.GetWidth();
            m_last = frame;
            ++m_frames;
            NoteCoverage(pixels, reader.GetHeight(), reader.GetStride());
        }
    }
    void NoteCoverage(const std::vector<uint8_t>& pixels, int32_t height, int32_t stride)
    {
        if (pixels.size() < static_cast<size_t>(height) * static_cast<size_t>(stride))
            return;
        m_topmost = TopmostCoveredRowAbove(pixels.data(), height, stride, m_topmost.load());
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int32_t> m_frames{0};
    std::atomic<int32_t> m_last{-1};
    std::atomic<int32_t> m_width{0};
    std::atomic<int32_t> m_topmost{INT32_MAX};
    std::thread m_thread;
};

class AutomationSession : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ClientApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").startsWith(QStringLiteral("unix:")))
            << "run under dbus-run-session";
        ASSERT_TRUE(m_client.WaitForServer(m_program)) << "Orvia.OrviaServer never appeared on the bus";
    }

    AutomatedProgram m_program;
    Client m_client;
};

// CreateObject, FrameBuffer 1, Load 42, Play with options 1: the play
// returns once the crawl has run to its end, whose frames reached shared
// memory before; the crawl covers the lower third of the picture only.
TEST_F(AutomationSession, ReadsMessage42AndPlaysItToItsEnd)
{
    const QString root = m_client.CreateObject();
    ASSERT_TRUE(root.startsWith(QStringLiteral("/Orvia/Object/")));
    const QString fb1 = Client::PathOf(m_client.Invoke(root, "FrameBuffer", kMethod, {1}));
    ASSERT_TRUE(fb1.startsWith(QStringLiteral("/Orvia/Object/"))) << fb1.toStdString();
    EXPECT_EQ(Client::Value(m_client.Invoke(fb1, "FBIndex", kGet)).toInt(), 1);
    EXPECT_EQ(Client::PathOf(m_client.Invoke(root, "FrameBuffer", kMethod, {5})), QStringLiteral("/"))
        << "no frame buffer 5: a null object";

    QDBusMessage reply = m_client.Invoke(fb1, "Load", kMethod, {42, 0});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(Client::Value(reply).toBool());

    FrameWatcher watcher;
    reply = m_client.Invoke(fb1, "Play", kMethod, {1});
    const int32_t framesAtReturn = watcher.Frames();
    const int32_t lastAtReturn = watcher.LastFrame();
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(Client::Value(reply).toBool());
    // The crawl's 384 frames were drawn before the call returned: nearly all
    // of them had reached shared memory by then (the copy runs behind the
    // drawing by a frame or two).
    EXPECT_GE(lastAtReturn, 370) << framesAtReturn << " frames read";
    EXPECT_FALSE(Client::Value(m_client.Invoke(fb1, "Playing", kGet)).toBool());
    EXPECT_EQ(watcher.Width(), 1920);
    EXPECT_GE(watcher.TopmostCoveredRow(), 1080 * 2 / 3) << "the crawl stays in the lower third";

    // "IgnoreEvent24" is set: the stop is not done and says so.
    reply = m_client.Invoke(fb1, "Stop", kMethod, {0});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_FALSE(Client::Value(reply).toBool());

    // The program's log is complete once it has ended.
    EXPECT_EQ(m_program.Stop(), 0);
    const std::string logs = Logs();
    EXPECT_NE(logs.find("Start Read of Orvia Message " + m_program.MessagesFolder() + "/00000042.orv"),
              std::string::npos);
    EXPECT_NE(logs.find("Ignoring FrameBufferProxy::Stop. Orvia Event 24 will not be sent"), std::string::npos);
}

// Message 42 taken to air through a Push effect proxy given to Play as its
// effect in: the crawl, which stays in the lower third once on air, comes
// in from above, the push carrying its band down through the picture, in
// frames that reach shared memory; the waiting play still returns only once
// the crawl has run to its end.
TEST_F(AutomationSession, PlayTakesMessage42ToAirThroughAPushEffectProxy)
{
    const QString root = m_client.CreateObject();
    ASSERT_TRUE(root.startsWith(QStringLiteral("/Orvia/Object/")));
    const QString fb1 = Client::PathOf(m_client.Invoke(root, "FrameBuffer", kMethod, {1}));
    ASSERT_TRUE(fb1.startsWith(QStringLiteral("/Orvia/Object/"))) << fb1.toStdString();
    const QString push = Client::PathOf(m_client.Invoke(fb1, "Effect", kMethod, {QStringLiteral("Push"), true}));
    ASSERT_TRUE(push.startsWith(QStringLiteral("/Orvia/Object/"))) << push.toStdString();
    QDBusMessage reply = m_client.Invoke(push, "Direction", kPut, {QStringLiteral("Up")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(Client::Value(m_client.Invoke(push, "Direction", kGet)).toString(), QStringLiteral("Up"));
    m_client.Invoke(push, "Duration", kPut, {20});
    EXPECT_EQ(Client::Value(m_client.Invoke(push, "Duration", kGet)).toInt(), 20);

    reply = m_client.Invoke(fb1, "Load", kMethod, {42, 0});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(Client::Value(reply).toBool());
    FrameWatcher watcher;
    reply = m_client.Invoke(fb1, "Play", kMethod, {1, QVariant::fromValue(QDBusObjectPath(push))});
    const int32_t framesAtReturn = watcher.Frames();
    const int32_t lastAtReturn = watcher.LastFrame();
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(Client::Value(reply).toBool());
    EXPECT_LT(watcher.TopmostCoveredRow(), 1080 / 2) << "the push brings the crawl's band in from above";
    EXPECT_GE(lastAtReturn, 370) << framesAtReturn << " frames read";
    EXPECT_FALSE(Client::Value(m_client.Invoke(fb1, "Playing", kGet)).toBool());
    // The client lets the effect go once the play is over; the output keeps its own share.
    reply = m_client.Call(push, kDispatch, QStringLiteral("Release"), {});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(m_program.Stop(), 0);
}

// The canvas saved and recorded as another program asks: message 42 read,
// then saved under two other numbers of the message folder (the second as
// a frame range whose bounds are left out, by id rather than by name), each
// a message of the system's own format that reads back; CtrlRecord of a
// the crawl's text records it beside the current message, which stays as it
// was; a canvas read from no template data, and the record dialog, which a
// program hidden for automation does not show, record nothing and say so.
TEST_F(AutomationSession, SavesAndRecordsOverTheBus)
{
    const QString root = m_client.CreateObject();
    ASSERT_TRUE(root.startsWith(QStringLiteral("/Orvia/Object/")));
    QDBusMessage reply = m_client.Invoke(root, "Read", kMethod, {42});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();

    const std::string folder = m_program.MessagesFolder();
    reply = m_client.Invoke(root, "SaveAs", kMethod, {QString::fromStdString(folder + "/00000077.orv")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(std::filesystem::exists(folder + "/00000077.orv"));
    EXPECT_EQ(Client::Value(m_client.Invoke(root, "LastCGRead", kGet)).toString(),
              QString::fromStdString(folder + "/00000077.orv"))
        << "the message saved last";
    EXPECT_EQ(Client::Value(m_client.Invoke(root, "MessageType", kMethod, {77})).toInt(), 0);

    reply = m_client.InvokeById(root, 130, kMethod, {QString::fromStdString(folder + "/00000078.orv")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(std::filesystem::exists(folder + "/00000078.orv")) << "the whole scene, its bounds missing";
    const QString fb1 = Client::PathOf(m_client.Invoke(root, "FrameBuffer", kMethod, {1}));
    ASSERT_TRUE(fb1.startsWith(QStringLiteral("/Orvia/Object/"))) << fb1.toStdString();
    EXPECT_TRUE(Client::Value(m_client.Invoke(fb1, "Load", kMethod, {78, 0})).toBool());

    // The crawl's text window holds text: it is recorded as a text file
    // beside the current message, whose stored form stays as it was.
    const int32_t number = Client::Value(m_client.Invoke(root, "Message", kGet)).toInt();
    char name[16];
    std::snprintf(name, sizeof name, "/%08d", number);
    const std::string message = folder + name + ".orv";
    const std::string text = folder + name + ".txt";
    const bool stored = std::filesystem::exists(message);
    const auto storedSize = stored ? std::filesystem::file_size(message) : 0;
    reply = m_client.Invoke(root, "CtrlRecord", kMethod, {QStringLiteral("All Text")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(Client::Value(reply).toBool());
    EXPECT_TRUE(std::filesystem::exists(text)) << text;
    EXPECT_GT(std::filesystem::exists(text) ? std::filesystem::file_size(text) : 0, 0u);
    EXPECT_EQ(std::filesystem::exists(message), stored);
    EXPECT_EQ(stored ? std::filesystem::file_size(message) : 0, storedSize) << "the message is not written over";
    // No template data was read, and the hidden program shows no record dialog.
    for (const QVariant& fileType : {QVariant(QStringLiteral("TemplateData")), QVariant(5)}) {
        reply = m_client.Invoke(root, "CtrlRecord", kMethod, {fileType});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_FALSE(Client::Value(reply).toBool()) << fileType.toString().toStdString();
    }

    EXPECT_EQ(m_program.Stop(), 0);
    const std::string logs = Logs();
    EXPECT_NE(logs.find("Start Read of Orvia Message " + folder + "/00000078.orv"), std::string::npos);
    // The server came with the class registration and went with its revocation.
    EXPECT_NE(logs.find("The automation server runs as Orvia.OrviaServer"), std::string::npos);
    EXPECT_NE(logs.find("The automation server is revoked"), std::string::npos);
}

// Message 42 (the crawl of 384 frames) saved over the bus as its frames 0
// to 149 (SaveAsRange, bounds as a client passes them) is a message of 150
// frames: loaded into frame buffer 1 and played to its end, its last frame
// on air is frame 149, where the whole crawl runs to 383.
TEST_F(AutomationSession, ARangeSavedOverTheBusHoldsOnlyItsFrames)
{
    const QString root = m_client.CreateObject();
    ASSERT_TRUE(root.startsWith(QStringLiteral("/Orvia/Object/")));
    QDBusMessage reply = m_client.Invoke(root, "Read", kMethod, {42});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const std::string part = m_program.MessagesFolder() + "/00000079.orv";
    reply = m_client.Invoke(root, "SaveAsRange", kMethod, {QString::fromStdString(part), 0, 149});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_TRUE(std::filesystem::exists(part));

    const QString fb1 = Client::PathOf(m_client.Invoke(root, "FrameBuffer", kMethod, {1}));
    ASSERT_TRUE(fb1.startsWith(QStringLiteral("/Orvia/Object/"))) << fb1.toStdString();
    EXPECT_TRUE(Client::Value(m_client.Invoke(fb1, "Load", kMethod, {79, 0})).toBool());
    FrameWatcher watcher;
    reply = m_client.Invoke(fb1, "Play", kMethod, {1});
    const int32_t framesAtReturn = watcher.Frames();
    const int32_t lastAtReturn = watcher.LastFrame();
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(Client::Value(reply).toBool());
    // As with the whole crawl, the copy to shared memory runs a frame or two behind.
    EXPECT_GE(lastAtReturn, 135) << framesAtReturn << " frames read";
    EXPECT_LE(lastAtReturn, 149) << "the saved range ends at frame 149";
    EXPECT_EQ(m_program.Stop(), 0);
}

// The canvas as a message data block: taken out, given back whole (it
// loads) and given back cut off (it is refused and loads nothing); the
// stored message 42 is of the system's own format.
TEST_F(AutomationSession, MessageDataGoesOutAndComesBack)
{
    const QString root = m_client.CreateObject();
    ASSERT_TRUE(root.startsWith(QStringLiteral("/Orvia/Object/")));
    EXPECT_EQ(Client::Value(m_client.Invoke(root, "MessageType", kMethod, {42})).toInt(), 0);
    EXPECT_EQ(Client::Value(m_client.Invoke(root, "MessageType", kMethod, {4242})).toInt(), -1);

    QDBusMessage reply = m_client.Invoke(root, "GetMessageData", kMethod, {true});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QByteArray block = BlockBytes(Client::Value(reply));
    ASSERT_GT(block.size(), 12);
    const uint32_t stated = static_cast<uint8_t>(block[0]) | static_cast<uint8_t>(block[1]) << 8
                            | static_cast<uint8_t>(block[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(block[3])) << 24;

    reply = m_client.Invoke(root, "SetMessageData", kMethod, {block, QStringLiteral("{5EC0ND}")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(Client::Value(m_client.Invoke(root, "MessageGUID", kGet)).toString(), QStringLiteral("{5EC0ND}"));
    reply = m_client.Invoke(root, "SetMessageData", kMethod, {block.left(block.size() - 6), QStringLiteral("{CUT}")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(Client::Value(m_client.Invoke(root, "MessageGUID", kGet)).toString(), QStringLiteral("{5EC0ND}"))
        << "a cut-off block loads nothing";

    EXPECT_EQ(m_program.Stop(), 0);
    const std::string logs = Logs();
    EXPECT_NE(logs.find("Decompressed stream from " + std::to_string(block.size()) + " to " + std::to_string(stated)),
              std::string::npos);
    EXPECT_NE(logs.find("SetMessageData refused " + std::to_string(block.size() - 6)), std::string::npos);
}

// The output channels as another program drives them: the channel count,
// a GPI beyond the board's, the wait for the next frame of an output that
// plays in software, an overlay record stream, and the OpenGL proxy of the
// host driver; the hidden program's canvas view is the active canvas.
TEST_F(AutomationSession, ChannelsOverTheBus)
{
    const QString root = m_client.CreateObject();
    ASSERT_TRUE(root.startsWith(QStringLiteral("/Orvia/Object/")));
    EXPECT_TRUE(Client::PathOf(m_client.Invoke(root, "ActiveCanvas", kGet)).startsWith(QStringLiteral("/Orvia/Object/")));
    QDBusMessage reply;

    EXPECT_GE(Client::Value(m_client.Invoke(root, "FrameBuffers", kGet)).toInt(), 1);
    EXPECT_FALSE(Client::Value(m_client.Invoke(root, "TriggerGPI", kMethod, {65})).toBool());
    EXPECT_EQ(Client::Value(m_client.Invoke(root, "WaitForNextFrame", kMethod, {1})).toInt(), -1)
        << "the virtual output plays in software: no wait";
    reply = m_client.Invoke(root, "DrawList", kMethod, {QVariant::fromValue(QList<int>{1, 1, 100, 100, 10, 255})});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QString gl = Client::PathOf(m_client.Invoke(root, "GL", kMethod, {2}));
    ASSERT_TRUE(gl.startsWith(QStringLiteral("/Orvia/Object/"))) << gl.toStdString();
    EXPECT_FALSE(Client::Value(m_client.Invoke(gl, "IsZarn", kGet)).toBool());
    EXPECT_EQ(Client::PathOf(m_client.Invoke(root, "GL", kMethod, {3})), QStringLiteral("/"));

    EXPECT_EQ(m_program.Stop(), 0);
}

// A VT_R4 result, which crosses the bus as the structure (4, <double>).
float SingleValue(const QVariant& value)
{
    const QDBusArgument structure = value.value<QDBusArgument>();
    ushort kind = 0;
    QDBusVariant real;
    structure.beginStructure();
    structure >> kind >> real;
    structure.endStructure();
    EXPECT_EQ(kind, 4u);
    return static_cast<float>(real.variant().toDouble());
}

// The main frame's settings as another program changes them: each put is
// what the next get answers (named messages, a folder, the frame rate, the
// message-reset flag); the boards around the outputs answer what they
// answer without their hardware, and the hardware configuration's sheet,
// which nobody would see, is cancelled.
// A class's registered namespaces over the bus: two properties registered
// for 2D objects give that class one namespace holding both; a position
// past the end gives no object.
TEST_F(AutomationSession, RegisteredNamespacesOfAClassOverTheBus)
{
    const QString root = m_client.CreateObject();
    ASSERT_TRUE(root.startsWith(QStringLiteral("/Orvia/Object/")));
    for (const char* property : {"Fill", "Edge"}) {
        const QDBusMessage reply = m_client.Invoke(
            root, "RegisterObjectProperty", kMethod,
            {QStringLiteral("Bus::Colours"), QString::fromLatin1(property), 0, QStringLiteral("red"),
             QStringLiteral("Orvia2DObject"), QString()});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    const QString collection =
        Client::PathOf(m_client.Invoke(root, "CustomProperties", kMethod, {QStringLiteral("Orvia2DObject")}));
    ASSERT_TRUE(collection.startsWith(QStringLiteral("/Orvia/Object/"))) << collection.toStdString();
    EXPECT_EQ(Client::Value(m_client.Invoke(collection, "Count", kGet)).toInt(), 1);
    const QString context = Client::PathOf(m_client.Invoke(collection, "Get", kMethod, {0}));
    ASSERT_TRUE(context.startsWith(QStringLiteral("/Orvia/Object/"))) << context.toStdString();
    EXPECT_EQ(Client::Value(m_client.Invoke(context, "PropertyCount", kGet)).toInt(), 2);
    EXPECT_EQ(Client::PathOf(m_client.Invoke(collection, "Get", kMethod, {99})), QStringLiteral("/"));
    EXPECT_EQ(Client::PathOf(m_client.Invoke(root, "CustomProperties", kMethod, {QStringLiteral("NoSuchClass")})),
              QStringLiteral("/"));

    EXPECT_EQ(m_program.Stop(), 0);
}

TEST_F(AutomationSession, SettingsAndBoardsOverTheBus)
{
    const QString root = m_client.CreateObject();
    ASSERT_TRUE(root.startsWith(QStringLiteral("/Orvia/Object/")));
    QDBusMessage reply = m_client.Invoke(root, "UseAlphanumericMessaging", kPut, {true});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(Client::Value(m_client.Invoke(root, "UseAlphanumericMessaging", kGet)).toBool());
    m_client.Invoke(root, "UseAlphanumericMessaging", kPut, {false});
    EXPECT_FALSE(Client::Value(m_client.Invoke(root, "UseAlphanumericMessaging", kGet)).toBool());

    orvia::test::TempDir stills;
    const QString folder = QString::fromStdString(stills.path());
    reply = m_client.Invoke(root, "DefaultPath", kPut, {QStringLiteral("images"), folder});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(Client::Value(m_client.Invoke(root, "DefaultPath", kGet, {QStringLiteral("IMAGES")})).toString(), folder);
    const QString messages = Client::Value(m_client.Invoke(root, "MessagePath", kGet)).toString();
    m_client.Invoke(root, "MessagePath", kPut, {QString()});
    EXPECT_EQ(Client::Value(m_client.Invoke(root, "MessagePath", kGet)).toString(), messages)
        << "empty text keeps the folder";

    m_client.Invoke(root, "FrameRate", kPut, {25.0});
    EXPECT_FLOAT_EQ(SingleValue(Client::Value(m_client.Invoke(root, "FrameRate", kGet))), 25.0f);
    m_client.Invoke(root, "FrameRate", kPut, {0.0});
    EXPECT_FLOAT_EQ(SingleValue(Client::Value(m_client.Invoke(root, "FrameRate", kGet))), 25.0f);
    m_client.Invoke(root, "MessageReset", kPut, {true});
    EXPECT_TRUE(Client::Value(m_client.Invoke(root, "MessageReset", kGet)).toBool());

    reply = m_client.Invoke(root, "ConfigureHw", kMethod, {0});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_FALSE(Client::Value(m_client.Invoke(root, "ExecuteLECommand", kMethod, {QStringLiteral("\\PB\\\\"), 0})).toBool());
    reply = m_client.Invoke(root, "SetPropertyManager", kPut, {1});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    reply = m_client.Invoke(root, "TransferView", kMethod, {1});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The root object's Image: an empty image object of the application's maker.
    const QString image = Client::PathOf(m_client.Invoke(root, "Image", kMethod));
    ASSERT_TRUE(image.startsWith(QStringLiteral("/Orvia/Object/"))) << image.toStdString();
    EXPECT_EQ(Client::Value(m_client.Invoke(image, "TextureName", kGet)).toInt(), 0);
    const QString capture = Client::PathOf(m_client.Invoke(root, "VideoCapture", kMethod));
    ASSERT_TRUE(capture.startsWith(QStringLiteral("/Orvia/Object/"))) << capture.toStdString();
    EXPECT_EQ(Client::Value(m_client.Invoke(capture, "Transfer", kMethod, {1, 2, QStringLiteral("m")})).toInt(), 6)
        << "no board controller";

    EXPECT_EQ(m_program.Stop(), 0);
    EXPECT_NE(Logs().find("Dialog \"Hardware Configuration\" cancelled: the program runs hidden for automation"),
              std::string::npos);
}

// A packed bitmap of 3 x 2 32-bit pixels, bottom row first: every pixel
// blue 200, green 100, red 50.
QByteArray PackedBitmap()
{
    QByteArray dib(40, '\0');
    dib[0] = 40;
    dib[4] = 3;
    dib[8] = 2;
    dib[12] = 1;
    dib[14] = 32;
    for (int p = 0; p < 6; ++p)
        dib.append(QByteArray::fromRawData("\xC8\x64\x32\xFF", 4));
    return dib;
}

// An image object takes a packed bitmap's bytes over the bus and saves its
// picture; a cut-off bitmap is refused. A program with no asset browser
// window opens none and names no data source; a plug-in's file kind with
// no file-type table and a namespace of no registry give their empty
// results; the main frame's font bar is there.
TEST_F(AutomationSession, ImagesBrowsersAndPluginKindsOverTheBus)
{
    const QString root = m_client.CreateObject();
    ASSERT_TRUE(root.startsWith(QStringLiteral("/Orvia/Object/")));
    const QString image = Client::PathOf(m_client.Invoke(root, "Image", kMethod));
    ASSERT_TRUE(image.startsWith(QStringLiteral("/Orvia/Object/"))) << image.toStdString();
    QDBusMessage reply = m_client.Invoke(image, "FromDIB", kMethod, {PackedBitmap()});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(Client::Value(reply).toBool());
    EXPECT_FALSE(Client::Value(m_client.Invoke(image, "FromDIB", kMethod, {PackedBitmap().left(50)})).toBool());
    orvia::test::TempDir dir;
    const QString saved = QString::fromStdString(dir.file("bitmap.png"));
    EXPECT_TRUE(Client::Value(m_client.Invoke(image, "Save", kMethod, {saved, QString()})).toBool());
    const QImage picture(saved);
    ASSERT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixel(2, 1) & 0xFFFFFFu, 0x3264C8u);

    // A browser window opens; a data source that does not exist leaves its lists on "Browser".
    EXPECT_TRUE(Client::Value(m_client.Invoke(root, "OpenBrowser", kMethod, {QStringLiteral("Assets")})).toBool());
    EXPECT_EQ(Client::Value(m_client.Invoke(root, "FontBrowser", kGet)).toString(), QStringLiteral("Browser"));
    EXPECT_EQ(Client::Value(m_client.Invoke(root, "MessageBrowser", kGet)).toString(), QStringLiteral("Browser"));
    EXPECT_FALSE(Client::Value(m_client.Invoke(root, "RegisterFileType", kMethod,
                                               {QStringLiteral("tkr"), QStringLiteral("Ticker"), QStringLiteral("X.Y")}))
                     .toBool());
    EXPECT_EQ(Client::PathOf(m_client.Invoke(root, "Namespace", kMethod, {0})), QStringLiteral("/"));
    EXPECT_TRUE(Client::PathOf(m_client.Invoke(root, "FontBar", kGet)).startsWith(QStringLiteral("/Orvia/Object/")));
    EXPECT_EQ(m_program.Stop(), 0);
}

} // namespace
