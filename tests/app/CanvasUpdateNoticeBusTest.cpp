// A bus client's ActiveCanvas.Update, on the program with its windows on
// Qt's offscreen platform and the automation server on a session bus of the
// test's own: the canvas scene's entry hears scene event 12 the first time;
// an Update while its templates are enabled already tells it nothing more,
// until its play state changes (a take), when the next Update tells it again.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/ScenePlayEntry.h"
#include "AutomationBusClient.h"
#include "support/app/InProcessProgram.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using orvia::test::Invoke;

constexpr uint kUpdateNoticeMethod = 1;
constexpr uint kUpdateNoticeGet = 2;

// The canvas scene's entry: the scene events it hears; its templates count
// as enabled until its play state changes.
class UpdateNoticeEntry : public orvia::IScenePlayEntry
{
public:
    bool IsEffectIdle() const override { return true; }
    void SetPlayState(uint32_t, bool) override { templateEnabled = false; }
    void SendSceneEvent(int32_t event) override { events.push_back(event); }
    bool IsTemplateEnabled() const override { return templateEnabled; }
    void SetTemplateEnabled(bool on) override { templateEnabled = on; }
    std::vector<int32_t> events;
    bool templateEnabled = false;
};

class CanvasUpdateNoticeBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(CanvasUpdateNoticeBus, AnUpdateTellsAnEntryEnabledAlreadyNothingUntilItIsTakenAgain)
{
    CSceneGraph* scene = App().GetTimelineDoc() ? App().GetTimelineDoc()->GetCurrentScene() : nullptr;
    ASSERT_NE(scene, nullptr);
    orvia::IScenePlayEntry* own = scene->GetPlayEntry();
    UpdateNoticeEntry entry;
    scene->SetPlayEntry(&entry);
    {
        QDBusConnection client = Connect(QStringLiteral("update-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = orvia::test::CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QDBusMessage canvasReply = Invoke(client, root, "ActiveCanvas", kUpdateNoticeGet, {});
        ASSERT_EQ(canvasReply.type(), QDBusMessage::ReplyMessage) << canvasReply.errorMessage().toStdString();
        const QString canvas = orvia::test::Value(canvasReply).value<QDBusObjectPath>().path();
        const auto update = [&] {
            const QDBusMessage reply = Invoke(client, canvas, "Update", kUpdateNoticeMethod, {});
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        };
        update();
        EXPECT_EQ(entry.events, std::vector<int32_t>{12}) << "the first Update enables the templates";
        update();
        EXPECT_EQ(entry.events, std::vector<int32_t>{12}) << "enabled already: told nothing again";
        entry.SetPlayState(4, true);
        update();
        EXPECT_EQ(entry.events, (std::vector<int32_t>{12, 12})) << "taken again: told again";
    }
    scene->SetPlayEntry(own);
}

} // namespace
