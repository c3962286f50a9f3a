// A touch on the touch monitor fires a hot spot of a message on air, in the
// running program (its windows on Qt's offscreen platform): a bus client
// gives the element "Logo" of the canvas message a hot spot over the whole
// output that activates "Logo Out"; the message, saved with its hot spots,
// is read and taken to air by number over the remote interface; the touch
// monitor (a secondary screen beside the desktop, a simulated touch screen)
// is FB1's, whose own window stands on it, and a touch there switches
// "Logo" on air to "Logo Out".

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "platform/messaging/Messaging.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "remote/CommandBuffer.h"
#include "remote/VLCmdProcess.h"
#include "scene/graph/SceneGraph.h"
#include "support/app/InProcessProgram.h"
#include "touch/TouchLibraries.h"
#include "touch/hid/TouchWindow.h"
#include "AutomationBusClient.h"
#include "RemoteCommandFeed.h"
#include "TouchHotSpotClient.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace touch_hot_spot_on_air_test {

const QRect kTouchMonitorRect(1920, 0, 800, 600);

// The window of output `number` ("Frame Buffer %d").
QWidget* OutputWindow(int32_t number)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("VIRTUAL OUTPUT")
            && window->windowTitle() == QStringLiteral("Frame Buffer %1").arg(number))
            return window;
    }
    return nullptr;
}

orvia::touch::CTouchWindow* VisibleTouchWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* touch = dynamic_cast<orvia::touch::CTouchWindow*>(window); touch && touch->isVisible())
            return touch;
    }
    return nullptr;
}

class TouchHotSpotOnAir : public orvia::test::ProgramOnBusTest
{
};

TEST_F(TouchHotSpotOnAir, ATouchOnTheTouchMonitorActivatesTheHotSpotsTransition)
{
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
    ASSERT_NE(fb1, nullptr);
    CSceneGraph* scene = fb1->GetScene();
    ASSERT_NE(scene, nullptr);
    // The client's hot spot: the whole output, an activation of "Logo Out".
    ASSERT_TRUE(orvia::test::AddLogoHotSpot(*scene, QStringLiteral("Touch Logo"), BusAddress(), -1));

    // Saved as message 6 with its hot spots, read and taken to air by number.
    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString((folder / "00000006.orv").string())));
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);
    CCommandBuffer buffer;
    orvia::test::TouchReplies connection;
    orvia::test::FeedRemoteCommand(*processor, buffer, connection, "Y\\6\xF8\\\\\r");
    orvia::CSceneManager& output = *fb1->GetOutputSceneManager();
    CSceneGraph* onAir = nullptr;
    ASSERT_TRUE(orvia::WaitPumping(
        [&] {
            onAir = orvia::test::TouchSceneOnAir(output, QStringLiteral("Touch Logo"));
            return onAir && output.GetPlayedFrames() > 0 && !fb1->IsPlaying();
        },
        30000));
    ASSERT_NE(onAir->GetActiveTransformName(), QStringLiteral("Logo Out"));

    // FB1's touch monitor, as its assignment names it.
    orvia::touch::CTouchLibraries* touch = App().GetTouchLibraries();
    ASSERT_NE(touch, nullptr);
    QPointingDevice* device = QTest::createTouchDevice();
    touch->SetScreenSource(
        [] { return orvia::touch::CHidSensors::Screen{QStringLiteral("DP-2"), kTouchMonitorRect}; },
        [] { return true; });
    touch->Initialize();
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Preferences"),
                                                  QStringLiteral("Touch Framebuffer 1"),
                                                  QStringLiteral("HIDTouchScreen"));
    fb1->SetOverlayLayer(touch->CreateOverlayLayer(1));
    ASSERT_TRUE(fb1->HasOverlayLayer());
    // FB1 shows on a window of its own: that window, standing on the
    // touch monitor, takes the touches; no touch window is made.
    EXPECT_EQ(VisibleTouchWindow(), nullptr);
    QWidget* window = OutputWindow(1);
    ASSERT_NE(window, nullptr);
    window->setGeometry(kTouchMonitorRect);
    QTest::touchEvent(window, device).press(0, QPoint(400, 300), window);
    QTest::touchEvent(window, device).release(0, QPoint(400, 300), window);
    EXPECT_TRUE(orvia::WaitPumping([&] { return onAir->GetActiveTransformName() == QStringLiteral("Logo Out"); },
                                   30000))
        << "Logo is still in " << onAir->GetActiveTransformName().toStdString();
    fb1->SetOverlayLayer(nullptr);
}

} // namespace touch_hot_spot_on_air_test
