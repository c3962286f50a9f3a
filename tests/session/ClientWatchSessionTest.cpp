// The program started for an automation client ("orvia --headless
// -FORCESERVER") as that client meets it over the session bus: a client
// that names its X11 window (ClientHWND) and then destroys it leaves no
// hidden server behind; the program ends within two polls of the watch.
// The client's parameter lists keep what it puts in them (a number is kept
// as its text). The window case needs an X server (xvfb-run).

#include "SessionProgram.h"

#include <QDBusMessage>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

using namespace orvia::test::session;
using WatchClock = std::chrono::steady_clock;

class ClientWatchSession : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ClientApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").startsWith(QStringLiteral("unix:")))
            << "run under dbus-run-session";
        ASSERT_TRUE(m_client.WaitForServer(m_program)) << "Orvia.OrviaServer never appeared on the bus";
        m_root = m_client.CreateObject();
        ASSERT_TRUE(m_root.startsWith(QStringLiteral("/Orvia/Object/")));
    }
    QVariant Call(const QString& path, const char* name, uint flags, const QVariantList& values = {})
    {
        const QDBusMessage reply = m_client.Invoke(path, name, flags, values);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << name << ": " << reply.errorMessage().toStdString();
        return Client::Value(reply);
    }

    AutomatedProgram m_program;
    Client m_client;
    QString m_root;
};

TEST_F(ClientWatchSession, AClientWhoseWindowIsDestroyedLeavesNoServerBehind)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    xcb_connection_t* display = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(display), 0);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(display)).data;
    const xcb_window_t window = xcb_generate_id(display);
    xcb_create_window(display, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 64, 48, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const char title[] = "Rundown editor";
    xcb_change_property(display, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(std::strlen(title)), title);
    xcb_map_window(display, window);
    xcb_flush(display);

    Call(m_root, "ClientHWND", kPut, {static_cast<int>(window)});
    // While the window is there the program stays.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(m_program.Running());
    EXPECT_NE(Logs().find("AutomatedClientHWND set to Rundown editor, WatchThreadID = "), std::string::npos) << Logs();

    xcb_destroy_window(display, window);
    xcb_flush(display);
    const WatchClock::time_point destroyed = WatchClock::now();
    // Two polls of one second, and a little for the log line to land.
    const WatchClock::time_point twoPolls = destroyed + std::chrono::milliseconds(2500);
    bool noticed = false;
    while (!noticed && WatchClock::now() < twoPolls) {
        noticed = Logs().find("Client no longer available; server exiting") != std::string::npos;
        if (!noticed)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(noticed) << "the watch did not notice within two polls\n" << Logs();
    EXPECT_EQ(m_program.WaitForExit(60), 0) << "the hidden server outlived its client";
    xcb_disconnect(display);
}

TEST_F(ClientWatchSession, AClientsParameterListKeepsWhatItPutsIn)
{
    const QString list = Call(m_root, "ParameterList", kMethod).value<QDBusObjectPath>().path();
    ASSERT_TRUE(list.startsWith(QStringLiteral("/Orvia/Object/"))) << list.toStdString();
    EXPECT_EQ(Call(list, "AddParameter", kMethod, {QStringLiteral("n"), 5}).toBool(), true);
    EXPECT_EQ(Call(list, "GetParameter", kMethod, {QStringLiteral("n")}).toString(), QStringLiteral("5"));
    EXPECT_EQ(Call(list, "Count", kGet).toInt(), 1);

    const QString xml = Call(list, "ToXML", kMethod).toString();
    const QString copy = Call(m_root, "ParameterList", kMethod).value<QDBusObjectPath>().path();
    EXPECT_EQ(Call(copy, "FromXML", kMethod, {xml}).toBool(), true);
    EXPECT_EQ(Call(copy, "GetParameter", kMethod, {QStringLiteral("n")}).toString(), QStringLiteral("5"));
    EXPECT_EQ(Call(copy, "FromXML", kMethod, {QStringLiteral("<Parameters><Parameter>")}).toBool(), false);
    EXPECT_EQ(Call(copy, "Count", kGet).toInt(), 1) << "a refused text changed nothing";
}

} // namespace
