// Followers as keys placed before any frame is drawn, in the program
// without a canvas view; and followers read over telnet and taken to air: a message of three pictures,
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

// Three pictures of 40 x 20 pixels on the canvas, the second following the
// first and the third the second, each as keys (its left on its
// reference's right), set as automation sets them: before any frame is
// drawn, in the program without a canvas view.
void MakeFollowingBoxes(CSceneGraph* canvas, const std::string& picture, CNode* boxes[3], bool placed[3])
{
    const char* names[] = {"Reference", "First follower", "Second follower"};
    QImage pixels(40, 20, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    ASSERT_TRUE(pixels.save(QString::fromStdString(picture)));
    for (int i = 0; i < 3; ++i) {
        auto* image = new C2DObjectPrimitive;
        boxes[i] = new CNode(image, canvas, true);
        boxes[i]->SetName(QString::fromLatin1(names[i]));
        ASSERT_GE(canvas->AddLink(boxes[i], nullptr, -1, true), 0);
        ASSERT_TRUE(image->SetImageFile(QString::fromStdString(picture), false));
        image->UpdateGeometry();
        boxes[i]->SetKeyFrame(orvia::attr::XPosition, boxes[i]->GetStartFrame(), 0.0, -1, 0, nullptr, true);
    }
    placed[0] = true;
    for (int i = 1; i < 3; ++i) {
        CAutoFollowSettings follow;
        follow.referenceName = QString::fromLatin1(names[i - 1]);
        follow.referenceKind = CAutoFollowSettings::kKindName;
        follow.anchor = {2, -1, -1};
        follow.connect = {0, -1, -1};
        follow.flags = 8u | CAutoFollowSettings::kFlagAsKeys;
        placed[i] = boxes[i]->SetAutoFollow(&follow);
    }
}

// The relations are placed before the first frame: the boxes are measured
// in a context made for the measurement.
TEST(AutoFollowTelnetOnAir, FollowersAsKeysArePlacedBeforeAnyFrameIsDrawn)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const orvia::test::TempDir dir;
    orvia::test::ProgramArguments commandLine{"--headless"};
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    ASSERT_EQ(app.GetCanvasView(), nullptr) << "no canvas view lends its context";
    CSceneGraph* canvas = app.GetTimelineDoc()->GetCurrentScene();
    ASSERT_NE(canvas, nullptr);
    CNode* boxes[3] = {};
    bool placed[3] = {};
    MakeFollowingBoxes(canvas, dir.file("box.png"), boxes, placed);
    EXPECT_TRUE(placed[1]);
    EXPECT_TRUE(placed[2]);
    const double reference = FollowAirX(*boxes[0]);
    const double first = FollowAirX(*boxes[1]);
    const double second = FollowAirX(*boxes[2]);
    EXPECT_GT(first, reference);
    EXPECT_NEAR(second - first, first - reference, 1e-6) << "boxes of one width, one after the other";
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The output places a joining message's followers as the canvas does before
// its play: without that pass the followers went on air with the keys they
// were stored with. A suite of its own: it starts a second program.
TEST(AutoFollowTelnetTakeOnAir, FollowersReadAndTakenSitWhereTheirReferencesNowSay)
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

    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* canvas = document->GetCurrentScene();
    ASSERT_NE(canvas, nullptr);
    const char* names[] = {"Reference", "First follower", "Second follower"};
    CNode* boxes[3] = {};
    bool placed[3] = {};
    MakeFollowingBoxes(canvas, dir.file("box.png"), boxes, placed);
    ASSERT_TRUE(placed[1] && placed[2]);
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
    CNode* reference = FollowAirNode(air, names[0]);
    ASSERT_NE(reference, nullptr);
    EXPECT_NEAR(FollowAirX(*reference), kMoved, 1e-6) << "the message read is the one saved";
    EXPECT_NEAR(FollowAirX(*first), firstPlaced + kMoved, 1e-6) << "the first follower follows the moved reference";
    EXPECT_NEAR(FollowAirX(*second), secondPlaced + kMoved, 1e-6) << "the second follower follows the first";

    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace auto_follow_telnet_on_air_test
