// The simulated MT7 stroke engine (libMT7Stroke.so): an engine made from a
// stroke definition file matches each finished trace it is given (one whose
// last event is a lift-off) against the definitions and calls its match
// callback at once, on the calling thread. A trace given to an engine is
// the engine's: an unmatched one is released, a matched one goes to the
// callback, which releases it. A damaged definition file makes no engine.

#include "MT7Trace.h"
#include "StrokeDefinitions.h"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#define MT7_STROKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace mt7_stroke_sim {

namespace {

constexpr int32_t kMatched = 1;
constexpr int32_t kLiftOffEvent = 2;
constexpr std::streamsize kMaxDefinitionFile = 1 << 20;

struct Engine
{
    std::vector<StrokeDefinition> strokes;
    MT7Callback callback = nullptr;
    void* context = nullptr;
};

struct Match
{
    std::string name;
    std::vector<uint32_t> traces;
};

std::mutex g_strokeLock; // guards the engines, the matches and the handle counter
std::map<uint32_t, std::unique_ptr<Engine>> g_engines;
std::map<uint32_t, Match> g_matches;
uint32_t g_nextStrokeHandle = 1;

// The first and last raw points of a trace and whether it has ended.
bool StrokeEnds(uint32_t trace, double* x0, double* y0, double* x1, double* y1)
{
    const uint32_t count = MT7TraceGetEventCount(trace);
    if (count == 0)
        return false;
    const uint32_t first = MT7TraceGetEvent(trace, 0);
    const uint32_t last = MT7TraceGetEvent(trace, static_cast<int32_t>(count - 1));
    *x0 = MT7TraceGetEventX(first);
    *y0 = MT7TraceGetEventY(first);
    *x1 = MT7TraceGetEventX(last);
    *y1 = MT7TraceGetEventY(last);
    const bool ended = MT7TraceGetEventType(last) == kLiftOffEvent;
    MT7TraceReleaseEvent(first);
    MT7TraceReleaseEvent(last);
    return ended;
}

} // namespace

} // namespace mt7_stroke_sim

using mt7_stroke_sim::Engine;
using mt7_stroke_sim::Match;
using mt7_stroke_sim::StrokeDefinition;

MT7_STROKE_EXPORT uint32_t MT7StrokeCreateEngine(const char* path, MT7Callback callback, void* context)
{
    if (!path)
        return 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return 0;
    std::string text(static_cast<size_t>(mt7_stroke_sim::kMaxDefinitionFile) + 1, '\0');
    file.read(text.data(), mt7_stroke_sim::kMaxDefinitionFile + 1);
    if (file.gcount() > mt7_stroke_sim::kMaxDefinitionFile)
        return 0;
    text.resize(static_cast<size_t>(file.gcount()));
    std::optional<std::vector<StrokeDefinition>> strokes = mt7_stroke_sim::ParseStrokeDefinitions(text);
    if (!strokes)
        return 0;
    auto engine = std::make_unique<Engine>();
    engine->strokes = std::move(*strokes);
    engine->callback = callback;
    engine->context = context;
    std::lock_guard hold(mt7_stroke_sim::g_strokeLock);
    const uint32_t handle = mt7_stroke_sim::g_nextStrokeHandle++;
    mt7_stroke_sim::g_engines.emplace(handle, std::move(engine));
    return handle;
}

MT7_STROKE_EXPORT void MT7StrokeAddTrace(uint32_t engineHandle, uint32_t trace)
{
    if (trace == 0)
        return;
    MT7Callback callback = nullptr;
    void* context = nullptr;
    uint32_t matchHandle = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const bool ended = mt7_stroke_sim::StrokeEnds(trace, &x0, &y0, &x1, &y1);
    {
        std::lock_guard hold(mt7_stroke_sim::g_strokeLock);
        auto engine = mt7_stroke_sim::g_engines.find(engineHandle);
        const StrokeDefinition* stroke =
            engine != mt7_stroke_sim::g_engines.end() && ended ? mt7_stroke_sim::MatchStroke(engine->second->strokes, x0, y0, x1, y1) : nullptr;
        if (stroke) {
            matchHandle = mt7_stroke_sim::g_nextStrokeHandle++;
            mt7_stroke_sim::g_matches.emplace(matchHandle, Match{stroke->name, {trace}});
            callback = engine->second->callback;
            context = engine->second->context;
        }
    }
    if (!matchHandle || !callback) {
        MT7TraceReleaseTrace(trace);
        std::lock_guard hold(mt7_stroke_sim::g_strokeLock);
        mt7_stroke_sim::g_matches.erase(matchHandle);
        return;
    }
    callback(mt7_stroke_sim::kMatched, matchHandle, context);
    std::lock_guard hold(mt7_stroke_sim::g_strokeLock);
    mt7_stroke_sim::g_matches.erase(matchHandle);
}

MT7_STROKE_EXPORT void MT7StrokeReleaseEngine(uint32_t engine)
{
    std::lock_guard hold(mt7_stroke_sim::g_strokeLock);
    mt7_stroke_sim::g_engines.erase(engine);
}

MT7_STROKE_EXPORT const char* MT7StrokeGetMatchName(uint32_t match)
{
    std::lock_guard hold(mt7_stroke_sim::g_strokeLock);
    auto found = mt7_stroke_sim::g_matches.find(match);
    return found == mt7_stroke_sim::g_matches.end() ? "" : found->second.name.c_str();
}

MT7_STROKE_EXPORT int32_t MT7StrokeGetMatchTraceCount(uint32_t match)
{
    std::lock_guard hold(mt7_stroke_sim::g_strokeLock);
    auto found = mt7_stroke_sim::g_matches.find(match);
    return found == mt7_stroke_sim::g_matches.end() ? 0 : static_cast<int32_t>(found->second.traces.size());
}

MT7_STROKE_EXPORT uint32_t MT7StrokeGetMatchTrace(uint32_t match, int32_t index)
{
    std::lock_guard hold(mt7_stroke_sim::g_strokeLock);
    auto found = mt7_stroke_sim::g_matches.find(match);
    if (found == mt7_stroke_sim::g_matches.end() || index < 0 || static_cast<size_t>(index) >= found->second.traces.size())
        return 0;
    return found->second.traces[static_cast<size_t>(index)];
}
