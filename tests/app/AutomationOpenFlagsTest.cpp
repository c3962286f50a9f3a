// The main frame's automation-open flag and open-as option as a client on
// the session bus sets them: the program in this process for an automation
// client (-FORCESERVER) serves the bus of a dbus-daemon of the test's own.
// The root object's Open and Read raise the flag, with the open-as option
// the client gave, for the length of the open or the read (seen by the
// file's owner and by the message read's start event), and put both back
// to 0 afterwards, also when the open finds nothing. A read with the
// option appends the message's scenes to the canvas's.

#include "app/OrviaApp.h"
#include "app/ports/FileOpeners.h"
#include "document/ports/InputState.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDir>
#include <QFileInfo>

#include <fstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::OwnSessionBus;
using orvia::test::Value;

// The main frame's flag and option at a moment.
using Flags = std::pair<bool, int32_t>;

Flags FlagsOf(const orvia::CMainFrame& frame)
{
    return {frame.IsAutomationOpen(), frame.GetOpenAsOption()};
}

// A file owner that notes the main frame's flags when it is asked to open.
class NotingOwners : public orvia::IFileOpeners
{
public:
    explicit NotingOwners(const orvia::CMainFrame& frame) : m_frame(frame) {}
    Opened Open(orvia::FileKind, const QString&) override
    {
        seen.push_back(FlagsOf(m_frame));
        return {true, false};
    }
    std::vector<Flags> seen;

private:
    const orvia::CMainFrame& m_frame;
};

// Notes the main frame's flags when a message read starts (event 3).
class NotingEvents : public orvia::IPluginEvents
{
public:
    explicit NotingEvents(const orvia::CMainFrame& frame) : m_frame(frame) {}
    void FireEventEx(int32_t event, const orvia::Variant&) override
    {
        if (event == kReadStarts)
            seen.push_back(FlagsOf(m_frame));
    }
    static constexpr int32_t kReadStarts = 3;
    std::vector<Flags> seen;

private:
    const orvia::CMainFrame& m_frame;
};

// The operator's keys as the read asks them: only Shift, as set.
class ShiftKey : public orvia::IInputState
{
public:
    bool ControlDown() const override { return false; }
    bool ShiftDown() const override { return down; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
    bool down = false;
};

TEST(AutomationOpenFlags, OpenAndReadRaiseTheMainFramesFlagsForTheirLength)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::TempDir dir;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    {
        orvia::CMainFrame* frame = app.GetMainFrame();
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(document, nullptr);
        NotingOwners owners(*frame);
        orvia::ScopedService<orvia::IFileOpeners> ownersService(&owners);
        NotingEvents events(*frame);
        orvia::ScopedService<orvia::IPluginEvents> eventsService(&events);
        // Message 42 of the message folder, for the read.
        const QString message = document->GetMessageFilePath(42, QStringLiteral(".orv"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(message).absolutePath()));
        document->GetCurrentScene()->CreateDefaultContent();
        ASSERT_TRUE(document->SaveMessage(message));

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("open-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        // The program's server is single use: its client calls the unique name that answered.
        const QString server = created.service();

        const std::string areas = dir.file("areas.saf");
        std::ofstream(areas, std::ios::binary) << "x";
        const struct
        {
            const char* member;
            QVariantList arguments;
            const std::vector<Flags>* seen;
            Flags during;
        } cases[] = {
            {"Open", {QString::fromStdString(areas), true}, &owners.seen, {true, 1}},
            {"Open", {QString::fromStdString(areas)}, &owners.seen, {true, 0}},
            {"Read", {42, true}, &events.seen, {true, 1}},
            {"Read", {42}, &events.seen, {true, 0}},
        };
        for (const auto& row : cases) {
            SCOPED_TRACE(std::string(row.member) + " with " + std::to_string(row.arguments.size()) + " arguments");
            const size_t before = row.seen->size();
            const QDBusMessage reply = Invoke(client, server, root, row.member, 1, row.arguments);
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
            ASSERT_EQ(row.seen->size(), before + 1);
            EXPECT_EQ(row.seen->back(), row.during);
            EXPECT_EQ(FlagsOf(*frame), Flags(false, 0)) << "both back to 0";
        }
        // Read's open-as option appends the message's scenes to the canvas's;
        // a frame buffer's Load that does not append leaves no choice behind:
        // the next read decides as the operator's does (by the Shift key here).
        const QString fb1 =
            Value(Invoke(client, server, root, "FrameBuffer", 1, {1})).value<QDBusObjectPath>().path();
        ASSERT_TRUE(fb1.startsWith(QStringLiteral("/Orvia/Object/"))) << fb1.toStdString();
        ShiftKey shift;
        orvia::ScopedService<orvia::IInputState> shiftService(&shift);
        const struct
        {
            const QString* path;
            const char* member;
            QVariantList arguments;
            bool shiftDown;
            bool appends;
        } reads[] = {
            {&root, "Read", {42, true}, false, true},
            {&root, "Read", {42}, false, false},
            {&fb1, "Load", {42, 0}, true, false},
            {&root, "Read", {42}, true, true},
        };
        for (const auto& row : reads) {
            SCOPED_TRACE(std::string(row.member) + " with " + std::to_string(row.arguments.size())
                         + " arguments, Shift " + (row.shiftDown ? "down" : "up"));
            shift.down = row.shiftDown;
            const size_t before = log.Count("Main", "APPENDING to scene tree");
            const QDBusMessage reply = Invoke(client, server, *row.path, row.member, 1, row.arguments);
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
            EXPECT_EQ(log.Count("Main", "APPENDING to scene tree"), before + (row.appends ? 1 : 0));
        }
        shift.down = false;

        // An open that finds no file raises "not found" (the member's frame
        // logs it; no script runs to take it): the flags are back to 0 all the same.
        const size_t caught = log.Count("KOVA", "\"COrviaObject::Open\" caught exception");
        const QDBusMessage missing =
            Invoke(client, server, root, "Open", 1, {QString::fromStdString(dir.file("gone.orv")), true});
        EXPECT_EQ(missing.type(), QDBusMessage::ReplyMessage) << missing.errorMessage().toStdString();
        EXPECT_EQ(log.Count("KOVA", "\"COrviaObject::Open\" caught exception"), caught + 1);
        EXPECT_EQ(FlagsOf(*frame), Flags(false, 0));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("open-client"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
