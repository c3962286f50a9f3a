// The timed events of a scene: its pauses read from the pause node's keys,
// then the start frames of the objects that act on their own.

#include "document/timed/TimedEventMap.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

bool CTimedEventMap::Build(CSceneGraph* scene)
{
    if (!scene)
        return false;
    Clear();
    try {
        AddPauseEvents(*scene);
        AddStartEvents(*scene);
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    m_scene = scene;
    return true;
}

void CTimedEventMap::Clear()
{
    m_events.clear();
    m_scene = nullptr;
}

void CTimedEventMap::Insert(int32_t frame, std::unique_ptr<CTimedEvent> event)
{
    // A multimap inserts after the entries of an equal key: the order of
    // insertion holds among events of one frame.
    m_events.emplace(frame, std::move(event));
}

void CTimedEventMap::ScaleTimes(int32_t pivot, double factor)
{
    Events scaled;
    for (auto& [frame, event] : m_events) {
        int32_t key = frame;
        if (frame > pivot) {
            const double moved = std::trunc((static_cast<double>(frame) - pivot) * factor + pivot);
            constexpr double kLowest = std::numeric_limits<int32_t>::min();
            constexpr double kHighest = std::numeric_limits<int32_t>::max();
            key = std::isnan(moved) ? frame : static_cast<int32_t>(std::clamp(moved, kLowest, kHighest));
        }
        scaled.emplace(key, std::move(event));
    }
    m_events = std::move(scaled);
}

void CTimedEventMap::AddPauseEvents(const CSceneGraph& scene)
{
    CNode* pauses = scene.GetPauseNode();
    if (!pauses)
        return;
    constexpr int32_t kAnyPauseType = -1;
    for (int32_t frame = pauses->FindNextPause(-1, kAnyPauseType); frame != -1;) {
        int32_t enabled = 0;
        int32_t type = 0;
        int32_t timeout = 0;
        if (pauses->GetPauseInfo(frame, &enabled, &type, &timeout) && type >= kFirstPauseType &&
            type <= kLastPauseType) {
            const int32_t value = type == kTimedPauseType ? timeout : -1;
            Insert(frame, std::make_unique<CTimedEvent>(frame, orvia::ptype::Pause, value, enabled == 1));
        }
        const int32_t next = pauses->FindNextPause(frame, kAnyPauseType);
        // The search moves forward only; a key met again ends the walk.
        frame = next > frame ? next : -1;
    }
}

void CTimedEventMap::AddStartEvents(const CSceneGraph& scene)
{
    for (CNode* node = scene.GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene.GetNextNodeInTransform(node, nullptr)) {
        CPrimitive* primitive = node->GetPrimitive();
        const int32_t type = primitive ? primitive->GetTypeId() : -1;
        if (type == orvia::ptype::Clip || type == orvia::ptype::SDMix || type == orvia::ptype::SqueezebackRegion)
            Insert(node->GetStartFrame(), std::make_unique<CTimedEvent>(node->GetStartFrame(), type, primitive));
    }
}
