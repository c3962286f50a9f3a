// CSceneGraph's frame triggers: the render pass records, per output frame,
// the nodes that start, send update events or end there; when the output
// plays that frame it fires them here, each map under its own lock.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "platform/dispatch/Variant.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"

namespace {

// Plug-in event announcing that a frame's start triggers were fired.
constexpr int32_t kStartTriggersFired = 16;

} // namespace

// Fires the start, update-event and end triggers of the frame, all three
// in any case; true when all three did.
bool CSceneGraph::FireTriggers(int32_t frame)
{
    const bool started = FireStartTriggers(frame);
    const bool updated = d->FireMapTriggers(d->m_updateTriggers, frame, &CPrimitive::HandleUpdateEvent);
    const bool ended = d->FireMapTriggers(d->m_endTriggers, frame, &CPrimitive::OnActivationEnd);
    return started && updated && ended;
}

// Each map's nodes of the frame in map order: their primitives are
// activated (start), send their update events (update) or end their
// range (end). A null node makes the answer false; a node the scene no
// longer holds stops the walk; the start map disarms each node it fires
// and announces a fired frame (plug-in event 16 with the output's
// number). Every entry of the frame is erased. True when every primitive
// called answered true.
bool CSceneGraph::FireStartTriggers(int32_t frame)
{
    bool result = true;
    const std::size_t fired = d->m_startTriggers.FireFrame(frame, [&](CNode* node) {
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

bool CSceneGraph::Data::FireMapTriggers(CTriggerMap& map, int32_t frame, bool (CPrimitive::*fire)(int32_t))
{
    bool result = true;
    map.FireFrame(frame, [&](CNode* node) {
        if (!node) {
            result = false;
            return CTriggerMap::Step::Next;
        }
        if (!q.ContainsNode(node)) {
            return CTriggerMap::Step::Stop;
        }
        if (CPrimitive* primitive = node->GetPrimitive()) {
            result = (primitive->*fire)(frame) && result;
        }
        return CTriggerMap::Step::Next;
    });
    return result;
}

// Records the node in the map at the frame while the scene runs on
// output and its play state (bits 9, 11, 12) does not hold triggers back;
// a map equal to the start map (the start map itself) arms the node and
// its primitive. False when nothing was recorded.
bool CSceneGraph::RecordTrigger(CTriggerMap& map, int32_t frame, CNode* node)
{
    // Play-state bits 9, 11 and 12 hold triggers back.
    constexpr uint32_t kHeld = (1u << 9) | (1u << 11) | (1u << 12);
    if (!node || !IsAnimating() || (GetPlayStateWord() & kHeld) != 0) {
        return false;
    }
    map.Add(frame, node);
    if (map == d->m_startTriggers) {
        node->Arm();
        if (CPrimitive* primitive = node->GetPrimitive()) {
            primitive->Arm(frame);
        }
    }
    return true;
}
