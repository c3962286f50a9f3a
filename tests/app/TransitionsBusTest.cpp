// A bus client builds a show's logic: a transition "Grow" of the lower
// third's title that doubles its width, and a rule of the scene's rule set
// that, on a read, brings the scene on by "Grow" when it has a title. After
// the client's Evaluate the scene's "Effect In" is "Grow", activating the
// role activates it, and the title at the transition's end is twice as
// wide. Cut effects set from a plug-in's thread are applied on the
// user-interface thread, and withdrawn there when the plug-in lets its
// scene object go. On air, a take after the rule set's Evaluate brings the
// title on by that message's "Grow" (there a slide to the right): the air
// frames show the title move over the transition and stand at its end,
// where a take by the default transition leaves it in place.

#include "app/OrviaApp.h"
#include "automation/appproxies/FBEffectProxy.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/server/AutomationServer.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputCutEffectFactory.h"
#include "platform/services/ServiceSlot.h"
#include "platform/egl/EglContext.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "views/MfcglView.h"
#include "AutomationBusClient.h"
#include "platform/messaging/Messaging.h"
#include "BusAirFrames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kRulesBusMethod = 1;
constexpr uint kRulesBusGet = 2;
constexpr uint kRulesBusPut = 4;
// Condition kind 2 (by name), its check type 2 (node names).
constexpr int kByNameCondition = 2;
constexpr int kCheckNodeName = 2;
constexpr int kEvaluateOnRead = 1;

QString RulesBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

bool RulesBusPut(QDBusConnection& client, const QString& path, const char* name, const QVariant& value)
{
    const QDBusMessage reply = Invoke(client, path, name, kRulesBusPut, {value});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << name << ": " << reply.errorMessage().toStdString();
    return reply.type() == QDBusMessage::ReplyMessage;
}

TEST(TransitionsBus, ARuleBringsTheSceneOnByATransitionOfItsTitle)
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
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CMfcglView* view = app.GetCanvasView();
        if (!view)
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("rules-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString canvas = RulesBusPath(Invoke(client, root, "ActiveCanvas", kRulesBusGet, {}));

        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        CWindow2D* window = orvia::test::AddBusLowerThird(*view, *scene);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(orvia::test::AddBusField(*window, 1, QStringLiteral("Guest"), QStringLiteral("Anna"), 10, 10), nullptr);

        // A transition "Grow" of the title that doubles its width.
        const QString sceneObject = RulesBusPath(Invoke(client, canvas, "Scene", kRulesBusGet, {}));
        const QString grow =
            RulesBusPath(Invoke(client, sceneObject, "AddTransition", kRulesBusMethod, {QStringLiteral("Grow"), false}));
        ASSERT_TRUE(grow.startsWith(QStringLiteral("/Orvia/Object/"))) << grow.toStdString();
        ASSERT_EQ(Invoke(client, grow, "AddNode", kRulesBusMethod, {QStringLiteral("Title")}).type(),
                  QDBusMessage::ReplyMessage);
        EXPECT_EQ(Value(Invoke(client, grow, "Name", kRulesBusGet, {})).toString(), QStringLiteral("Grow"));
        const QString title = RulesBusPath(Invoke(client, sceneObject, "Element", kRulesBusGet, {QStringLiteral("Title")}));
        for (const int frame : {0, 10}) {
            const QDBusMessage keyed =
                Invoke(client, title, "KeyFrame", kRulesBusMethod, {orvia::attr::XScale, frame, 2.0, 0});
            ASSERT_EQ(keyed.type(), QDBusMessage::ReplyMessage) << keyed.errorMessage().toStdString();
        }
        EXPECT_GE(Value(Invoke(client, grow, "AnimationLength", kRulesBusGet, {})).toInt(), 11);
        ASSERT_TRUE(RulesBusPut(client, sceneObject, "ActiveTransitionName", QStringLiteral("Default")));
        // Re-timed by name while another transition is active: "Grow" lasts
        // 31 frames, the active one keeps its length; and back to 11.
        const int activeLength = Value(Invoke(client, sceneObject, "AnimationLength", kRulesBusGet, {})).toInt();
        ASSERT_TRUE(RulesBusPut(client, grow, "AnimationLength", 31));
        EXPECT_EQ(Value(Invoke(client, grow, "AnimationLength", kRulesBusGet, {})).toInt(), 31);
        EXPECT_EQ(Value(Invoke(client, sceneObject, "AnimationLength", kRulesBusGet, {})).toInt(), activeLength);
        ASSERT_TRUE(RulesBusPut(client, grow, "AnimationLength", 11));
        EXPECT_EQ(Value(Invoke(client, grow, "AnimationLength", kRulesBusGet, {})).toInt(), 11);

        // A rule of the scene's rule set: on a read, when the scene has a
        // node "Title", the scene is brought on by "Grow".
        const QString rules = RulesBusPath(Invoke(client, sceneObject, "RulesManager", kRulesBusGet, {}));
        EXPECT_EQ(Value(Invoke(client, rules, "AddEmptyRule", kRulesBusMethod, {-1})).toInt(), 0);
        const QString rule = RulesBusPath(Invoke(client, rules, "GetRule", kRulesBusMethod, {0}));
        ASSERT_TRUE(RulesBusPut(client, rule, "Name", QStringLiteral("Grow when titled")));
        ASSERT_TRUE(RulesBusPut(client, rule, "OnEventRead", true));
        ASSERT_TRUE(RulesBusPut(client, rule, "HasIfResponse", true));
        ASSERT_TRUE(RulesBusPut(client, rule, "EffectInResponse", QStringLiteral("Grow")));
        EXPECT_EQ(Value(Invoke(client, rule, "AddEmptyCondition", kRulesBusMethod, {kByNameCondition, -1})).toInt(), 0);
        const QString condition = RulesBusPath(Invoke(client, rule, "GetCondition", kRulesBusMethod, {0}));
        ASSERT_TRUE(RulesBusPut(client, condition, "CheckType", kCheckNodeName));
        ASSERT_TRUE(RulesBusPut(client, condition, "Names", QStringLiteral("Title")));
        ASSERT_TRUE(RulesBusPut(client, condition, "CheckScenesInternal", true));
        EXPECT_TRUE(Value(Invoke(client, rules, "TestRule", kRulesBusMethod, {QStringLiteral("grow when titled")})).toBool());
        EXPECT_EQ(Value(Invoke(client, sceneObject, "EffectInHolderName", kRulesBusGet, {})).toString(), QString());

        EXPECT_TRUE(Value(Invoke(client, rules, "Evaluate", kRulesBusMethod, {kEvaluateOnRead})).toBool());
        EXPECT_EQ(Value(Invoke(client, sceneObject, "EffectInHolderName", kRulesBusGet, {})).toString(),
                  QStringLiteral("Grow"));

        // The role activates the transition: the title at its end is twice as wide.
        ASSERT_TRUE(RulesBusPut(client, sceneObject, "ActiveTransitionName", QStringLiteral("Effect In")));
        EXPECT_EQ(Value(Invoke(client, sceneObject, "ActiveTransitionName", kRulesBusGet, {})).toString(),
                  QStringLiteral("Grow"));
        const QString atEnd = RulesBusPath(Invoke(client, title, "AnimationState", kRulesBusMethod, {10, 0}));
        EXPECT_DOUBLE_EQ(Value(Invoke(client, atEnd, "XScale", kRulesBusGet, {})).toDouble(), 2.0);

        // Cut effects set from a plug-in's thread are applied on the
        // user-interface thread, which the caller waits for.
        auto* proxy = new orvia::automation::CSceneProxy(*scene);
        std::atomic<int> applied{-1};
        std::thread plugin([&] { applied = proxy->SetEffects(orvia::Variant(), orvia::Variant()) ? 1 : 0; });
        orvia::WaitPumping([&] { return applied.load() >= 0; }, 20000);
        plugin.join();
        proxy->Release();
        EXPECT_EQ(applied.load(), 1);
        EXPECT_EQ(log.Count("Effects", "Scene.SetEffects pline="), 1u);

        // A plug-in's effect in becomes the buffer's for its next take; when
        // the plug-in lets its scene object go on its own thread, the
        // user-interface thread withdraws the effect and the buffer's
        // default runs again.
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(scene->GetFrameBuffer());
        ASSERT_NE(buffer, nullptr);
        auto* factory = orvia::Service<orvia::IOutputCutEffectFactory>();
        ASSERT_NE(factory, nullptr);
        auto* dissolve = new orvia::automation::CFBEffectProxy(factory->CreateEffect(QStringLiteral("Dissolve"), 15, true), buffer);
        ASSERT_NE(dissolve->Effect(), nullptr);
        auto* holder = new orvia::automation::CSceneProxy(*scene);
        std::atomic<int> chosen{-1};
        std::thread chooser([&] {
            chosen = holder->SetEffects(orvia::DispatchValue(dissolve), orvia::Variant()) ? 1 : 0;
        });
        orvia::WaitPumping([&] { return chosen.load() >= 0; }, 20000);
        chooser.join();
        EXPECT_EQ(chosen.load(), 1);
        EXPECT_EQ(buffer->GetCurrentEffect(false), dissolve->Effect());
        dissolve->Release();
        std::atomic<bool> released{false};
        std::thread releaser([&] {
            holder->Release();
            released = true;
        });
        orvia::WaitPumping([&] { return released.load(); }, 20000);
        releaser.join();
        EXPECT_EQ(buffer->GetCurrentEffect(false), nullptr);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("rules-client"));
    server.Stop();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The first and the last frame FB1 publishes within 3 s of a take (the
// take's start and its end), and how many it published.
struct TransitionsAirTake
{
    std::optional<QImage> first;
    std::optional<QImage> last;
    int frames = 0;
};

TransitionsAirTake TransitionsAirFrames(orvia::test::BusAirFrames& air)
{
    TransitionsAirTake take;
    take.first = air.Newest(5000);
    take.last = take.first;
    take.frames = take.first ? 1 : 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (take.last && std::chrono::steady_clock::now() < until) {
        if (std::optional<QImage> next = air.Newest(20)) {
            take.last = next;
            ++take.frames;
        }
    }
    return take;
}

// The title's place, on the air frames of a take, at the take's start and
// at its end.
struct TransitionsAirMove
{
    QRect start;
    QRect end;
};

std::optional<TransitionsAirMove> TransitionsAirTitle(const TransitionsAirTake& take)
{
    if (!take.first || !take.last)
        return std::nullopt;
    return TransitionsAirMove{orvia::test::BusInkBox(*take.first), orvia::test::BusInkBox(*take.last)};
}

// The take of a message whose rule set's Evaluate made "Grow" its effect
// in comes on by "Grow": the title stands at the transition's end, half a
// unit right of where the take by the default transition shows it (and
// leaves it, unmoved).
TEST(TransitionsAirBus, AfterEvaluateTheTakeShowsTheRulesTransitionOnAir)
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
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CMfcglView* view = app.GetCanvasView();
        if (!view)
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("rules-air-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString canvas = RulesBusPath(Invoke(client, root, "ActiveCanvas", kRulesBusGet, {}));
        // The canvas's message: the lower third and its transition "Grow"
        // (the title moved right by half a unit over 10 frames), the default
        // transition active.
        const auto lowerThird = [&]() -> QString {
            CSceneGraph* scene = document->GetCurrentScene();
            CWindow2D* window = scene ? orvia::test::AddBusLowerThird(*view, *scene) : nullptr;
            if (!window || !orvia::test::AddBusField(*window, 1, QStringLiteral("Guest"), QStringLiteral("Anna"), 10, 10))
                return {};
            const QString sceneObject = RulesBusPath(Invoke(client, canvas, "Scene", kRulesBusGet, {}));
            const QString grow = RulesBusPath(
                Invoke(client, sceneObject, "AddTransition", kRulesBusMethod, {QStringLiteral("Grow"), false}));
            Invoke(client, grow, "AddNode", kRulesBusMethod, {QStringLiteral("Title")});
            const QString title =
                RulesBusPath(Invoke(client, sceneObject, "Element", kRulesBusGet, {QStringLiteral("Title")}));
            Invoke(client, title, "KeyFrame", kRulesBusMethod, {orvia::attr::XPosition, 0, 0.0, 0});
            Invoke(client, title, "KeyFrame", kRulesBusMethod, {orvia::attr::XPosition, 10, 0.5, 0});
            RulesBusPut(client, sceneObject, "ActiveTransitionName", QStringLiteral("Default"));
            // By the default transition the title stands where "Grow" starts.
            Invoke(client, title, "KeyFrame", kRulesBusMethod, {orvia::attr::XPosition, 0, 0.0, 0});
            return sceneObject;
        };
        // Half a unit moves the title some 200 pixels on FB1.
        constexpr int kGrowMovesAtLeast = 150;
        constexpr int kGrowMovesAtMost = 260;

        // Taken by the default transition: the title stays where it is.
        orvia::test::BusAirFrames air;
        const QString first = lowerThird();
        ASSERT_FALSE(first.isEmpty());
        ASSERT_EQ(Invoke(client, first, "Play", kRulesBusMethod, {1, 0}).type(), QDBusMessage::ReplyMessage);
        const std::optional<TransitionsAirMove> plain = TransitionsAirTitle(TransitionsAirFrames(air));
        ASSERT_TRUE(plain) << "FB1 publishes the first message";
        ASSERT_GT(plain->end.width(), 0) << "the title is on air";
        EXPECT_EQ(plain->end.left(), plain->start.left()) << "the default transition does not move the title";

        // The same lower third in the canvas's next message, with the rule:
        // on a read, when the scene has a "Title", bring it on by "Grow".
        const QString second = lowerThird();
        ASSERT_FALSE(second.isEmpty());
        ASSERT_NE(second, first) << "the take gave the canvas a new message";
        const QString rules = RulesBusPath(Invoke(client, second, "RulesManager", kRulesBusGet, {}));
        EXPECT_EQ(Value(Invoke(client, rules, "AddEmptyRule", kRulesBusMethod, {-1})).toInt(), 0);
        const QString rule = RulesBusPath(Invoke(client, rules, "GetRule", kRulesBusMethod, {0}));
        ASSERT_TRUE(RulesBusPut(client, rule, "OnEventRead", true));
        ASSERT_TRUE(RulesBusPut(client, rule, "HasIfResponse", true));
        ASSERT_TRUE(RulesBusPut(client, rule, "EffectInResponse", QStringLiteral("Grow")));
        EXPECT_EQ(Value(Invoke(client, rule, "AddEmptyCondition", kRulesBusMethod, {kByNameCondition, -1})).toInt(), 0);
        const QString condition = RulesBusPath(Invoke(client, rule, "GetCondition", kRulesBusMethod, {0}));
        ASSERT_TRUE(RulesBusPut(client, condition, "CheckType", kCheckNodeName));
        ASSERT_TRUE(RulesBusPut(client, condition, "Names", QStringLiteral("Title")));
        ASSERT_TRUE(RulesBusPut(client, condition, "CheckScenesInternal", true));
        EXPECT_TRUE(Value(Invoke(client, rules, "Evaluate", kRulesBusMethod, {kEvaluateOnRead})).toBool());
        ASSERT_EQ(Value(Invoke(client, second, "EffectInHolderName", kRulesBusGet, {})).toString(),
                  QStringLiteral("Grow"));

        // Its take comes on by "Grow": the title stands at the transition's
        // end (the frames read may start anywhere in the slide).
        ASSERT_EQ(Invoke(client, second, "Play", kRulesBusMethod, {1, 0}).type(), QDBusMessage::ReplyMessage);
        const TransitionsAirTake take = TransitionsAirFrames(air);
        const std::optional<TransitionsAirMove> grown = TransitionsAirTitle(take);
        ASSERT_TRUE(grown) << "FB1 publishes the second message";
        EXPECT_EQ(grown->end.width(), plain->end.width()) << "the title alone is on air at the end";
        const int moved = grown->end.left() - plain->end.left();
        EXPECT_GE(moved, kGrowMovesAtLeast) << "by the default transition at " << plain->end.left()
                                            << ", by \"Grow\" at " << grown->end.left() << " after " << take.frames
                                            << " frames";
        EXPECT_LE(moved, kGrowMovesAtMost) << "half a unit, not more";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("rules-air-client"));
    server.Stop();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
