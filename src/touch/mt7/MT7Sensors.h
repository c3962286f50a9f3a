#pragma once

// CMT7Sensors: the MT7 sensor registry: every MT7 sensor the trace library
// announced, in the order they came, with the output each is assigned to
// (-1 none). The library's arrival notices keep it: a sensor that arrives
// again by the name of one that left while assigned takes its place (its
// new handle and number, the output's sensor callback set again); a new
// name adds a sensor; a sensor that leaves keeps its entry (handle 0)
// while assigned and is removed otherwise.
//
// The notices come from inside the library's calls (its poll, on an
// output's play thread); the user-interface thread reads and assigns. The
// registry lock guards the entries and is never held across a call into
// the library. Removed sensors live on until the registry is released, as
// outputs and dialogs may still hold them.

#include "touch/mt7/MT7Libraries.h"
#include "touch/mt7/MT7Sensor.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace orvia::touch {

class CMT7Sensors
{
public:
    static constexpr int32_t kArrival = 1;
    static constexpr int32_t kDeparture = 2;

    CMT7Sensors();
    ~CMT7Sensors();
    CMT7Sensors(const CMT7Sensors&) = delete;
    CMT7Sensors& operator=(const CMT7Sensors&) = delete;

    // Binds the two libraries from `folder` and announces the simulated
    // sensors asked for (numbers 1 to n). A second call before Shutdown
    // does nothing.
    void Initialize(const std::string& folder, int32_t simulatedSensors);
    // The libraries go, and the registry with them.
    void Shutdown();
    const CMT7Libraries& Libraries() const { return *m_libraries; }

    // The registry's arrival notices taken (once), then whether the library
    // counts a sensor.
    bool IsPresent() const;
    void Release();

    struct Entry
    {
        CMT7Sensor* sensor = nullptr;
        int32_t output = -1;
    };
    std::vector<Entry> Entries() const;
    // Assigns the first sensor of the name to the output; its handle, 0
    // when none has the name or it has gone.
    uint32_t Link(int32_t output, const QString& name);
    // Every sensor of the name is unassigned.
    void Unlink(const QString& name);
    QString BoundTo(int32_t output) const;

    // The library's arrival notice (event 1 arrival, 2 departure).
    void OnArrival(int32_t event, uint32_t handle);
    // The sensor callback an output's layer sets: given by the layers.
    using SensorCallbackSource = CMT7Libraries::Callback;
    void SetSensorCallback(SensorCallbackSource callback) { m_sensorCallback = callback; }

private:
    struct Slot
    {
        std::unique_ptr<CMT7Sensor> sensor;
        int32_t output = -1;
    };
    void EnsureRegistry() const;
    void Arrive(uint32_t handle);
    void Depart(uint32_t handle);

    std::unique_ptr<CMT7Libraries> m_libraries;
    bool m_initialized = false;
    SensorCallbackSource m_sensorCallback = nullptr;
    mutable std::mutex m_registryLock;
    mutable bool m_arrivalRegistered = false;             // guarded by m_registryLock
    std::vector<Slot> m_slots;                            // guarded by m_registryLock
    std::vector<std::unique_ptr<CMT7Sensor>> m_retired;   // guarded by m_registryLock
};

} // namespace orvia::touch
