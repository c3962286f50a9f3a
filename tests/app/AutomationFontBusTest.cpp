// A bus client restyles the canvas: the program with its windows on Qt's
// offscreen platform and the automation server on a session bus of the
// test's own (started here: a program run for an automation client hides
// its windows and has no canvas view). The client takes the canvas document's current text
// style as a font object from the active canvas, makes it bold and hands it
// back: the document's current font is then bold. A copy it keeps changes
// nothing until it is handed back, and an object that is no font changes
// nothing.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "AutomationBusClient.h"
#include "support/app/InProcessProgram.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kMethod = 1;
constexpr uint kGet = 2;
constexpr uint kPut = 4;

QString PathOf(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

class AutomationFontBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(AutomationFontBus, AClientMakesTheCurrentTextStyleBold)
{
    ASSERT_FALSE(App().IsHeadless());
    ASSERT_NE(App().GetCanvasView(), nullptr);
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    LOGFONTA light = document->GetCurrentTextFont();
    light.lfWeight = 400;
    document->RestoreTextStyle(light, document->GetCurrentTextEffects(), document->GetCurrentTextStyleNumber());

    QDBusConnection client = Connect(QStringLiteral("font-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QString canvas = PathOf(Invoke(client, root, "ActiveCanvas", kGet, {}));
    ASSERT_TRUE(canvas.startsWith(QStringLiteral("/Orvia/Object/"))) << canvas.toStdString();
    const QString font = PathOf(Invoke(client, canvas, "GetFont", kMethod, {}));
    ASSERT_TRUE(font.startsWith(QStringLiteral("/Orvia/Object/"))) << "a canvas view and a document are there";

    EXPECT_EQ(Value(Invoke(client, font, "Weight", kGet, {})).toInt(), 400);
    ASSERT_EQ(Invoke(client, font, "Bold", kPut, {true}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(Value(Invoke(client, font, "Weight", kGet, {})).toInt(), 700);
    EXPECT_EQ(document->GetCurrentTextFont().lfWeight, 400) << "the client's font is a copy";

    const QVariant notAFont = QVariant::fromValue(QDBusObjectPath(canvas));
    ASSERT_EQ(Invoke(client, canvas, "ActiveFont", kPut, {notAFont}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(document->GetCurrentTextFont().lfWeight, 400) << "no font, no change";

    const QVariant bold = QVariant::fromValue(QDBusObjectPath(font));
    ASSERT_EQ(Invoke(client, canvas, "ActiveFont", kPut, {bold}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(document->GetCurrentTextFont().lfWeight, 700);
    const QString again = PathOf(Invoke(client, canvas, "ActiveFont", kGet, {}));
    EXPECT_TRUE(Value(Invoke(client, again, "Bold", kGet, {})).toBool());
}

} // namespace
