// The UTouch family: swipe gestures, the multi-touch library's binding, and
// the layer fed by the tree's multi-touch library through its simulated
// devices (each touch reaches the family's callback before the library's
// entry returns).

#include "platform/registry/RegistryStore.h"
#include "touch/TouchLibraries.h"
#include "touch/TouchMode.h"
#include "touch/utouch/MultiTouchLibrary.h"
#include "touch/utouch/UTouchOverlayLayer.h"
#include "touch/utouch/UTouchRecord.h"
#include "touch/utouch/UTouchSensors.h"
#include "touch/utouch/UTouchSwipeGesture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace utouch_test {

using orvia::touch::CMultiTouchLibrary;
using orvia::touch::COverlayLayer;
using orvia::touch::CUTouchOverlayLayer;
using orvia::touch::CUTouchSensors;
using orvia::touch::CUTouchSwipeGesture;
using orvia::touch::TouchMode;
using orvia::touch::UTouchRecord;

UTouchRecord Record(float x, float y, int32_t state)
{
    UTouchRecord record;
    record.SetX(x);
    record.SetY(y);
    record.SetState(state);
    return record;
}

// The name a stroke from (x0, y0) to (x1, y1) lasting `milliseconds` gives,
// or "-" for none.
std::string Swipe(float x0, float y0, float x1, float y1, uint32_t milliseconds)
{
    CUTouchSwipeGesture gesture(0.0f, 0.0f);
    constexpr uint32_t kStart = 10000;
    EXPECT_FALSE(gesture.Process(Record(x0, y0, UTouchRecord::kStateDown), kStart));
    if (!gesture.Process(Record(x1, y1, UTouchRecord::kStateUp), kStart + milliseconds))
        return "-";
    return gesture.GetName().toStdString();
}

TEST(UTouchSwipe, TimeMakesFlicksSwipesOrNothing)
{
    struct Case
    {
        uint32_t milliseconds;
        const char* name;
    };
    const Case cases[] = {{0, "NFlick"}, {750, "NFlick"}, {751, "N"}, {2500, "N"}, {2501, "-"}};
    for (const Case& c : cases)
        EXPECT_EQ(Swipe(0.5f, 0.5f, 0.5f, 0.5f, c.milliseconds), c.name) << c.milliseconds << " ms at one point";
}

TEST(UTouchSwipe, DirectionsByBearing)
{
    struct Case
    {
        float x1, y1;
        const char* name;
    };
    const Case cases[] = {{0.5f, 0.9f, "N"}, {0.9f, 0.5f, "E"}, {0.5f, 0.1f, "S"}, {0.1f, 0.5f, "W"},
                          {0.8f, 0.8f, "NE"}, {0.2f, 0.8f, "NW"}, {0.8f, 0.2f, "SE"}, {0.2f, 0.2f, "SW"}};
    for (const Case& c : cases)
        EXPECT_EQ(Swipe(0.5f, 0.5f, c.x1, c.y1, 1000), c.name) << "to " << c.x1 << ", " << c.y1;
    EXPECT_EQ(Swipe(0.5f, 0.1f, 0.5f, 0.9f, 300), "NFlick");
    EXPECT_EQ(Swipe(0.9f, 0.5f, 0.1f, 0.5f, 300), "WFlick");
}

TEST(UTouchSwipe, BearingsOnABoundFallIntoTheSectorBefore)
{
    EXPECT_EQ(CUTouchSwipeGesture::DirectionOfBearing(0.3927), 3) << "N";
    EXPECT_EQ(CUTouchSwipeGesture::DirectionOfBearing(0.3928), 1) << "NE";
    EXPECT_EQ(CUTouchSwipeGesture::DirectionOfBearing(5.8906), 3) << "N";
    EXPECT_EQ(CUTouchSwipeGesture::DirectionName(0), QString());
    EXPECT_EQ(CUTouchSwipeGesture::DirectionName(17), QString());
    EXPECT_EQ(CUTouchSwipeGesture::DirectionName(16), QStringLiteral("SFlick"));
}

TEST(UTouchSwipe, EachStrokeHasAPathOfItsOwn)
{
    CUTouchSwipeGesture gesture(0.0f, 0.0f);
    gesture.Process(Record(0.1f, 0.1f, UTouchRecord::kStateDown), 0);
    gesture.Process(Record(0.1f, 0.5f, 2), 10);
    ASSERT_TRUE(gesture.Process(Record(0.1f, 0.9f, UTouchRecord::kStateUp), 20));
    EXPECT_EQ(gesture.Path().size(), 3u);
    gesture.Process(Record(0.7f, 0.7f, UTouchRecord::kStateDown), 30);
    ASSERT_TRUE(gesture.Process(Record(0.9f, 0.7f, UTouchRecord::kStateUp), 40));
    EXPECT_EQ(gesture.GetName(), QStringLiteral("EFlick"));
    EXPECT_EQ(gesture.Path(), (std::vector<QPointF>{QPointF(0.7f, 0.7f), QPointF(0.9f, 0.7f)}));
    // Moves with no touch-down lengthen no path without bound.
    for (uint32_t i = 0; i < 20000; ++i)
        gesture.Process(Record(0.5f, 0.5f, 2), 50 + i);
    EXPECT_LE(gesture.Path().size(), 4096u);
}

// ---- the binding ----

int32_t g_bindingCount = 0;
int32_t BindingCount()
{
    return g_bindingCount;
}

TEST(MultiTouchBinding, MissingLibraryOrEntriesAnswerZero)
{
    const CMultiTouchLibrary none;
    EXPECT_FALSE(none.IsUTouchPresent());
    EXPECT_EQ(none.GetConnectedDeviceCount(), 0);
    EXPECT_EQ(none.OpenDevice(1, nullptr), 0);
    float x = 0, y = 0, x1 = 0, y1 = 0;
    EXPECT_EQ(none.GetTouchScreenDimensions(1, &x, &y, &x1, &y1), 0);
    EXPECT_EQ(none.SimulateTouchDevice(0, 0, 0, 1, 1), 0);

    CMultiTouchLibrary::Table table;
    table.entries[CMultiTouchLibrary::kGetConnectedDeviceCount] = reinterpret_cast<void*>(&BindingCount);
    g_bindingCount = 2;
    EXPECT_TRUE(CMultiTouchLibrary(table).IsUTouchPresent());
    g_bindingCount = 0;
    EXPECT_FALSE(CMultiTouchLibrary(table).IsUTouchPresent());
    CMultiTouchLibrary::Table withoutCount;
    withoutCount.entries[CMultiTouchLibrary::kGetConnectedDeviceID] = reinterpret_cast<void*>(&BindingCount);
    EXPECT_FALSE(CMultiTouchLibrary(withoutCount).IsUTouchPresent()) << "devices, but no count entry";
}

TEST(MultiTouchBinding, TheTableNamesItsEntriesAsTheLibraryDoes)
{
    EXPECT_STREQ(CMultiTouchLibrary::kEntryNames[0], "SetConnectEventHandler");
    EXPECT_STREQ(CMultiTouchLibrary::kEntryNames[35], "SetDlbClickTime");
    EXPECT_STREQ(CMultiTouchLibrary::kEntryNames[36], "GetDblClickTime");
    EXPECT_STREQ(CMultiTouchLibrary::kEntryNames[43], "GetCalibrationPoints");
    EXPECT_STREQ(CMultiTouchLibrary::kEntryNames[CMultiTouchLibrary::kGetTouch], "GetTouch");
    EXPECT_STREQ(CMultiTouchLibrary::kEntryNames[CMultiTouchLibrary::kSetReportMode], "SetReportMode");
    EXPECT_STREQ(CMultiTouchLibrary::kEntryNames[CMultiTouchLibrary::kGetTouchScreenDimensions],
                 "GetTouchScreenDimensions");
}

TEST(MultiTouchBinding, ALibraryOutsideThePluginFolderIsRefused)
{
    CMultiTouchLibrary library;
    EXPECT_FALSE(library.Load("/tmp/no-such-plugins-folder"));
    EXPECT_FALSE(library.IsLoaded());
    ASSERT_TRUE(library.Load(ORVIA_TEST_PLUGINS_FOLDER));
    EXPECT_TRUE(library.HasEntry(CMultiTouchLibrary::kGetTouch));
}

// ---- the layer, over the tree's library ----

class UTouchLayer : public ::testing::Test
{
protected:
    static constexpr float kWidth = CUTouchSensors::kSimulatedWidth;
    static constexpr float kHeight = CUTouchSensors::kSimulatedHeight;

    void SetUp() override
    {
        m_sensors.Start(ORVIA_TEST_PLUGINS_FOLDER, 1);
        ASSERT_TRUE(m_sensors.IsPresent());
        ASSERT_FALSE(m_sensors.Entries().empty());
        m_device = m_sensors.Entries().front().sensor->GetDeviceId();
        m_layer = MakeLayer(1);
        m_layer->AddSensor(m_sensors.Entries().front().sensor);
        TouchMode::SetLiftoffMode(true);
    }
    void TearDown() override
    {
        m_layer.reset();
        m_sensors.Stop();
        TouchMode::SetLiftoffMode(true);
    }

    std::unique_ptr<CUTouchOverlayLayer> MakeLayer(int32_t number)
    {
        return std::make_unique<CUTouchOverlayLayer>(
            number,
            [this](int32_t output, QPointF point) {
                m_log.push_back("point " + std::to_string(output) + " " + std::to_string(point.x()) + " "
                                + std::to_string(point.y()));
            },
            [this](int32_t output, const std::vector<QPointF>& points, const QString& name) {
                m_log.push_back("gesture " + std::to_string(output) + " " + name.toStdString() + " "
                                + std::to_string(points.size()));
            },
            &m_sensors);
    }

    void Touch(int32_t state, float x, float y)
    {
        ASSERT_EQ(m_sensors.Library().SimulateTouchDevice(m_device, state, 0, x, y), 1);
    }

    CUTouchSensors m_sensors;
    int32_t m_device = 0;
    std::unique_ptr<CUTouchOverlayLayer> m_layer;
    std::vector<std::string> m_log;
};

TEST_F(UTouchLayer, TheTopEdgeArrivesAsOne)
{
    TouchMode::SetLiftoffMode(false);
    m_layer->BeginPlay();
    Touch(1, 960, 0);
    m_layer->Update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"point 1 0.500000 1.000000"}));
}

TEST_F(UTouchLayer, InLiftOffModeTheGestureComesBeforeItsPoint)
{
    m_layer->BeginPlay();
    Touch(1, 960, 900);
    Touch(3, 960, 100);
    m_layer->Update();
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[0], "gesture 1 NFlick 2");
    EXPECT_EQ(m_log[1].rfind("point 1 0.500000 0.907", 0), 0u) << m_log[1];
}

TEST_F(UTouchLayer, TouchDownModeNeverDeliversGestures)
{
    TouchMode::SetLiftoffMode(false);
    m_layer->BeginPlay();
    Touch(1, 960, 900);
    Touch(3, 960, 100);
    m_layer->Update();
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].rfind("point 1 0.500000 0.166", 0), 0u) << m_log[0];
    EXPECT_NEAR(m_layer->GetTouchLocation().y(), 1.0 - 100.0 / 1080.0, 1e-4) << "the lift-off moves the marker";
}

TEST_F(UTouchLayer, CalibratingCapturesTouchDownsUnmapped)
{
    TouchMode::SetLiftoffMode(false);
    auto* calibrator = m_layer->GetCalibrator();
    calibrator->SetRect(0.1f, 0.2f, 0.2f, 0.1f);
    int32_t captured = 0;
    const orvia::touch::COverlayCalibrator::CaptureTarget target{[] { return 0; }, [&captured] { ++captured; }};
    calibrator->SetCaptureTarget(&target);
    calibrator->SetCalibrating(true);
    m_layer->BeginPlay();
    Touch(1, 480, 270);
    Touch(3, 480, 270);
    m_layer->Update();
    calibrator->SetCalibrating(false);
    calibrator->SetCaptureTarget(nullptr);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(captured, 1);
    float x = 0, y = 0;
    ASSERT_TRUE(calibrator->GetCorner(0, &x, &y));
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.75f);
}

TEST_F(UTouchLayer, TouchesOutsideAPlayAreDropped)
{
    Touch(1, 960, 540);
    Touch(3, 960, 540);
    m_layer->BeginPlay();
    m_layer->Update();
    EXPECT_TRUE(m_log.empty()) << "before the first play";
    m_layer->EndPlay();
    Touch(1, 960, 540);
    Touch(3, 960, 540);
    m_layer->Update();
    EXPECT_TRUE(m_log.empty()) << "after the play";
}

TEST_F(UTouchLayer, ADeviceBoundElsewhereMovesAndOnlyItsLayerHearsIt)
{
    std::unique_ptr<CUTouchOverlayLayer> second = MakeLayer(2);
    second->AddSensor(m_sensors.Entries().front().sensor);
    EXPECT_EQ(m_sensors.Entries().front().output, 2);
    EXPECT_EQ(m_layer->GetTouchScreenName(), QString());
    EXPECT_EQ(second->GetTouchScreenName(), QStringLiteral("UTouch - %1").arg(m_device));
    m_layer->BeginPlay();
    second->BeginPlay();
    Touch(1, 0, 0);
    Touch(3, 0, 0);
    m_layer->Update();
    second->Update();
    ASSERT_FALSE(m_log.empty());
    for (const std::string& line : m_log)
        EXPECT_NE(line.find(" 2 "), std::string::npos) << line;
    second.reset();
    EXPECT_EQ(m_sensors.Entries().front().output, -1) << "its layer gone, the device is free";
}

TEST_F(UTouchLayer, TheStoredAssignmentBindsTheNewLayer)
{
    const QString name = QStringLiteral("UTouch - %1").arg(m_device);
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Preferences"), QStringLiteral("Touch Framebuffer 3"),
                                                  name);
    std::unique_ptr<CUTouchOverlayLayer> third = MakeLayer(3);
    EXPECT_EQ(third->GetTouchScreenName(), name);
    third->AttachTouchScreen(QString());
    EXPECT_EQ(third->GetTouchScreenName(), QString());
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Preferences"), QStringLiteral("Touch Framebuffer 3"),
                                                  QString());
}

TEST_F(UTouchLayer, ADeviceThatGoesLeavesTheRegistryButItsSensorLives)
{
    orvia::touch::CUTouchSensor* sensor = m_sensors.Entries().front().sensor;
    const int32_t made = m_sensors.Library().SimulateTouchDevice(0, 0, 0, 100, 100);
    ASSERT_GT(made, 0);
    EXPECT_EQ(m_sensors.Entries().size(), 2u) << "a device that connects later gets a sensor";
    Touch(0, 0, 0);
    ASSERT_EQ(m_sensors.Entries().size(), 1u);
    EXPECT_EQ(m_sensors.Entries().front().sensor->GetDeviceId(), made);
    EXPECT_EQ(sensor->GetDeviceId(), m_device) << "still readable by whoever held it";
}

TEST(UTouchFamily, TheLibrariesListItsSensorsWithTheirKindsLayer)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Preferences"), QStringLiteral("Simulated Multi-Touch Devices"), 2);
    {
        orvia::touch::CTouchLibraries libraries;
        libraries.SetLibraryFolder(ORVIA_TEST_PLUGINS_FOLDER);
        libraries.SetScreenSource([] { return std::nullopt; }, [] { return false; });
        libraries.Initialize();
        const auto sensors = libraries.CollectTouchSensors();
        ASSERT_EQ(sensors.size(), 2u);
        EXPECT_EQ(sensors[0].sensor->GetKind(), 2);
        EXPECT_TRUE(sensors[0].sensor->GetName().startsWith(QStringLiteral("UTouch - ")));
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Preferences"), QStringLiteral("Touch Framebuffer 1"),
                                                      sensors[1].sensor->GetName());
        std::unique_ptr<orvia::IOverlayLayer> layer = libraries.CreateOverlayLayer(1);
        auto* utouch = dynamic_cast<CUTouchOverlayLayer*>(layer.get());
        ASSERT_NE(utouch, nullptr);
        EXPECT_EQ(utouch->GetKind(), COverlayLayer::kKindUTouch);
        EXPECT_EQ(libraries.GetTouchScreens().size(), 2u);
        EXPECT_EQ(libraries.CollectTouchSensors()[1].output, 1);
        layer.reset();
        libraries.Shutdown();
        EXPECT_TRUE(libraries.CollectTouchSensors().empty());
    }
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Preferences"), QStringLiteral("Simulated Multi-Touch Devices"), 0);
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Preferences"), QStringLiteral("Touch Framebuffer 1"),
                                                  QString());
}

} // namespace utouch_test
