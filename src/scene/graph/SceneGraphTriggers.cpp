// CSceneGraph's frame triggers: the render pass records, per output frame,
// the nodes that start, send update events or end there; when the output
// plays that frame it fires them here, each map under its own lock.

#include "scene/graph/SceneGraph.h"

#include "platform/dispatch/Variant.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"

namespace {

// Plug-in event announcing that a frame's start triggers were fired.
constexpr int32_t kStartTriggersFired = 16;

} // namespace

bool CSceneGraph::FireTriggers(int32_t frame)
{
    const bool started = FireStartTriggers(frame);
    const bool updated = FireUpdateTriggers(frame);
    const bool ended = FireEndTriggers(frame);
    return started && updated && ended;
}

bool CSceneGraph::FireStartTriggers(int32_t frame)
{
    bool result = true;
    const std::size_t fired = m_startTriggers.FireFrame(frame, [&](CNode* node) {
        if (!node) {
            result = false;
            return CTriggerMap::Step::Next;
        }
        if (!ContainsNode(node)) {
            return CTriggerMap::Step::Stop;
        }
        if (CPrimitive* primitive = node->GetPrimitive()) {
            result = primitive->Activate(frame) && result;
        }
        node->Disarm();
        return CTriggerMap::Step::Next;
    });
    if (fired > 0) {
        if (orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>()) {
            const orvia::ISceneOutput* output = GetFrameBuffer();
            events->FireEventEx(kStartTriggersFired, orvia::Variant::FromI4(output ? output->GetNumber() : 0));
        }
    }
    return result;
}

bool CSceneGraph::FireUpdateTriggers(int32_t frame)
{
    bool result = true;
    m_updateTriggers.FireFrame(frame, [&](CNode* node) {
        if (!node) {
            result = false;
            return CTriggerMap::Step::Next;
        }
        if (!ContainsNode(node)) {
            return CTriggerMap::Step::Stop;
        }
        if (CPrimitive* primitive = node->GetPrimitive()) {
            result = primitive->HandleUpdateEvent(frame) && result;
        }
        return CTriggerMap::Step::Next;
    });
    return result;
}

bool CSceneGraph::FireEndTriggers(int32_t frame)
{
    bool result = true;
    m_endTriggers.FireFrame(frame, [&](CNode* node) {
        if (!node) {
            result = false;
            return CTriggerMap::Step::Next;
        }
        if (!ContainsNode(node)) {
            return CTriggerMap::Step::Stop;
        }
        if (CPrimitive* primitive = node->GetPrimitive()) {
            result = primitive->OnActivationEnd(frame) && result;
        }
        return CTriggerMap::Step::Next;
    });
    return result;
}

bool CSceneGraph::RecordTrigger(CTriggerMap& map, int32_t frame, CNode* node)
{
    // Play-state bits 9, 11 and 12 hold triggers back.
    constexpr uint32_t kHeld = (1u << 9) | (1u << 11) | (1u << 12);
    if (!node || !IsAnimating() || (GetPlayStateWord() & kHeld) != 0) {
        return false;
    }
    map.Add(frame, node);
    if (map == m_startTriggers) {
        node->Arm();
        if (CPrimitive* primitive = node->GetPrimitive()) {
            primitive->Arm(frame);
        }
    }
    return true;
}
