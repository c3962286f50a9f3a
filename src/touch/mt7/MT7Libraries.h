#pragma once

// CMT7Libraries: the binding of the two MT7 libraries, loaded by absolute
// path from the program's "Plugins" folder only (refused when a file or the
// folder is writable by everyone): "libMT7Trace.so" (sensors, traces,
// polling; 20 entries) and "libMT7Stroke.so" (the stroke engine; 6
// entries), each entry looked up by name into its table, plus the trace
// library's test entry "MT7TraceSimulate" of the simulated sensors. A
// missing library or entry makes every call through it do nothing and
// answer 0 (0.0 for coordinates, "" for names).
//
// Handles are opaque 32-bit values, 0 none. Every callback is
// (event, handle, context), called from inside the libraries' own calls on
// the calling thread.
//
// The tables are written once while the program starts and only read after.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace orvia {
class CCheckedLibrary;
}

namespace orvia::touch {

class CMT7Libraries
{
public:
    static constexpr const char* kTraceFileName = "libMT7Trace.so";
    static constexpr const char* kStrokeFileName = "libMT7Stroke.so";
    static constexpr int32_t kTraceEntryCount = 20;
    static constexpr int32_t kStrokeEntryCount = 6;
    static const char* const kTraceEntryNames[kTraceEntryCount];
    static const char* const kStrokeEntryNames[kStrokeEntryCount];
    static constexpr const char* kSimulateEntryName = "MT7TraceSimulate";

    using Callback = void (*)(int32_t event, uint32_t handle, void* context);

private:
    struct Tables
    {
        std::array<void*, kTraceEntryCount> trace{};
        std::array<void*, kStrokeEntryCount> stroke{};
        void* simulate = nullptr;
    };

public:
    CMT7Libraries();
    ~CMT7Libraries();
    CMT7Libraries(const CMT7Libraries&) = delete;
    CMT7Libraries& operator=(const CMT7Libraries&) = delete;

    // The stroke library, then the trace library, from `folder` (each
    // failure logged).
    void Load(const std::string& folder);
    bool HasTraceLibrary() const { return m_trace != nullptr; }

    // ---- "libMT7Trace.so" ----
    uint32_t CreateEnum() const;
    uint32_t GetNextSensor(uint32_t enumeration) const;
    void ReleaseEnum(uint32_t enumeration) const;
    int32_t GetSensorID(uint32_t sensor) const;
    // The sensor's name ("" when missing).
    std::string GetSensorName(uint32_t sensor) const;
    uint32_t GetNextTrace(uint32_t sensor) const;
    void SetSensorCallback(uint32_t sensor, Callback callback, void* context) const;
    bool HasSensorCallbackEntry() const { return m_tables.trace[6] != nullptr; }
    void ReleaseSensor(uint32_t sensor) const;
    uint32_t CloneTrace(uint32_t trace) const;
    uint32_t GetNextEvent(uint32_t trace) const;
    int32_t GetEventCount(uint32_t trace) const;
    uint32_t GetEvent(uint32_t trace, int32_t index) const;
    void SetTraceCallback(uint32_t trace, Callback callback, void* context) const;
    void ReleaseTrace(uint32_t trace) const;
    int32_t GetEventType(uint32_t event) const;
    float GetEventX(uint32_t event) const;
    float GetEventY(uint32_t event) const;
    void ReleaseEvent(uint32_t event) const;
    void Poll() const;
    void SetArrivalCallback(Callback callback, void* context) const;
    // The simulated sensors' test entry: 1 a sensor of that number arrives,
    // 2 it departs, 3 an event of `type` at raw (x, y), 4 the clones made.
    uint32_t Simulate(int32_t command, int32_t sensor, int32_t type, float x, float y) const;

    // ---- "libMT7Stroke.so" ----
    uint32_t CreateEngine(const std::string& path, Callback callback, void* context) const;
    void AddTrace(uint32_t engine, uint32_t trace) const;
    void ReleaseEngine(uint32_t engine) const;
    std::string GetMatchName(uint32_t match) const;
    int32_t GetMatchTraceCount(uint32_t match) const;
    uint32_t GetMatchTrace(uint32_t match, int32_t index) const;

private:
    template <typename Fn> Fn TraceEntry(size_t index) const { return reinterpret_cast<Fn>(m_tables.trace[index]); }
    template <typename Fn> Fn StrokeEntry(size_t index) const { return reinterpret_cast<Fn>(m_tables.stroke[index]); }

    Tables m_tables;
    std::unique_ptr<CCheckedLibrary> m_stroke;
    std::unique_ptr<CCheckedLibrary> m_trace;
};

} // namespace orvia::touch
