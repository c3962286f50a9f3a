// A bus client changes FB1's antialiasing through the frame buffer's
// AntialiasSamples and AntialiasQuality properties in the running program
// (its windows on Qt's offscreen platform, the automation server on a
// session bus of the test's own): while nothing plays the output's
// contexts are made again at once for the new multisample mode, not only
// at the next play; a value the buffer has already makes nothing again.

#include "app/OrviaApp.h"
#include "automation/server/AutomationServer.h"
#include "document/TimelineDoc.h"
#include "gl/PBufferContext.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <cstdlib>

namespace antialias_bus_test {

using orvia::test::CreateServerObject;
using orvia::test::Invoke;
using orvia::test::Value;

constexpr uint kAntialiasBusMethod = 1;
constexpr uint kAntialiasBusGet = 2;
constexpr uint kAntialiasBusPut = 4;

QString AntialiasBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

TEST(AntialiasBus, TheOutputsContextsFollowAChangeAtOnceWhileNothingPlays)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine;
    orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::LogCapture log;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::automation::CAutomationServer server;
    ASSERT_TRUE(server.StartOn(bus.Address()));
    {
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        auto* fb1 = dynamic_cast<orvia::CFrameBufferVirtual*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
        ASSERT_NE(fb1, nullptr);
        ASSERT_FALSE(fb1->IsRunning() || fb1->IsPlaying()) << "nothing plays yet";

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("antialias-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString fb = AntialiasBusPath(Invoke(client, root, "FrameBuffer", kAntialiasBusMethod, {1}));

        const struct
        {
            const char* property;
            QVariant value;
            int32_t samples;
            bool nicest;
            bool remade;
        } steps[] = {
            {"AntialiasSamples", 4, 4, false, true},
            {"AntialiasQuality", true, 4, true, true},
            {"AntialiasSamples", 4, 4, true, false},
            {"AntialiasSamples", 8, 8, true, true},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(testing::Message() << step.property << " " << step.value.toString().toStdString());
            const int32_t made = fb1->GetContexts().GetCreatedCount();
            ASSERT_EQ(Invoke(client, fb, step.property, kAntialiasBusPut, {step.value}).type(),
                      QDBusMessage::ReplyMessage);
            EXPECT_EQ(Value(Invoke(client, fb, "AntialiasSamples", kAntialiasBusGet, {})).toInt(), step.samples);
            EXPECT_EQ(Value(Invoke(client, fb, "AntialiasQuality", kAntialiasBusGet, {})).toBool(), step.nicest);
            EXPECT_EQ(fb1->GetContexts().GetAntialias(), fb1->GetAntialiasSetting()) << "the contexts follow now";
            CPBufferContext* primary = fb1->GetContexts().GetPrimary();
            ASSERT_NE(primary, nullptr);
            EXPECT_EQ(primary->GetRequestedMode(), fb1->GetAntialiasSetting());
            EXPECT_EQ(fb1->GetContexts().GetCreatedCount() > made, step.remade);
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("antialias-client"));
    server.Stop();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace antialias_bus_test
