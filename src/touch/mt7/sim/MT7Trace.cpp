#include "MT7Trace.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#define MT7_EXPORT extern "C" __attribute__((visibility("default")))

namespace mt7_trace_sim {

namespace {

constexpr int32_t kArrival = 1;
constexpr int32_t kDeparture = 2;
constexpr int32_t kNewTraces = 3;
constexpr int32_t kTraceEvents = 4;
constexpr int32_t kTouchDown = 0;
constexpr int32_t kLiftOff = 2;

struct Event
{
    int32_t type = 0;
    float x = 0.0f;
    float y = 0.0f;
};

struct Trace
{
    uint32_t sensor = 0;
    std::vector<Event> events;
    size_t read = 0;
    bool handedOut = false;
    bool ended = false;
    MT7Callback callback = nullptr;
    void* context = nullptr;
};

struct Sensor
{
    int32_t id = 0;
    std::string name;
    bool present = true;
    int32_t references = 1;
    MT7Callback callback = nullptr;
    void* context = nullptr;
    uint32_t current = 0;
    std::vector<uint32_t> traces;
    bool newTraces = false;
};

struct Notice
{
    int32_t code;
    uint32_t sensor;
};

class TraceLibrary
{
public:
    static TraceLibrary& Instance()
    {
        static TraceLibrary library;
        return library;
    }

    std::recursive_mutex lock; // guards everything below; held through a poll's callbacks
    uint32_t next = 1;
    std::map<uint32_t, Sensor> sensors;
    std::map<uint32_t, Trace> traces;
    std::map<uint32_t, Event> events;
    std::map<uint32_t, std::vector<uint32_t>> enumerations;
    std::vector<Notice> notices;
    MT7Callback arrival = nullptr;
    void* arrivalContext = nullptr;
    uint32_t clones = 0;

    Sensor* FindSensor(uint32_t handle)
    {
        auto found = sensors.find(handle);
        return found == sensors.end() ? nullptr : &found->second;
    }
    Trace* FindTrace(uint32_t handle)
    {
        auto found = traces.find(handle);
        return found == traces.end() ? nullptr : &found->second;
    }
    Event* FindEvent(uint32_t handle)
    {
        auto found = events.find(handle);
        return found == events.end() ? nullptr : &found->second;
    }
    uint32_t PresentSensor(int32_t id)
    {
        for (auto& [handle, sensor] : sensors) {
            if (sensor.id == id && sensor.present)
                return handle;
        }
        return 0;
    }
    uint32_t NewEvent(const Event& event)
    {
        const uint32_t handle = next++;
        events.emplace(handle, event);
        return handle;
    }
    void Release(uint32_t sensorHandle)
    {
        Sensor* sensor = FindSensor(sensorHandle);
        if (!sensor)
            return;
        if (--sensor->references <= 0 && !sensor->present)
            sensors.erase(sensorHandle);
    }

    uint32_t Simulate(int32_t command, int32_t id, int32_t type, float x, float y)
    {
        std::lock_guard hold(lock);
        switch (command) {
        case 1: {
            if (PresentSensor(id) != 0)
                return PresentSensor(id);
            const uint32_t handle = next++;
            Sensor sensor;
            sensor.id = id;
            sensor.name = "MT7 Sensor " + std::to_string(id);
            sensors.emplace(handle, std::move(sensor));
            notices.push_back({kArrival, handle});
            return handle;
        }
        case 2: {
            const uint32_t handle = PresentSensor(id);
            if (Sensor* sensor = FindSensor(handle)) {
                sensor->present = false;
                notices.push_back({kDeparture, handle});
            }
            return handle;
        }
        case 3: {
            Sensor* sensor = FindSensor(PresentSensor(id));
            if (!sensor)
                return 0;
            Trace* trace = FindTrace(sensor->current);
            if (type == kTouchDown || !trace || trace->ended) {
                const uint32_t handle = next++;
                Trace fresh;
                fresh.sensor = PresentSensor(id);
                traces.emplace(handle, fresh);
                sensor->current = handle;
                sensor->traces.push_back(handle);
                sensor->newTraces = true;
                trace = FindTrace(handle);
            }
            trace->events.push_back({type, x, y});
            if (type == kLiftOff)
                trace->ended = true;
            return sensor->current;
        }
        case 4:
            return clones;
        default:
            return 0;
        }
    }

    void Poll()
    {
        std::lock_guard hold(lock);
        std::vector<Notice> pending;
        pending.swap(notices);
        for (const Notice& notice : pending) {
            if (arrival)
                arrival(notice.code, notice.sensor, arrivalContext);
        }
        std::vector<uint32_t> withNews;
        for (auto& [handle, sensor] : sensors) {
            if (sensor.present && sensor.newTraces && sensor.callback)
                withNews.push_back(handle);
        }
        for (uint32_t handle : withNews) {
            Sensor* sensor = FindSensor(handle);
            if (!sensor)
                continue;
            sensor->newTraces = false;
            sensor->callback(kNewTraces, handle, sensor->context);
        }
        std::vector<uint32_t> unread;
        for (auto& [handle, trace] : traces) {
            if (trace.callback && trace.read < trace.events.size())
                unread.push_back(handle);
        }
        for (uint32_t handle : unread) {
            Trace* trace = FindTrace(handle);
            if (trace && trace->callback && trace->read < trace->events.size())
                trace->callback(kTraceEvents, handle, trace->context);
        }
    }
};

} // namespace

} // namespace mt7_trace_sim

using mt7_trace_sim::TraceLibrary;

MT7_EXPORT uint32_t MT7TraceCreateEnum()
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    std::vector<uint32_t> present;
    for (auto& [handle, sensor] : lib.sensors) {
        if (sensor.present) {
            ++sensor.references;
            present.push_back(handle);
        }
    }
    const uint32_t handle = lib.next++;
    lib.enumerations.emplace(handle, std::move(present));
    return handle;
}

MT7_EXPORT uint32_t MT7TraceGetNextSensor(uint32_t enumeration)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    auto found = lib.enumerations.find(enumeration);
    if (found == lib.enumerations.end() || found->second.empty())
        return 0;
    const uint32_t sensor = found->second.front();
    found->second.erase(found->second.begin());
    return sensor;
}

MT7_EXPORT void MT7TraceReleaseEnum(uint32_t enumeration)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    auto found = lib.enumerations.find(enumeration);
    if (found == lib.enumerations.end())
        return;
    for (uint32_t sensor : found->second)
        lib.Release(sensor);
    lib.enumerations.erase(found);
}

MT7_EXPORT int32_t MT7TraceGetSensorID(uint32_t sensor)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    const auto* found = lib.FindSensor(sensor);
    return found ? found->id : 0;
}

MT7_EXPORT const char* MT7TraceGetSensorName(uint32_t sensor)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    const auto* found = lib.FindSensor(sensor);
    return found ? found->name.c_str() : "";
}

MT7_EXPORT uint32_t MT7TraceGetNextTrace(uint32_t sensor)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    auto* found = lib.FindSensor(sensor);
    if (!found)
        return 0;
    for (uint32_t handle : found->traces) {
        auto* trace = lib.FindTrace(handle);
        if (trace && !trace->handedOut) {
            trace->handedOut = true;
            return handle;
        }
    }
    return 0;
}

MT7_EXPORT void MT7TraceSetSensorCallback(uint32_t sensor, MT7Callback callback, void* context)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    if (auto* found = lib.FindSensor(sensor)) {
        found->callback = callback;
        found->context = context;
    }
}

MT7_EXPORT void MT7TraceReleaseSensor(uint32_t sensor)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    lib.Release(sensor);
}

MT7_EXPORT uint32_t MT7TraceCloneTrace(uint32_t trace)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    auto* found = lib.FindTrace(trace);
    if (!found)
        return 0;
    mt7_trace_sim::Trace copy;
    copy.sensor = found->sensor;
    copy.events = found->events;
    copy.ended = found->ended;
    copy.handedOut = true;
    const uint32_t handle = lib.next++;
    lib.traces.emplace(handle, std::move(copy));
    ++lib.clones;
    return handle;
}

MT7_EXPORT uint32_t MT7TraceGetNextEvent(uint32_t trace)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    auto* found = lib.FindTrace(trace);
    if (!found || found->read >= found->events.size())
        return 0;
    return lib.NewEvent(found->events[found->read++]);
}

MT7_EXPORT uint32_t MT7TraceGetEventCount(uint32_t trace)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    auto* found = lib.FindTrace(trace);
    return found ? static_cast<uint32_t>(found->events.size()) : 0;
}

MT7_EXPORT uint32_t MT7TraceGetEvent(uint32_t trace, int32_t index)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    auto* found = lib.FindTrace(trace);
    if (!found || index < 0 || static_cast<size_t>(index) >= found->events.size())
        return 0;
    return lib.NewEvent(found->events[static_cast<size_t>(index)]);
}

MT7_EXPORT void MT7TraceSetTraceCallback(uint32_t trace, MT7Callback callback, void* context)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    if (auto* found = lib.FindTrace(trace)) {
        found->callback = callback;
        found->context = context;
    }
}

MT7_EXPORT void MT7TraceReleaseTrace(uint32_t trace)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    auto* found = lib.FindTrace(trace);
    if (!found)
        return;
    if (auto* sensor = lib.FindSensor(found->sensor)) {
        std::erase(sensor->traces, trace);
        if (sensor->current == trace)
            sensor->current = 0;
    }
    lib.traces.erase(trace);
}

MT7_EXPORT int32_t MT7TraceGetEventType(uint32_t event)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    const auto* found = lib.FindEvent(event);
    return found ? found->type : 0;
}

MT7_EXPORT float MT7TraceGetEventX(uint32_t event)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    const auto* found = lib.FindEvent(event);
    return found ? found->x : 0.0f;
}

MT7_EXPORT float MT7TraceGetEventY(uint32_t event)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    const auto* found = lib.FindEvent(event);
    return found ? found->y : 0.0f;
}

MT7_EXPORT void MT7TraceReleaseEvent(uint32_t event)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    lib.events.erase(event);
}

MT7_EXPORT void MT7TracePoll()
{
    TraceLibrary::Instance().Poll();
}

MT7_EXPORT void MT7TraceSetArrivalCallback(MT7Callback callback, void* context)
{
    TraceLibrary& lib = TraceLibrary::Instance();
    std::lock_guard hold(lib.lock);
    lib.arrival = callback;
    lib.arrivalContext = context;
    // Sensors already there are announced at once, from inside this call.
    std::vector<mt7_trace_sim::Notice> pending;
    pending.swap(lib.notices);
    for (const mt7_trace_sim::Notice& notice : pending) {
        if (callback)
            callback(notice.code, notice.sensor, context);
    }
}

MT7_EXPORT uint32_t MT7TraceSimulate(int32_t command, int32_t sensor, int32_t type, float x, float y)
{
    return TraceLibrary::Instance().Simulate(command, sensor, type, x, y);
}
