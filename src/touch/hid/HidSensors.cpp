#include "touch/hid/HidSensors.h"

namespace orvia::touch {

namespace {

// The output kinds a touch monitor can drive: board, GPU and external outputs.
constexpr int32_t kBoardOutputKind = 32;
constexpr int32_t kGpuOutputKind = 128;
constexpr int32_t kExternalOutputKind = 256;

} // namespace

bool CHidSensor::SupportsOutputKind(int32_t outputKind) const
{
    return outputKind == kBoardOutputKind || outputKind == kGpuOutputKind || outputKind == kExternalOutputKind;
}

CHidSensors::CHidSensors(ScreenSource screens, DeviceCheck devices)
    : m_screens(std::move(screens)), m_devices(std::move(devices))
{
}

void CHidSensors::Start()
{
    std::lock_guard lock(m_registryLock);
    if (m_registry || !m_devices || !m_devices())
        return;
    const std::optional<Screen> screen = m_screens ? m_screens() : std::nullopt;
    if (!screen)
        return;
    m_registry = std::make_unique<std::map<std::unique_ptr<CHidSensor>, int32_t>>();
    m_registry->emplace(std::make_unique<CHidSensor>(screen->name), -1);
}

void CHidSensors::Stop()
{
    std::lock_guard lock(m_registryLock);
    m_registry.reset();
}

bool CHidSensors::IsPresent() const
{
    std::lock_guard lock(m_registryLock);
    return m_registry != nullptr;
}

std::vector<CHidSensors::Entry> CHidSensors::Entries() const
{
    std::lock_guard lock(m_registryLock);
    std::vector<Entry> entries;
    if (m_registry) {
        for (const auto& [sensor, output] : *m_registry)
            entries.push_back({sensor.get(), output});
    }
    return entries;
}

bool CHidSensors::Bind(const QString& name, int32_t output)
{
    std::lock_guard lock(m_registryLock);
    if (!m_registry)
        return false;
    for (auto& [sensor, bound] : *m_registry) {
        if (sensor->GetName() == name) {
            bound = output;
            return true;
        }
    }
    return false;
}

void CHidSensors::Unbind(const QString& name)
{
    std::lock_guard lock(m_registryLock);
    if (!m_registry)
        return;
    for (auto& [sensor, bound] : *m_registry) {
        if (name.isEmpty() || sensor->GetName() == name)
            bound = -1;
    }
}

QString CHidSensors::BoundTo(int32_t output) const
{
    std::lock_guard lock(m_registryLock);
    if (m_registry) {
        for (const auto& [sensor, bound] : *m_registry) {
            if (bound == output)
                return sensor->GetName();
        }
    }
    return {};
}

} // namespace orvia::touch
