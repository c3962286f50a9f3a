// Followers read over telnet and taken to air: a message of three pictures,
// the second following the first and the third the second (each placed as
// keys, its left on its reference's right), saved after the first box
// moved, so that the followers' stored keys are where the first box used to
// be. Read into FB1 and taken, each follower sits where its reference now
// says: the output runs the scene's auto-follow pass as the canvas does.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "views/MfcglView.h"
#include "objects2d/2DObjectPrimitive.h"
#include "LoopbackTelnet.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace auto_follow_telnet_on_air_test {

namespace telnet = orvia::test::telnet;

double FollowAirX(CNode& node)
{
    CAnimationState* state = node.GetAnimationState(node.GetStartFrame(), 0, false);
    return state ? state->GetAttribute(orvia::attr::XPosition, true) : 0.0;
}

CNode* FollowAirNode(CSceneGraph* scene, const char* name)
{
    return scene ? scene->FindNodeW(QString::fromLatin1(name), nullptr) : nullptr;
}

// Not run yet: in the headless program the relations as keys do not place
// the followers on the canvas either (SetAutoFollow answers false: the
// reference measures empty before a frame is drawn), so the on-air part is
// never reached.
TEST(AutoFollowTelnetOnAir, DISABLED_FollowersReadAndTakenSitWhereTheirReferencesNowSay)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const orvia::test::TempDir dir;
    const std::string messages = dir.file("messages");
    std::filesystem::create_directories(messages);
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);

    // Three boxes of the test object library, the second following the
    // first and the third the second, each as keys.
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* canvas = document->GetCurrentScene();
    ASSERT_NE(canvas, nullptr);
    // The boxes: pictures of 40 x 20 pixels.
    const QString picture = QString::fromStdString(dir.file("box.png"));
    QImage pixels(40, 20, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    ASSERT_TRUE(pixels.save(picture));
    const char* names[] = {"Reference", "First follower", "Second follower"};
    CNode* boxes[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto* image = new C2DObjectPrimitive;
        boxes[i] = new CNode(image, canvas, true);
        boxes[i]->SetName(QString::fromLatin1(names[i]));
        ASSERT_GE(canvas->AddLink(boxes[i], nullptr, -1, true), 0);
        ASSERT_TRUE(image->SetImageFile(picture, false));
        image->UpdateGeometry();
        boxes[i]->SetKeyFrame(orvia::attr::XPosition, boxes[i]->GetStartFrame(), 0.0, -1, 0, nullptr, true);
    }
    // The boxes are measured in the canvas's context.
    if (CMfcglView* view = app.GetCanvasView())
        view->EnsureContextCurrent();
    for (int i = 1; i < 3; ++i) {
        CAutoFollowSettings follow;
        follow.referenceName = QString::fromLatin1(names[i - 1]);
        follow.referenceKind = CAutoFollowSettings::kKindName;
        follow.anchor = {2, -1, -1};
        follow.connect = {0, -1, -1};
        follow.flags = 8u | CAutoFollowSettings::kFlagAsKeys;
        EXPECT_TRUE(boxes[i]->SetAutoFollow(&follow)) << names[i];
    }
    const double firstPlaced = FollowAirX(*boxes[1]);
    const double secondPlaced = FollowAirX(*boxes[2]);
    ASSERT_GT(secondPlaced, firstPlaced) << "placed one after the other";
    // The reference moves on; the followers' keys stay where they were placed.
    constexpr double kMoved = -0.5;
    boxes[0]->SetKeyFrame(orvia::attr::XPosition, boxes[0]->GetStartFrame(), FollowAirX(*boxes[0]) + kMoved, -1, 0,
                          nullptr, true);
    ASSERT_DOUBLE_EQ(FollowAirX(*boxes[1]), firstPlaced);
    const std::filesystem::path file = std::filesystem::path(messages) / "00000044.orv";
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString(file.string())));

    int client = -1;
    ASSERT_TRUE(telnet::WhileServing([&] {
        client = telnet::ConnectTo(port);
        if (client >= 0)
            telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
    }));
    ASSERT_GE(client, 0) << "no telnet session on port " << port;
    std::string reply;
    EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, "Y\\44\xF8\\\\\r"); }));
    EXPECT_EQ(reply, "*\r\n");
    EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, "Y\\\xD5\xF9\\\\\r"); }));
    EXPECT_EQ(reply, "*\r\n");
    QCoreApplication::processEvents();

    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(fb1, nullptr);
    orvia::CPlayItem* item = fb1->GetOutputSceneManager()->GetActiveItem();
    CSceneGraph* air = item ? item->GetScene() : nullptr;
    ASSERT_NE(air, nullptr) << "nothing on air";
    CNode* first = FollowAirNode(air, names[1]);
    CNode* second = FollowAirNode(air, names[2]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(FollowAirX(*first), firstPlaced + kMoved, 1e-6) << "the first follower stays where it was stored";
    EXPECT_NEAR(FollowAirX(*second), secondPlaced + kMoved, 1e-6) << "the second follower follows the first";

    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace auto_follow_telnet_on_air_test
