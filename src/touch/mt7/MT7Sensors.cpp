#include "touch/mt7/MT7Sensors.h"

#include "platform/log/Logger.h"
#include "touch/layers/TouchSensor.h"

#include <algorithm>

namespace orvia::touch {

namespace {

void MT7ArrivalNotice(int32_t event, uint32_t handle, void* context)
{
    if (auto* sensors = static_cast<CMT7Sensors*>(context))
        sensors->OnArrival(event, handle);
}

void MT7LogSensor(const char* what, const CMT7Sensor& sensor)
{
    CLogger::Instance().Log(1, "Touch", "%s Number: %d Handle: %p Name: %s Type: %s\n", what, sensor.GetNumber(),
                            reinterpret_cast<void*>(static_cast<uintptr_t>(sensor.GetHandle())),
                            sensor.GetName().toUtf8().constData(),
                            TouchSensorKindName(sensor.GetKind()).toUtf8().constData());
}

} // namespace

CMT7Sensors::CMT7Sensors() : m_libraries(std::make_unique<CMT7Libraries>()) {}

CMT7Sensors::~CMT7Sensors()
{
    Shutdown();
}

void CMT7Sensors::Initialize(const std::string& folder, int32_t simulatedSensors)
{
    if (m_initialized)
        return;
    m_libraries = std::make_unique<CMT7Libraries>();
    m_libraries->Load(folder);
    m_initialized = true;
    for (int32_t number = 1; number <= simulatedSensors; ++number)
        m_libraries->Simulate(1, number, 0, 0.0f, 0.0f);
}

void CMT7Sensors::Shutdown()
{
    if (m_libraries && m_arrivalRegistered)
        m_libraries->SetArrivalCallback(nullptr, nullptr);
    Release();
    m_libraries = std::make_unique<CMT7Libraries>();
    m_initialized = false;
}

void CMT7Sensors::EnsureRegistry() const
{
    {
        std::lock_guard lock(m_registryLock);
        if (m_arrivalRegistered)
            return;
        m_arrivalRegistered = true;
    }
    // Outside the lock: the library may announce its sensors from inside.
    m_libraries->SetArrivalCallback(&MT7ArrivalNotice, const_cast<CMT7Sensors*>(this));
}

bool CMT7Sensors::IsPresent() const
{
    EnsureRegistry();
    const uint32_t enumeration = m_libraries->CreateEnum();
    int32_t count = 0;
    while (const uint32_t sensor = m_libraries->GetNextSensor(enumeration)) {
        ++count;
        m_libraries->ReleaseSensor(sensor);
    }
    m_libraries->ReleaseEnum(enumeration);
    return count > 0;
}

void CMT7Sensors::Release()
{
    std::lock_guard lock(m_registryLock);
    m_slots.clear();
    m_retired.clear();
    m_arrivalRegistered = false;
}

std::vector<CMT7Sensors::Entry> CMT7Sensors::Entries() const
{
    std::lock_guard lock(m_registryLock);
    std::vector<Entry> entries;
    for (const Slot& slot : m_slots)
        entries.push_back({slot.sensor.get(), slot.output});
    return entries;
}

uint32_t CMT7Sensors::Link(int32_t output, const QString& name)
{
    std::lock_guard lock(m_registryLock);
    for (Slot& slot : m_slots) {
        if (slot.sensor->GetName() == name) {
            slot.output = output;
            return slot.sensor->GetHandle();
        }
    }
    return 0;
}

void CMT7Sensors::Unlink(const QString& name)
{
    std::lock_guard lock(m_registryLock);
    for (Slot& slot : m_slots) {
        if (slot.sensor->GetName() == name)
            slot.output = -1;
    }
}

QString CMT7Sensors::BoundTo(int32_t output) const
{
    std::lock_guard lock(m_registryLock);
    for (const Slot& slot : m_slots) {
        if (slot.output == output && output >= 0)
            return slot.sensor->GetName();
    }
    return {};
}

void CMT7Sensors::OnArrival(int32_t event, uint32_t handle)
{
    if (event == kArrival) {
        Arrive(handle);
    } else if (event == kDeparture) {
        Depart(handle);
        m_libraries->ReleaseSensor(handle);
    }
}

void CMT7Sensors::Arrive(uint32_t handle)
{
    const QString name = QString::fromStdString(m_libraries->GetSensorName(handle));
    const int32_t number = m_libraries->GetSensorID(handle);
    std::vector<int32_t> relinked;
    {
        std::lock_guard lock(m_registryLock);
        for (Slot& slot : m_slots) {
            if (slot.sensor->GetName() != name || slot.sensor->GetHandle() != 0)
                continue;
            slot.sensor->SetHandle(handle);
            slot.sensor->SetNumber(number);
            relinked.push_back(slot.output);
            MT7LogSensor("AddSensor: Relink Sensor:", *slot.sensor);
        }
        if (relinked.empty()) {
            m_slots.push_back({std::make_unique<CMT7Sensor>(name, number, handle), -1});
            MT7LogSensor("AddSensor: New link Sensor:", *m_slots.back().sensor);
        }
    }
    // The outputs it serves hear it again (outside the lock: the library
    // may call back).
    if (m_sensorCallback && m_libraries->HasSensorCallbackEntry()) {
        for (int32_t output : relinked) {
            if (output >= 0)
                m_libraries->SetSensorCallback(handle, m_sensorCallback,
                                               reinterpret_cast<void*>(static_cast<intptr_t>(output)));
        }
    }
}

void CMT7Sensors::Depart(uint32_t handle)
{
    const QString name = QString::fromStdString(m_libraries->GetSensorName(handle));
    std::lock_guard lock(m_registryLock);
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (it->sensor->GetName() != name) {
            ++it;
            continue;
        }
        if (it->output >= 0) {
            MT7LogSensor("RemoveSensor: Sensor HasFB :", *it->sensor);
            it->sensor->SetHandle(0);
            ++it;
        } else {
            MT7LogSensor("RemoveSensor: Sensor NoHasFB :", *it->sensor);
            m_retired.push_back(std::move(it->sensor));
            it = m_slots.erase(it);
        }
    }
}

} // namespace orvia::touch
