#include "touch/utouch/UTouchSensors.h"

#include "platform/log/Logger.h"
#include "touch/utouch/UTouchOverlayLayer.h"
#include "touch/utouch/UTouchRecord.h"
#include "touch/utouch/UTouchGesture.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace orvia::touch {

namespace {

constexpr int32_t kUTouchMaskBits = 32;

// The family the library's callbacks reach; the gate keeps it alive for a
// callback's whole run.
std::mutex g_utouchGate;
CUTouchSensors* g_utouchStarted = nullptr; // guarded by g_utouchGate

uint32_t UTouchTickCount()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return static_cast<uint32_t>(clock.elapsed());
}

void UTouchConnected(int32_t device)
{
    std::lock_guard gate(g_utouchGate);
    if (g_utouchStarted)
        g_utouchStarted->AddSensor(device);
}

void UTouchDisconnected(int32_t device)
{
    std::lock_guard gate(g_utouchGate);
    if (g_utouchStarted)
        g_utouchStarted->RemoveSensor(device);
}

} // namespace

CUTouchSensors::CUTouchSensors() : m_library(std::make_unique<CMultiTouchLibrary>()) {}

CUTouchSensors::~CUTouchSensors()
{
    Stop();
}

void CUTouchSensors::Start(const std::string& folder, int32_t simulatedDevices)
{
    if (m_started)
        return;
    auto library = std::make_unique<CMultiTouchLibrary>();
    library->Load(folder);
    StartWith(std::move(library), simulatedDevices);
}

void CUTouchSensors::StartWith(std::unique_ptr<CMultiTouchLibrary> library, int32_t simulatedDevices)
{
    if (m_started || !library)
        return;
    m_library = std::move(library);
    {
        std::lock_guard gate(g_utouchGate);
        g_utouchStarted = this;
    }
    m_started = true;
    for (int32_t i = 0; i < simulatedDevices; ++i)
        m_library->SimulateTouchDevice(0, 0, 0, kSimulatedWidth, kSimulatedHeight);
    OpenDevices();
    m_library->SetConnectEventHandler(&UTouchConnected);
    m_library->SetDisconnectEventHandler(&UTouchDisconnected);
}

void CUTouchSensors::OpenDevices()
{
    const int32_t count = m_library->GetConnectedDeviceCount();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = m_library->GetConnectedDeviceID(i);
        const int32_t result = m_library->OpenDevice(id, &CUTouchSensors::DeviceCallback);
        if (result == 1) {
            m_library->SetReportMode(id, kReportMode);
            AddSensor(id);
        }
        CLogger::Instance().Log(1, "Touch", "Touch Device: %d Result: %d\n", id, result);
    }
}

void CUTouchSensors::Stop()
{
    if (!m_started)
        return;
    m_library->SetConnectEventHandler(nullptr);
    m_library->SetDisconnectEventHandler(nullptr);
    const int32_t count = m_library->GetConnectedDeviceCount();
    for (int32_t i = 0; i < count; ++i)
        m_library->CloseDevice(m_library->GetConnectedDeviceID(i));
    {
        // No callback runs on past this.
        std::lock_guard gate(g_utouchGate);
        if (g_utouchStarted == this)
            g_utouchStarted = nullptr;
    }
    m_started = false;
    {
        std::lock_guard lock(m_registryLock);
        m_slots.clear();
        m_retired.clear();
    }
    m_library = std::make_unique<CMultiTouchLibrary>();
}

bool CUTouchSensors::IsPresent() const
{
    return m_library->IsUTouchPresent();
}

std::vector<CUTouchSensors::Entry> CUTouchSensors::Entries() const
{
    std::lock_guard lock(m_registryLock);
    std::vector<Entry> entries;
    for (const Slot& slot : m_slots)
        entries.push_back({slot.sensor.get(), slot.output});
    return entries;
}

void CUTouchSensors::AddSensor(int32_t device)
{
    {
        std::lock_guard lock(m_registryLock);
        if (std::any_of(m_slots.begin(), m_slots.end(),
                        [device](const Slot& slot) { return slot.sensor->GetDeviceId() == device; }))
            return;
    }
    CUTouchSensor::DeviceInfo info{};
    m_library->GetTouchDeviceInfo(device, info.data());
    std::lock_guard lock(m_registryLock);
    if (std::any_of(m_slots.begin(), m_slots.end(),
                    [device](const Slot& slot) { return slot.sensor->GetDeviceId() == device; }))
        return;
    m_slots.push_back({std::make_unique<CUTouchSensor>(device, info), -1});
}

void CUTouchSensors::RemoveSensor(int32_t device)
{
    std::lock_guard lock(m_registryLock);
    const auto found = std::find_if(m_slots.begin(), m_slots.end(),
                                    [device](const Slot& slot) { return slot.sensor->GetDeviceId() == device; });
    if (found == m_slots.end())
        return;
    m_retired.push_back(std::move(found->sensor));
    m_slots.erase(found);
}

bool CUTouchSensors::BindByName(const QString& name, int32_t output)
{
    std::lock_guard lock(m_registryLock);
    for (Slot& slot : m_slots) {
        if (slot.sensor->GetName() == name) {
            slot.output = output;
            return true;
        }
    }
    return false;
}

void CUTouchSensors::BindDevice(int32_t device, int32_t output)
{
    std::lock_guard lock(m_registryLock);
    bool bound = false;
    for (Slot& slot : m_slots) {
        if (slot.sensor->GetDeviceId() != device)
            continue;
        slot.output = bound ? -1 : output;
        bound = true;
    }
}

void CUTouchSensors::DetachDevice(int32_t device)
{
    std::lock_guard lock(m_registryLock);
    for (Slot& slot : m_slots) {
        if (slot.sensor->GetDeviceId() == device)
            slot.output = -1;
    }
}

void CUTouchSensors::UnbindOutput(int32_t output)
{
    std::lock_guard lock(m_registryLock);
    for (Slot& slot : m_slots) {
        if (slot.output == output)
            slot.output = -1;
    }
}

QString CUTouchSensors::BoundTo(int32_t output) const
{
    std::lock_guard lock(m_registryLock);
    for (const Slot& slot : m_slots) {
        if (slot.output == output)
            return slot.sensor->GetName();
    }
    return {};
}

void CUTouchSensors::AttachLayer(int32_t output, CUTouchOverlayLayer* layer)
{
    std::lock_guard lock(m_registryLock);
    m_layers[output] = layer;
}

void CUTouchSensors::DetachLayer(int32_t output, const CUTouchOverlayLayer* layer)
{
    std::lock_guard lock(m_registryLock);
    const auto found = m_layers.find(output);
    if (found != m_layers.end() && found->second == layer)
        m_layers.erase(found);
}

void CUTouchSensors::DeviceCallback(int32_t device, int32_t event, const void* data, int32_t mask, int32_t reserved)
{
    (void)reserved;
    const uint32_t tick = UTouchTickCount();
    std::lock_guard gate(g_utouchGate);
    if (g_utouchStarted)
        g_utouchStarted->OnDeviceData(device, event, data, mask, tick);
}

void CUTouchSensors::OnDeviceData(int32_t device, int32_t event, const void* data, int32_t mask, uint32_t tick)
{
    CLogger& log = CLogger::Instance();
    log.Log(1, "Touch", "UTouch Recieved Touch Data. Device: %d\n", device);
    switch (event) {
    case kEventAdded:
        log.Log(1, "Touch", "Adding Sensor. Device: %d\n", device);
        AddSensor(device);
        break;
    case kEventRemoved:
        log.Log(1, "Touch", "Removing Sensor. Device: %d\n", device);
        RemoveSensor(device);
        break;
    case kEventTouch:
        log.Log(1, "Touch", "Recieved a touch. Device: %d\n", device);
        Deliver(device, data, mask, tick);
        break;
    default:
        break;
    }
}

void CUTouchSensors::Deliver(int32_t device, const void* data, int32_t mask, uint32_t tick)
{
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    // A device that gives no extents cannot be scaled: its touches go nowhere.
    if (m_library->GetTouchScreenDimensions(device, &x0, &y0, &x1, &y1) == 0)
        return;
    const float width = x1 - x0;
    const float height = y1 - y0;
    if (!(width > 0.0f) || !(height > 0.0f))
        return;
    const auto bits = static_cast<uint32_t>(mask);
    for (int32_t i = 0; i < kUTouchMaskBits; ++i) {
        const uint32_t bit = 1u << i;
        if ((bits & bit) == 0)
            continue;
        UTouchRecord record;
        if (m_library->GetTouch(device, data, record.Data(), static_cast<int32_t>(bit), 0) != 1)
            continue;
        UTouchRecord scaled = record;
        scaled.SetX(record.X() / width);
        scaled.SetY(1.0f - record.Y() / height);
        // A record whose place does not scale to a number is no touch.
        if (!std::isfinite(scaled.X()) || !std::isfinite(scaled.Y()))
            continue;
        const QPointF point(scaled.X(), scaled.Y());
        std::lock_guard lock(m_registryLock);
        for (const Slot& slot : m_slots) {
            if (slot.sensor->GetDeviceId() != device || slot.output < 0)
                continue;
            const auto layer = m_layers.find(slot.output);
            if (layer == m_layers.end())
                continue;
            CUTouchGesture& gesture = layer->second->Gesture();
            if (gesture.Process(scaled, tick)) {
                layer->second->PostEvent({CUTouchOverlayLayer::kEventGesture, gesture.Path(), scaled.State(),
                                          gesture.GetName()});
                gesture.Reset();
            }
            layer->second->PostEvent({CUTouchOverlayLayer::kEventPoint, {point}, scaled.State(), QString()});
        }
    }
}

} // namespace orvia::touch
