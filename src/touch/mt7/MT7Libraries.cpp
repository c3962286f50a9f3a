#include "touch/mt7/MT7Libraries.h"

#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"

namespace orvia::touch {

const char* const CMT7Libraries::kTraceEntryNames[kTraceEntryCount] = {
    "MT7TraceCreateEnum",       "MT7TraceGetNextSensor",  "MT7TraceReleaseEnum",       "MT7TraceGetSensorID",
    "MT7TraceGetSensorName",    "MT7TraceGetNextTrace",   "MT7TraceSetSensorCallback", "MT7TraceReleaseSensor",
    "MT7TraceCloneTrace",       "MT7TraceGetNextEvent",   "MT7TraceGetEventCount",     "MT7TraceGetEvent",
    "MT7TraceSetTraceCallback", "MT7TraceReleaseTrace",   "MT7TraceGetEventType",      "MT7TraceGetEventX",
    "MT7TraceGetEventY",        "MT7TraceReleaseEvent",   "MT7TracePoll",              "MT7TraceSetArrivalCallback",
};

const char* const CMT7Libraries::kStrokeEntryNames[kStrokeEntryCount] = {
    "MT7StrokeCreateEngine",  "MT7StrokeAddTrace",           "MT7StrokeReleaseEngine",
    "MT7StrokeGetMatchName",  "MT7StrokeGetMatchTraceCount", "MT7StrokeGetMatchTrace",
};

namespace {

using MT7NoArgFn = uint32_t (*)();
using MT7HandleFn = uint32_t (*)(uint32_t);
using MT7VoidFn = void (*)(uint32_t);
using MT7PollFn = void (*)();
using MT7IntFn = int32_t (*)(uint32_t);
using MT7FloatFn = float (*)(uint32_t);
using MT7NameFn = const char* (*)(uint32_t);
using MT7IndexFn = uint32_t (*)(uint32_t, int32_t);
using MT7SetCallbackFn = void (*)(uint32_t, CMT7Libraries::Callback, void*);
using MT7ArrivalFn = void (*)(CMT7Libraries::Callback, void*);
using MT7SimulateFn = uint32_t (*)(int32_t, int32_t, int32_t, float, float);
using MT7EngineFn = uint32_t (*)(const char*, CMT7Libraries::Callback, void*);
using MT7AddTraceFn = void (*)(uint32_t, uint32_t);

std::string MT7Join(const std::string& folder, const char* name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::unique_ptr<CCheckedLibrary> MT7Open(const std::string& folder, const char* file, const char* title)
{
    CLogger& log = CLogger::Instance();
    log.Log(1, "Touch", "Initializing %s Library at runtime\n", title);
    if (folder.empty()) {
        log.Log(7, "Touch", "Could not load %s DLL : %s\n", title, "no plug-in folder");
        return nullptr;
    }
    CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
    std::string error;
    std::unique_ptr<CCheckedLibrary> library =
        CCheckedLibrary::Open(MT7Join(folder, file), folder, "plug-in folder", &failure, &error);
    if (!library)
        log.Log(7, "Touch", "Could not load %s DLL : %s\n", title, error.c_str());
    else
        log.Log(1, "Touch", "%s DLL Handle: %p\n", title, static_cast<const void*>(library.get()));
    return library;
}

} // namespace

CMT7Libraries::CMT7Libraries() = default;

CMT7Libraries::~CMT7Libraries() = default;

void CMT7Libraries::Load(const std::string& folder)
{
    m_tables = Tables();
    m_stroke = MT7Open(folder, kStrokeFileName, "MT7Stroke");
    if (m_stroke) {
        for (int32_t i = 0; i < kStrokeEntryCount; ++i)
            m_tables.stroke[static_cast<size_t>(i)] = m_stroke->Symbol(kStrokeEntryNames[i]);
    }
    m_trace = MT7Open(folder, kTraceFileName, "MT7Trace");
    if (m_trace) {
        for (int32_t i = 0; i < kTraceEntryCount; ++i)
            m_tables.trace[static_cast<size_t>(i)] = m_trace->Symbol(kTraceEntryNames[i]);
        m_tables.simulate = m_trace->Symbol(kSimulateEntryName);
    }
}

uint32_t CMT7Libraries::CreateEnum() const
{
    auto fn = TraceEntry<MT7NoArgFn>(0);
    return fn ? fn() : 0;
}

uint32_t CMT7Libraries::GetNextSensor(uint32_t enumeration) const
{
    auto fn = TraceEntry<MT7HandleFn>(1);
    return fn ? fn(enumeration) : 0;
}

void CMT7Libraries::ReleaseEnum(uint32_t enumeration) const
{
    if (auto fn = TraceEntry<MT7VoidFn>(2))
        fn(enumeration);
}

int32_t CMT7Libraries::GetSensorID(uint32_t sensor) const
{
    auto fn = TraceEntry<MT7IntFn>(3);
    return fn ? fn(sensor) : 0;
}

std::string CMT7Libraries::GetSensorName(uint32_t sensor) const
{
    auto fn = TraceEntry<MT7NameFn>(4);
    const char* name = fn ? fn(sensor) : nullptr;
    return name ? std::string(name) : std::string();
}

uint32_t CMT7Libraries::GetNextTrace(uint32_t sensor) const
{
    auto fn = TraceEntry<MT7HandleFn>(5);
    return fn ? fn(sensor) : 0;
}

void CMT7Libraries::SetSensorCallback(uint32_t sensor, Callback callback, void* context) const
{
    if (auto fn = TraceEntry<MT7SetCallbackFn>(6))
        fn(sensor, callback, context);
}

void CMT7Libraries::ReleaseSensor(uint32_t sensor) const
{
    if (auto fn = TraceEntry<MT7VoidFn>(7))
        fn(sensor);
}

uint32_t CMT7Libraries::CloneTrace(uint32_t trace) const
{
    auto fn = TraceEntry<MT7HandleFn>(8);
    return fn ? fn(trace) : 0;
}

uint32_t CMT7Libraries::GetNextEvent(uint32_t trace) const
{
    auto fn = TraceEntry<MT7HandleFn>(9);
    return fn ? fn(trace) : 0;
}

int32_t CMT7Libraries::GetEventCount(uint32_t trace) const
{
    auto fn = TraceEntry<MT7IntFn>(10);
    return fn ? fn(trace) : 0;
}

uint32_t CMT7Libraries::GetEvent(uint32_t trace, int32_t index) const
{
    auto fn = TraceEntry<MT7IndexFn>(11);
    return fn ? fn(trace, index) : 0;
}

void CMT7Libraries::SetTraceCallback(uint32_t trace, Callback callback, void* context) const
{
    if (auto fn = TraceEntry<MT7SetCallbackFn>(12))
        fn(trace, callback, context);
}

void CMT7Libraries::ReleaseTrace(uint32_t trace) const
{
    if (auto fn = TraceEntry<MT7VoidFn>(13))
        fn(trace);
}

int32_t CMT7Libraries::GetEventType(uint32_t event) const
{
    auto fn = TraceEntry<MT7IntFn>(14);
    return fn ? fn(event) : 0;
}

float CMT7Libraries::GetEventX(uint32_t event) const
{
    auto fn = TraceEntry<MT7FloatFn>(15);
    return fn ? fn(event) : 0.0f;
}

float CMT7Libraries::GetEventY(uint32_t event) const
{
    auto fn = TraceEntry<MT7FloatFn>(16);
    return fn ? fn(event) : 0.0f;
}

void CMT7Libraries::ReleaseEvent(uint32_t event) const
{
    if (auto fn = TraceEntry<MT7VoidFn>(17))
        fn(event);
}

void CMT7Libraries::Poll() const
{
    if (auto fn = TraceEntry<MT7PollFn>(18))
        fn();
}

void CMT7Libraries::SetArrivalCallback(Callback callback, void* context) const
{
    if (auto fn = TraceEntry<MT7ArrivalFn>(19))
        fn(callback, context);
}

uint32_t CMT7Libraries::Simulate(int32_t command, int32_t sensor, int32_t type, float x, float y) const
{
    auto fn = reinterpret_cast<MT7SimulateFn>(m_tables.simulate);
    return fn ? fn(command, sensor, type, x, y) : 0;
}

uint32_t CMT7Libraries::CreateEngine(const std::string& path, Callback callback, void* context) const
{
    auto fn = StrokeEntry<MT7EngineFn>(0);
    return fn ? fn(path.c_str(), callback, context) : 0;
}

void CMT7Libraries::AddTrace(uint32_t engine, uint32_t trace) const
{
    if (auto fn = StrokeEntry<MT7AddTraceFn>(1))
        fn(engine, trace);
}

void CMT7Libraries::ReleaseEngine(uint32_t engine) const
{
    if (auto fn = StrokeEntry<MT7VoidFn>(2))
        fn(engine);
}

std::string CMT7Libraries::GetMatchName(uint32_t match) const
{
    auto fn = StrokeEntry<MT7NameFn>(3);
    const char* name = fn ? fn(match) : nullptr;
    return name ? std::string(name) : std::string();
}

int32_t CMT7Libraries::GetMatchTraceCount(uint32_t match) const
{
    auto fn = StrokeEntry<MT7IntFn>(4);
    return fn ? fn(match) : 0;
}

uint32_t CMT7Libraries::GetMatchTrace(uint32_t match, int32_t index) const
{
    auto fn = StrokeEntry<MT7IndexFn>(5);
    return fn ? fn(match, index) : 0;
}

} // namespace orvia::touch
