// The HID touch layer: the touch window on the first secondary screen,
// which touches of a simulated touch screen it delivers, where they land,
// and the sensor it binds.

#include "platform/registry/RegistryStore.h"
#include "support/WidgetApplication.h"
#include "touch/TouchLibraries.h"
#include "touch/TouchMode.h"
#include "touch/hid/HidOverlayLayer.h"
#include "touch/hid/TouchWindow.h"

#include <QApplication>
#include <QPointingDevice>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using orvia::touch::CHidOverlayLayer;
using orvia::touch::CHidSensors;
using orvia::touch::COverlayLayer;
using orvia::touch::CTouchLibraries;
using orvia::touch::CTouchWindow;
using orvia::touch::TouchMode;
using orvia::IOverlayLayer;
using orvia::ITouchScreenMap;

// The touch monitor: 1280 x 720 to the right of a 1920-wide desktop.
const QRect kTouchMonitor(1920, 0, 1280, 720);

class HidTouch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Preferences"));
        TouchMode::SetLiftoffMode(false);
        m_device = QTest::createTouchDevice();
        m_libraries = std::make_unique<CTouchLibraries>();
        m_libraries->SetScreenSource([] { return CHidSensors::Screen{QStringLiteral("HDMI-2"), kTouchMonitor}; },
                                     [] { return true; });
        m_libraries->SetOutputSource([this](int32_t number, QPointF point) {
            numbers.push_back(number);
            points.push_back(point);
        });
        m_libraries->Initialize();
    }
    void TearDown() override
    {
        m_libraries.reset();
        TouchMode::SetLiftoffMode(false);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The layer for output 1 when its assignment names the sensor.
    std::unique_ptr<IOverlayLayer> Layer(const QString& assignment = QStringLiteral("HIDTouchScreen"))
    {
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Preferences"),
                                                      QStringLiteral("Touch Framebuffer 1"), assignment);
        return m_libraries->CreateOverlayLayer(1);
    }
    CTouchWindow* TouchWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* touch = dynamic_cast<CTouchWindow*>(window); touch && touch->isVisible())
                return touch;
        }
        return nullptr;
    }

    QPointingDevice* m_device = nullptr;
    std::unique_ptr<CTouchLibraries> m_libraries;
    std::vector<int32_t> numbers;
    std::vector<QPointF> points;
};

TEST_F(HidTouch, TheTouchWindowCoversTheTouchMonitor)
{
    EXPECT_TRUE(m_libraries->HidSensors().IsPresent());
    const std::vector<ITouchScreenMap::TouchScreen> screens = m_libraries->GetTouchScreens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].name, QStringLiteral("HIDTouchScreen"));
    EXPECT_EQ(m_libraries->CreateOverlayLayer(1), nullptr) << "no assignment: no layer";

    std::unique_ptr<IOverlayLayer> layer = Layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(CHidOverlayLayer::IsTouchWindowActive());
    CTouchWindow* window = TouchWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Touch_Window"));
    EXPECT_EQ(window->geometry(), kTouchMonitor);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(layer->GetTouchScreenName(), QStringLiteral("HIDTouchScreen"));

    layer.reset();
    EXPECT_FALSE(CHidOverlayLayer::IsTouchWindowActive());
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TouchWindow(), nullptr);
}

TEST_F(HidTouch, OnAnOutputsOwnWindowTheLayerTakesOnlyItsTapAway)
{
    QWidget output;
    auto* label = new QObject(&output);
    label->setObjectName(QStringLiteral("output's own child"));
    CHidOverlayLayer::Environment environment;
    environment.sensors = &m_libraries->HidSensors();
    environment.outputWindow = [&output](int32_t) { return &output; };
    environment.hasOwnWindow = [](int32_t) { return true; };
    {
        // The layer starts as it is made: its tap joins the window.
        CHidOverlayLayer layer(1, [](int32_t, QPointF) {}, environment);
        EXPECT_TRUE(CHidOverlayLayer::IsTouchWindowActive());
        EXPECT_EQ(output.children().size(), 2);
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(output.children().size(), 1);
    EXPECT_EQ(output.children().front(), label) << "the window's other children stay";
}

TEST_F(HidTouch, ADragDeliversOneTouchDownAtItsPoint)
{
    std::unique_ptr<IOverlayLayer> layer = Layer();
    CTouchWindow* window = TouchWindow();
    ASSERT_NE(window, nullptr);
    QTest::touchEvent(window, m_device).press(0, QPoint(0, 0), window);
    QTest::touchEvent(window, m_device).move(0, QPoint(40, 30), window);
    QTest::touchEvent(window, m_device).move(0, QPoint(80, 60), window);
    QTest::touchEvent(window, m_device).release(0, QPoint(80, 60), window);
    ASSERT_EQ(points.size(), 1u) << "touch-down mode: one touch for the whole drag";
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(points[0], QPointF(0, 1)) << "the top left corner";
    // The next touch-down comes after the lift-off.
    QTest::touchEvent(window, m_device).press(0, QPoint(640, 360), window);
    QTest::touchEvent(window, m_device).release(0, QPoint(640, 360), window);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1], QPointF(0.5, 0.5));
}

TEST_F(HidTouch, LiftOffIsDeliveredWithTheFlagClearDuringIt)
{
    TouchMode::SetLiftoffMode(true);
    std::vector<bool> liftOffDuring;
    m_libraries->SetOutputSource([&](int32_t, QPointF point) {
        points.push_back(point);
        liftOffDuring.push_back(TouchMode::OnLiftoff());
    });
    std::unique_ptr<IOverlayLayer> layer = Layer();
    CTouchWindow* window = TouchWindow();
    ASSERT_NE(window, nullptr);
    QTest::touchEvent(window, m_device).press(0, QPoint(1279, 719), window);
    EXPECT_TRUE(points.empty());
    QTest::touchEvent(window, m_device).release(0, QPoint(1279, 719), window);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(liftOffDuring, std::vector<bool>{false});
    EXPECT_TRUE(TouchMode::OnLiftoff());
    EXPECT_NEAR(points[0].x(), 1279.0 / 1280.0, 1e-6);
    EXPECT_NEAR(points[0].y(), 1.0 - 719.0 / 720.0, 1e-6);
}

TEST_F(HidTouch, TapsDeliverOnTheTouchesThatCount)
{
    CHidOverlayLayer layer(3, [this](int32_t number, QPointF point) {
        numbers.push_back(number);
        points.push_back(point);
    }, {&m_libraries->HidSensors(), nullptr, nullptr});
    const auto tap = [&layer](QPointF at) {
        layer.OnTouchPoint(COverlayLayer::TouchEvent::Down, at);
        layer.OnTouchPoint(COverlayLayer::TouchEvent::Move, at + QPointF(5, 5));
        layer.OnTouchPoint(COverlayLayer::TouchEvent::Up, at);
    };
    TouchMode::SetLiftoffMode(true);
    tap(QPointF(2240, 360));
    EXPECT_EQ(points.size(), 1u) << "lift-off only: one touch per tap";
    TouchMode::SetOnTouchdown(true);
    tap(QPointF(2240, 360));
    EXPECT_EQ(points.size(), 3u) << "both: two";
    EXPECT_EQ(numbers.front(), 3);
    EXPECT_EQ(points.front(), QPointF(0.25, 0.5));
    // A calibration maps the points; while calibrating they are captured.
    layer.GetCalibrator()->SetRect(0.0f, 0.5f, 1.0f, 0.0f);
    TouchMode::SetLiftoffMode(false);
    tap(QPointF(2240, 360));
    EXPECT_EQ(points.back(), QPointF(0.5, 0.5));
    layer.GetCalibrator()->SetCalibrating(true);
    tap(QPointF(2240, 360));
    EXPECT_EQ(points.size(), 4u) << "a calibrating layer delivers nothing";
}

TEST_F(HidTouch, AnEmptyAssignmentBindsTheTouchScreenByItsName)
{
    CHidOverlayLayer layer(4, nullptr, {&m_libraries->HidSensors(), nullptr, nullptr});
    EXPECT_EQ(m_libraries->HidSensors().BoundTo(4), QStringLiteral("HIDTouchScreen"));
    layer.AttachTouchScreen(QString());
    EXPECT_EQ(layer.GetTouchScreenName(), QString());
}

TEST_F(HidTouch, WithoutASecondaryScreenThereIsNoSensor)
{
    CTouchLibraries alone;
    alone.SetScreenSource([] { return std::optional<CHidSensors::Screen>(); }, [] { return true; });
    alone.Initialize();
    EXPECT_FALSE(alone.HidSensors().IsPresent());
    EXPECT_TRUE(alone.GetTouchScreens().empty());
}

} // namespace
