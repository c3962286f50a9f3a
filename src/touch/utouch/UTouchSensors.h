#pragma once

// CUTouchSensors: the UTouch family: the multi-touch library's binding, its
// devices as sensors (one per device id, in the order they came) with the
// output each is bound to (-1 none), and the library's device callback.
//
// Start (at program start) binds the library, makes the simulated devices
// asked for, opens every device present (report mode 8) and takes the
// library's connect and disconnect notices: a device that connects later
// gets a sensor but is not opened. Stop (at exit) closes them and lets the
// binding go.
//
// The device callback (the library's thread) scales each touch of a frame
// by the device's extents (x across, y up from the bottom), runs the swipe
// gesture of every UTouch layer the device is bound to and queues on that
// layer the gesture (when one was made) and then the point. A device
// without extents delivers nothing.
//
// The registry lock guards the sensors, their bindings and the layers'
// list; it is never held across a call into the library. Sensors removed
// from the registry live on until the family ends, as outputs and dialogs
// may still hold them.

#include "touch/utouch/MultiTouchLibrary.h"
#include "touch/utouch/UTouchSensor.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace orvia::touch {

class CUTouchOverlayLayer;

class CUTouchSensors
{
public:
    static constexpr int32_t kReportMode = 8;
    static constexpr int32_t kEventAdded = 1;
    static constexpr int32_t kEventTouch = 2;
    static constexpr int32_t kEventRemoved = 3;
    // The extents of a simulated device.
    static constexpr float kSimulatedWidth = 1920.0f;
    static constexpr float kSimulatedHeight = 1080.0f;

    CUTouchSensors();
    ~CUTouchSensors();
    CUTouchSensors(const CUTouchSensors&) = delete;
    CUTouchSensors& operator=(const CUTouchSensors&) = delete;

    // Loads the library from `folder`, then starts with it.
    void Start(const std::string& folder, int32_t simulatedDevices);
    // Starts with a binding given whole; a second start does nothing.
    void StartWith(std::unique_ptr<CMultiTouchLibrary> library, int32_t simulatedDevices);
    void Stop();
    // Whether the library counts a device.
    bool IsPresent() const;
    // The binding (no library before Start and after Stop).
    const CMultiTouchLibrary& Library() const { return *m_library; }

    struct Entry
    {
        CUTouchSensor* sensor = nullptr;
        int32_t output = -1;
    };
    std::vector<Entry> Entries() const;

    // A sensor for the device, unless one has its id.
    void AddSensor(int32_t device);
    // The device's sensor leaves the registry.
    void RemoveSensor(int32_t device);
    // Binds the first sensor of the name to the output; false when none has it.
    bool BindByName(const QString& name, int32_t output);
    // Binds the device's first sensor to the output, unbinding it from any other.
    void BindDevice(int32_t device, int32_t output);
    void DetachDevice(int32_t device);
    // Every sensor bound to the output becomes unbound.
    void UnbindOutput(int32_t output);
    QString BoundTo(int32_t output) const;

    // The layers the device callback queues on, by output.
    void AttachLayer(int32_t output, CUTouchOverlayLayer* layer);
    void DetachLayer(int32_t output, const CUTouchOverlayLayer* layer);

    // One call of the library's device callback, with the tick count of the call.
    void OnDeviceData(int32_t device, int32_t event, const void* data, int32_t mask, uint32_t tick);
    // The callback the library is given: the started family's OnDeviceData.
    static void DeviceCallback(int32_t device, int32_t event, const void* data, int32_t mask, int32_t reserved);

private:
    struct Slot
    {
        std::unique_ptr<CUTouchSensor> sensor;
        int32_t output = -1;
    };
    void OpenDevices();
    void Deliver(int32_t device, const void* data, int32_t mask, uint32_t tick);

    std::unique_ptr<CMultiTouchLibrary> m_library;
    bool m_started = false;
    mutable std::mutex m_registryLock;
    std::vector<Slot> m_slots;                                  // guarded by m_registryLock
    std::vector<std::unique_ptr<CUTouchSensor>> m_retired;     // guarded by m_registryLock
    std::map<int32_t, CUTouchOverlayLayer*> m_layers;          // guarded by m_registryLock
};

} // namespace orvia::touch
