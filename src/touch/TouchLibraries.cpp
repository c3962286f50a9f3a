#include "touch/TouchLibraries.h"

#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "touch/TouchMode.h"
#include "touch/hid/HidOverlayLayer.h"
#include "touch/layers/TestOverlayLayer.h"
#include "touch/ports/MonitorPower.h"
#include "touch/mt7/MT7TouchOverlayLayer.h"
#include "touch/utouch/UTouchOverlayLayer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDevice>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace orvia::touch {

namespace {

// The virtual output's window, by the name its surface gives it and its title.
constexpr const char* kOutputWindowName = "VIRTUAL OUTPUT";

QWidget* OutputWindowOf(int32_t frameBuffer)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QString title = QStringLiteral("Frame Buffer %1").arg(frameBuffer);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(kOutputWindowName) && window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

std::optional<CHidSensors::Screen> FirstSecondaryScreen()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            return CHidSensors::Screen{screen->name(), screen->geometry()};
    }
    return std::nullopt;
}

bool TouchScreenAttached()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    for (const QInputDevice* device : QInputDevice::devices()) {
        if (device->type() == QInputDevice::DeviceType::TouchScreen)
            return true;
    }
    return false;
}

} // namespace

CTouchLibraries::CTouchLibraries()
    : m_hid(std::make_unique<CHidSensors>(&FirstSecondaryScreen, &TouchScreenAttached))
{
    m_hotSpots.SetContactSource(&CHidOverlayLayer::IsTouchDownLatched);
    InstallService<ITransformationHotSpotCodec>(&m_hotSpots);
    InstallService<automation::ITransformationHotSpots>(&m_hotSpots);
    InstallService<ITouchHotSpots>(&m_hotSpots);
    InstallService<IOverlayLayerFactory>(this);
    InstallService<ITouchScreenMap>(this);
}

CTouchLibraries::~CTouchLibraries()
{
    Shutdown();
    InstallService<ITouchScreenMap>(nullptr);
    InstallService<IOverlayLayerFactory>(nullptr);
    InstallService<ITouchHotSpots>(nullptr);
    InstallService<automation::ITransformationHotSpots>(nullptr);
    InstallService<ITransformationHotSpotCodec>(nullptr);
}

void CTouchLibraries::SetScreenSource(CHidSensors::ScreenSource screens, CHidSensors::DeviceCheck devices)
{
    m_hid = std::make_unique<CHidSensors>(std::move(screens), std::move(devices));
}

void CTouchLibraries::Initialize()
{
    TouchMode::Load();
    if (orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Preferences"), QStringLiteral("DisableMonitor"), 0) == 1) {
        if (IMonitorPower* power = Service<IMonitorPower>())
            power->ExtendDesktop();
    }
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const int32_t sensors = store.GetProfileInt(QStringLiteral("Preferences"), QStringLiteral("Simulated MT7 Sensors"), 0);
    m_mt7.SetSensorCallback(&CMT7TouchOverlayLayer::SensorCallback);
    m_mt7.Initialize(m_libraryFolder, std::max(sensors, 0));
    const int32_t simulated =
        store.GetProfileInt(QStringLiteral("Preferences"), QStringLiteral("Simulated Multi-Touch Devices"), 0);
    m_utouch.Start(m_libraryFolder, std::max(simulated, 0));
    m_hid->Start();
    CLogger::Instance().Log(1, "Touch", "Touch libraries started: MT7 %s, UTouch %s, HID %s\n",
                            m_mt7.IsPresent() ? "present" : "absent", m_utouch.IsPresent() ? "present" : "absent",
                            m_hid->IsPresent() ? "present" : "absent");
}

void CTouchLibraries::Shutdown()
{
    m_mt7.Shutdown();
    m_utouch.Stop();
    m_hid->Stop();
}

std::vector<CTouchLibraries::SensorEntry> CTouchLibraries::CollectTouchSensors() const
{
    std::vector<SensorEntry> sensors;
    if (m_mt7.IsPresent()) {
        for (const CMT7Sensors::Entry& entry : m_mt7.Entries())
            sensors.push_back({entry.sensor, entry.output});
    }
    if (m_utouch.IsPresent()) {
        for (const CUTouchSensors::Entry& entry : m_utouch.Entries())
            sensors.push_back({entry.sensor, entry.output});
    }
    for (const CHidSensors::Entry& entry : m_hid->Entries())
        sensors.push_back({entry.sensor, entry.output});
    return sensors;
}

std::unique_ptr<COverlayLayer> CTouchLibraries::OverlayFactory(int32_t kind, int32_t frameBuffer)
{
    CLogger& log = CLogger::Instance();
    switch (kind) {
    case COverlayLayer::kKindTest:
        log.Log(1, "Touch", "COverlayLayer::OverlayFactory created Test Layer for FB %d\n", frameBuffer);
        return std::make_unique<CTestOverlayLayer>(frameBuffer, m_outputs);
    case COverlayLayer::kKindHid: {
        log.Log(1, "Touch", "COverlayLayer::OverlayFactory created HID Layer for FB %d\n", frameBuffer);
        CHidOverlayLayer::Environment environment;
        environment.sensors = m_hid.get();
        environment.outputWindow = &OutputWindowOf;
        environment.hasOwnWindow = [](int32_t number) { return OutputWindowOf(number) != nullptr; };
        return std::make_unique<CHidOverlayLayer>(frameBuffer, m_outputs, std::move(environment));
    }
    case COverlayLayer::kKindMT7:
        log.Log(1, "Touch", "COverlayLayer::OverlayFactory created MT7 Layer for FB %d\n", frameBuffer);
        return std::make_unique<CMT7TouchOverlayLayer>(frameBuffer, m_outputs, m_strokes, &m_mt7, m_strokeFile);
    case COverlayLayer::kKindUTouch:
        log.Log(1, "Touch", "COverlayLayer::OverlayFactory created UTouch Layer for FB %d\n", frameBuffer);
        return std::make_unique<CUTouchOverlayLayer>(frameBuffer, m_outputs, m_strokes, &m_utouch);
    default:
        return nullptr;
    }
}

std::unique_ptr<IOverlayLayer> CTouchLibraries::CreateOverlayLayer(int32_t frameBuffer)
{
    const std::vector<SensorEntry> sensors = CollectTouchSensors();
    if (sensors.empty())
        return nullptr;
    const QString assigned = orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(
        QStringLiteral("Preferences"), QStringLiteral("Touch Framebuffer %1").arg(frameBuffer));
    for (const SensorEntry& entry : sensors) {
        if (entry.sensor->GetName() != assigned)
            continue;
        std::unique_ptr<COverlayLayer> layer =
            OverlayFactory(LayerKindForSensorKind(entry.sensor->GetKind()), frameBuffer);
        if (layer)
            layer->AddSensor(entry.sensor);
        return layer;
    }
    return nullptr;
}

std::vector<ITouchScreenMap::TouchScreen> CTouchLibraries::GetTouchScreens() const
{
    std::vector<TouchScreen> screens;
    for (const SensorEntry& entry : CollectTouchSensors())
        screens.push_back({entry.sensor->GetName(), true});
    return screens;
}

} // namespace orvia::touch
