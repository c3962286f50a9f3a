// Touches on a window that shows an output: they act on lift-off or on
// touch-down as set, at the output's normalised point, for the
// output the touch screen is assigned to (else the window's own).

#include "ui/TouchRouter.h"

#include "platform/registry/RegistryStore.h"

#include "support/WidgetApplication.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using orvia::ui::CTouchRouter;
using orvia::ui::TouchHit;

class TouchRouter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Preferences"));
        m_device = std::make_unique<QPointingDevice>(
            QStringLiteral("Studio Screen"), 7, QInputDevice::DeviceType::TouchScreen,
            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 5, 0);
        m_owner = std::make_unique<QWidget>();
        m_owner->resize(360, 180);
    }
    void TearDown() override
    {
        m_owner.reset();
        m_device.reset();
    }

    // A touch of one finger at (x, y) of the window, as Qt delivers it.
    bool Touch(QEvent::Type type, QEventPoint::State state, double x, double y)
    {
        QEventPoint point(1, state, QPointF(x, y), QPointF(x, y));
        QTouchEvent event(type, m_device.get(), Qt::NoModifier, {point});
        return QCoreApplication::sendEvent(m_owner.get(), &event);
    }
    void TapAt(double x, double y)
    {
        Touch(QEvent::TouchBegin, QEventPoint::State::Pressed, x, y);
        Touch(QEvent::TouchEnd, QEventPoint::State::Released, x, y);
    }

    QWidget& Window() { return *m_owner; }

    // Made once the application exists.
    std::unique_ptr<QPointingDevice> m_device;
    std::unique_ptr<QWidget> m_owner;
    std::vector<TouchHit> m_hits;
};

TEST_F(TouchRouter, ATouchActsOnLiftOffOrTouchDownAtTheOutputsPoint)
{
    EXPECT_TRUE(CTouchRouter::ReadActOnLiftoff()) << "lift-off unless stored otherwise";
    CTouchRouter router(Window(), [] { return QSize(1920, 1080); },
                        [this](const TouchHit& hit) { m_hits.push_back(hit); });
    router.SetActOnLiftoff(CTouchRouter::ReadActOnLiftoff());
    Touch(QEvent::TouchBegin, QEventPoint::State::Pressed, 90, 45);
    EXPECT_TRUE(m_hits.empty()) << "nothing on touch-down";
    Touch(QEvent::TouchEnd, QEventPoint::State::Released, 90, 45);
    ASSERT_EQ(m_hits.size(), 1u);
    EXPECT_EQ(m_hits[0].point, QPointF(0.25, 0.75)) << "a quarter of the way across, a quarter down";
    EXPECT_EQ(m_hits[0].screen, QStringLiteral("Studio Screen"));
    EXPECT_EQ(m_hits[0].output, -1) << "no assignment: the window's own output";

    router.SetActOnLiftoff(false);
    Touch(QEvent::TouchBegin, QEventPoint::State::Pressed, 180, 90);
    ASSERT_EQ(m_hits.size(), 2u);
    EXPECT_EQ(m_hits[1].point, QPointF(0.5, 0.5));
    Touch(QEvent::TouchEnd, QEventPoint::State::Released, 180, 90);
    EXPECT_EQ(m_hits.size(), 2u) << "nothing more on lift-off";
    EXPECT_EQ(router.GetTouchCount(), 2);
}

TEST_F(TouchRouter, AnAssignedTouchScreenActsOnItsOutput)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileString(QStringLiteral("Preferences"), QStringLiteral("Touch Framebuffer 2"),
                             QStringLiteral("Studio Screen"));
    store.WriteProfileInt(QStringLiteral("Preferences"), QStringLiteral("OnLiftoff"), 0);
    EXPECT_FALSE(CTouchRouter::ReadActOnLiftoff());
    EXPECT_EQ(CTouchRouter::AssignedOutput(QStringLiteral("Studio Screen"), 4), 2);
    EXPECT_EQ(CTouchRouter::AssignedOutput(QStringLiteral("Studio Screen"), 2), -1) << "output 2 does not exist";
    EXPECT_EQ(CTouchRouter::AssignedOutput(QString(), 4), -1);
    {
        CTouchRouter router(Window(), [] { return QSize(720, 486); },
                            [this](const TouchHit& hit) { m_hits.push_back(hit); });
        router.SetOutputCount(4);
        TapAt(0, 0);
        ASSERT_EQ(m_hits.size(), 1u);
        EXPECT_EQ(m_hits[0].output, 2);
        EXPECT_EQ(m_hits[0].point, QPointF(0, 1)) << "the top left corner";
    }
    CTouchRouter blind(Window(), [] { return QSize(); }, [this](const TouchHit& hit) { m_hits.push_back(hit); });
    blind.SetActOnLiftoff(false);
    TapAt(10, 10);
    EXPECT_EQ(m_hits.size(), 1u) << "a window without an output raster acts on nothing";
}

} // namespace
