#include "touch/hid/HidOverlayLayer.h"

#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "touch/ports/MonitorPower.h"
#include "touch/TouchMode.h"
#include "touch/hid/HidOverlayCalibrator.h"
#include "touch/hid/TouchWindow.h"

#include <QTouchEvent>

#include <atomic>

namespace orvia::touch {

namespace {

std::atomic<bool> g_touchWindowActive{false};
std::atomic<bool> g_touchDownLatched{false};

// The sensor an output's assignment names ("HIDTouchScreen" when empty).
QString AssignedSensorName(int32_t frameBuffer)
{
    const QString stored = orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(
        QStringLiteral("Preferences"), QStringLiteral("Touch Framebuffer %1").arg(frameBuffer));
    return stored.isEmpty() ? QString::fromLatin1(CHidSensor::kName) : stored;
}

} // namespace

CHidOverlayLayer::CHidOverlayLayer(int32_t frameBuffer, OutputSource outputs, Environment environment)
    : COverlayLayer(frameBuffer, kKindHid, std::move(outputs)), m_environment(std::move(environment))
{
    if (m_environment.sensors)
        m_environment.sensors->Bind(AssignedSensorName(frameBuffer), frameBuffer);
    SetCalibrator(std::make_unique<CHidOverlayCalibrator>());
    GetCalibrator()->LoadCalibration(frameBuffer);
    if (m_environment.hasOwnWindow && m_environment.hasOwnWindow(frameBuffer) && m_environment.outputWindow)
        m_target = m_environment.outputWindow(frameBuffer);
    Start();
}

CHidOverlayLayer::~CHidOverlayLayer()
{
    // The touch monitor goes dark with its layer, unless an output window
    // of the program still stands on it.
    const bool ownWindow = m_environment.hasOwnWindow && m_environment.hasOwnWindow(GetFrameBufferNumber());
    if (!ownWindow
        && orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Preferences"), QStringLiteral("DisableMonitor"), 0) == 1) {
        if (IMonitorPower* power = Service<IMonitorPower>())
            power->DisableSecondary();
    }
    Stop();
    if (m_environment.sensors)
        m_environment.sensors->Unbind(QString::fromLatin1(CHidSensor::kName));
}

bool CHidOverlayLayer::IsTouchWindowActive()
{
    return g_touchWindowActive.load();
}

bool CHidOverlayLayer::IsTouchDownLatched()
{
    return g_touchDownLatched.load();
}

bool CHidOverlayLayer::Start()
{
    if (g_touchWindowActive.exchange(true))
        return false;
    if (!m_target) {
        const std::optional<CHidSensors::Screen> screen =
            m_environment.sensors ? m_environment.sensors->SecondaryScreen() : std::nullopt;
        if (screen) {
            m_ownWindow = new CTouchWindow(screen->rect);
            m_target = m_ownWindow.data();
        }
    }
    if (!m_target) {
        g_touchWindowActive.store(false);
        return false;
    }
    m_tapTarget->store(this);
    new CTouchEventTap(*m_target, [target = m_tapTarget](const QTouchEvent& event) {
        if (CHidOverlayLayer* layer = target->load())
            layer->OnTouch(event);
    });
    if (m_ownWindow)
        m_ownWindow->show();
    m_started = true;
    return true;
}

void CHidOverlayLayer::Stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_tapTarget->store(nullptr);
    g_touchWindowActive.store(false);
    if (m_target) {
        // The tap goes with this layer; the output's own window and its
        // other children stay. (The tap carries no meta-object of its own,
        // so findChildren would answer every child.)
        for (QObject* child : m_target->children()) {
            if (auto* tap = dynamic_cast<CTouchEventTap*>(child))
                tap->deleteLater();
        }
    }
    if (m_ownWindow) {
        m_ownWindow->hide();
        m_ownWindow->deleteLater();
    }
    m_target = nullptr;
}

void CHidOverlayLayer::OnTouch(const QTouchEvent& event)
{
    if (event.points().isEmpty())
        return;
    const QEventPoint& first = event.points().first();
    TouchEvent phase = TouchEvent::Move;
    if (first.state() == QEventPoint::State::Released)
        phase = TouchEvent::Up;
    else if (first.state() == QEventPoint::State::Pressed)
        phase = TouchEvent::Down;
    OnTouchPoint(phase, first.globalPosition());
}

void CHidOverlayLayer::OnTouchPoint(TouchEvent phase, QPointF screenPixels)
{
    const std::optional<CHidSensors::Screen> screen =
        m_environment.sensors ? m_environment.sensors->SecondaryScreen() : std::nullopt;
    if (!screen || screen->rect.width() <= 0 || screen->rect.height() <= 0)
        return;
    const QRect& d = screen->rect;
    // Whole pixels, as the window system reports them.
    const auto x = static_cast<float>(static_cast<int64_t>(screenPixels.x()) - d.left()) / static_cast<float>(d.width());
    const auto y =
        1.0f - static_cast<float>(static_cast<int64_t>(screenPixels.y()) - d.top()) / static_cast<float>(d.height());
    if (phase == TouchEvent::Up) {
        g_touchDownLatched.store(false);
        if (TouchMode::OnLiftoff()) {
            TouchMode::SetOnLiftoff(false);
            TakePoint(x, y, true);
            TouchMode::SetOnLiftoff(true);
        }
        return;
    }
    if (phase == TouchEvent::Down && TouchMode::OnTouchdown() && !g_touchDownLatched.exchange(true))
        TakePoint(x, y, true);
}

void CHidOverlayLayer::AddSensor(CTouchSensor* sensor)
{
    if (!sensor || sensor->GetKind() != CTouchSensor::kKindHid || !m_environment.sensors)
        return;
    RemoveSensor(sensor);
    m_environment.sensors->Bind(QString::fromLatin1(CHidSensor::kName), GetFrameBufferNumber());
}

void CHidOverlayLayer::RemoveSensor(CTouchSensor* sensor)
{
    if (m_environment.sensors)
        m_environment.sensors->Unbind(sensor ? sensor->GetName() : QString());
}

void CHidOverlayLayer::AttachTouchScreen(const QString& name)
{
    if (!m_environment.sensors)
        return;
    if (name.isEmpty()) {
        m_environment.sensors->Unbind(m_environment.sensors->BoundTo(GetFrameBufferNumber()));
        return;
    }
    m_environment.sensors->Unbind(name);
    m_environment.sensors->Bind(name, GetFrameBufferNumber());
}

QString CHidOverlayLayer::GetTouchScreenName() const
{
    return m_environment.sensors ? m_environment.sensors->BoundTo(GetFrameBufferNumber()) : QString();
}

} // namespace orvia::touch
