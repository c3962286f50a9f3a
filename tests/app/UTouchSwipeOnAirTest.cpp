// A swipe on a multi-touch screen fires a hot spot of a message on air, in
// the running program: the multi-touch library of the "Plugins" folder with
// one simulated device ("Simulated Multi-Touch Devices" = 1), bound to FB1
// by its stored assignment, in lift-off mode. A bus client gives "Logo" a
// hot spot over the whole output that asks for the swipe "N" and activates
// "Logo Out"; the message is read to air over the remote interface; a tap
// changes nothing, a swipe up switches "Logo" to "Logo Out".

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
#include "touch/utouch/UTouchOverlayLayer.h"
#include "AutomationBusClient.h"
#include "RemoteCommandFeed.h"
#include "TouchHotSpotClient.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace utouch_swipe_on_air_test {

constexpr int32_t kNorthGesture = 1;

// The stored settings this test sets, put back as they were when it ends.
class SwipeSettings
{
public:
    SwipeSettings()
    {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        m_assignment = store.GetProfileString(kSection, QStringLiteral("Touch Framebuffer 1"));
        store.WriteProfileString(kSection, QStringLiteral("Touch Framebuffer 1"), QStringLiteral("UTouch - 101"));
        SetInt(QStringLiteral("Simulated Multi-Touch Devices"), 1);
        SetInt(QStringLiteral("OnLiftoff"), 1);
        SetInt(QStringLiteral("OnTouchdown"), 0);
    }
    ~SwipeSettings()
    {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        store.WriteProfileString(kSection, QStringLiteral("Touch Framebuffer 1"), m_assignment);
        for (const auto& [entry, value] : m_before)
            store.WriteProfileInt(kSection, entry, value);
    }

private:
    inline static const QString kSection = QStringLiteral("Preferences");
    void SetInt(const QString& entry, int value)
    {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        m_before.emplace_back(entry, store.GetProfileInt(kSection, entry, entry == QStringLiteral("OnTouchdown") ? 1 : 0));
        store.WriteProfileInt(kSection, entry, value);
    }
    QString m_assignment;
    std::vector<std::pair<QString, int>> m_before;
};

// The settings are in place before the program starts and put back after
// it ends.
class UTouchSwipeOnAir : public orvia::test::ProgramOnBusTest
{
    SwipeSettings m_settings;
};

TEST_F(UTouchSwipeOnAir, ASwipeUpFiresTheHotSpotThatAsksForNorth)
{
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
    ASSERT_NE(fb1, nullptr);
    ASSERT_EQ(App().GetTouchLibraries()->UTouchSensors().Entries().size(), 1u)
        << "loaded " << App().GetTouchLibraries()->UTouchSensors().Library().IsLoaded();
    bool utouchLayer = false;
    fb1->WithOverlayLayer([&](orvia::IOverlayLayer& layer) {
        utouchLayer = dynamic_cast<orvia::touch::CUTouchOverlayLayer*>(&layer) != nullptr;
    });
    ASSERT_TRUE(utouchLayer) << "FB1's stored assignment names the simulated device";

    CSceneGraph* scene = fb1->GetScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(orvia::test::AddLogoHotSpot(*scene, QStringLiteral("Swipe Logo"), BusAddress(), kNorthGesture));

    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString((folder / "00000007.orv").string())));
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);
    CCommandBuffer buffer;
    orvia::test::TouchReplies connection;
    orvia::test::FeedRemoteCommand(*processor, buffer, connection, "Y\\7\xF8\\\\\r");
    orvia::CSceneManager& output = *fb1->GetOutputSceneManager();
    CSceneGraph* onAir = nullptr;
    ASSERT_TRUE(orvia::WaitPumping(
        [&] {
            onAir = orvia::test::TouchSceneOnAir(output, QStringLiteral("Swipe Logo"));
            return onAir && output.GetPlayedFrames() > 0;
        },
        30000));
    ASSERT_NE(onAir->GetActiveTransformName(), QStringLiteral("Logo Out"));

    const orvia::touch::CMultiTouchLibrary& library = App().GetTouchLibraries()->UTouchSensors().Library();
    constexpr int32_t kDevice = 101;
    // A tap asks for "Select", which this hot spot does not take.
    ASSERT_EQ(library.SimulateTouchDevice(kDevice, 1, 0, 960, 540), 1);
    ASSERT_EQ(library.SimulateTouchDevice(kDevice, 3, 0, 960, 540), 1);
    orvia::WaitPumping([] { return false; }, 500);
    EXPECT_NE(onAir->GetActiveTransformName(), QStringLiteral("Logo Out"));
    // A swipe up, slower than a flick.
    ASSERT_EQ(library.SimulateTouchDevice(kDevice, 1, 0, 960, 900), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    ASSERT_EQ(library.SimulateTouchDevice(kDevice, 3, 0, 960, 100), 1);
    EXPECT_TRUE(orvia::WaitPumping([&] { return onAir->GetActiveTransformName() == QStringLiteral("Logo Out"); },
                                   30000))
        << "Logo is still in " << onAir->GetActiveTransformName().toStdString();
}

} // namespace utouch_swipe_on_air_test
