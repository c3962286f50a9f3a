// CSceneGraph: holding and releasing the updates of its primitives. While
// the scene holds updates, a primitive keeps what it is handed
// (CPrimitive::DeferUpdate); releasing applies every pending update
// (CPrimitive::ApplyPendingUpdate) and lifts the hold. A scene that does not
// hold its updates applies them at the start of each rendered frame, so that
// a change made on air (an image loaded into its double buffer) is swapped in
// between frames, never while a frame is drawn.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "platform/log/Logger.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/ports/TransitionRules.h"
#include "scene/primitive/Primitive.h"

namespace {

// Trigger of the transition rules when a scene is loaded into a play item.
constexpr int32_t kRulesOnLoad = 8;
// How long a loading scene waits for each primitive's resources.
constexpr uint32_t kResourceWaitMs = 5000;

orvia::ITextWindowSceneRole* WindowOf(CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    return primitive && primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow
        ? dynamic_cast<orvia::ITextWindowSceneRole*>(primitive)
        : nullptr;
}

} // namespace

// Sets the hold; 0 (SceneGraphUpdates.cpp).
int32_t CSceneGraph::HoldUpdates()
{
    SetHoldingUpdates(true);
    return 0;
}

// Every primitive of the node map (id order) that has a pending update
// applies it, then the hold is cleared; an exception is logged ("Main",
// "CSceneGraph::ReleaseUpdates caught exception") and leaves the hold as
// it was. Always 0.
int32_t CSceneGraph::ReleaseUpdates()
{
    try {
        d->ApplyPendingUpdates();
        SetHoldingUpdates(false);
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "CSceneGraph::ReleaseUpdates caught exception");
    }
    return 0;
}

int32_t CSceneGraph::Data::ApplyPendingUpdates()
{
    int32_t applied = 0;
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (primitive && primitive->HasPendingUpdate()) {
            primitive->ApplyPendingUpdate();
            ++applied;
        }
    }
    return applied;
}

// Loads the resources (PrepareResources(true)), then evaluates the
// transition rules for trigger 8; the rules' answer.
int32_t CSceneGraph::Load()
{
    PrepareResources(true);
    return d->m_transitionRules ? d->m_transitionRules->Evaluate(kRulesOnLoad) : 0;
}

// Releases the resources and empties the trigger maps; 0.
int32_t CSceneGraph::Unload()
{
    PrepareResources(false);
    ClearTriggers();
    return 0;
}

// Every primitive of the node map (id order) loads or releases its
// resources; loading then waits for them (ResourcesReady(5000)),
// releasing answers false at once.
bool CSceneGraph::PrepareResources(bool load)
{
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        if (CPrimitive* primitive = node->GetPrimitive()) {
            primitive->LoadResources(load);
        }
    }
    return load ? ResourcesReady(kResourceWaitMs) : false;
}

// Every primitive is asked whether its resources are ready, each
// waiting up to `timeoutMs`; the AND (true without primitives).
bool CSceneGraph::ResourcesReady(uint32_t timeoutMs)
{
    bool ready = true;
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        if (CPrimitive* primitive = node->GetPrimitive()) {
            ready = primitive->AreResourcesReady(timeoutMs) && ready;
        }
    }
    return ready;
}

// Text windows of the render set into (on) or out of object-texture
// drawing; with `on` and `log` they publish their per-thread rows.
void CSceneGraph::PrepareTemplates(bool on, bool log)
{
    CLogger& logger = CLogger::Instance();
    if (log && logger.IsEnabled()) {
        logger.Log(1, "Main", "Prep Templates (indirect) for %s", d->m_messageName.toUtf8().constData());
    }
    for (CNode* node = d->NextIn(d->m_renderSet, nullptr); node; node = d->NextIn(d->m_renderSet, node)) {
        if (orvia::ITextWindowSceneRole* window = WindowOf(*node)) {
            window->SetObjectTextureMode(on);
            if (on && log) {
                window->PublishRowData(true);
            }
        }
    }
}

// Text windows publish (on) or reset their per-thread rows; the
// deferred transforms are dropped.
void CSceneGraph::PrepareTemplatesDirect(bool on)
{
    CLogger& logger = CLogger::Instance();
    if (on && logger.IsEnabled()) {
        logger.Log(1, "Main", "Prep Templates (direct) for %s", d->m_messageName.toUtf8().constData());
    }
    for (CNode* node = d->NextIn(d->m_renderSet, nullptr); node; node = d->NextIn(d->m_renderSet, node)) {
        if (orvia::ITextWindowSceneRole* window = WindowOf(*node)) {
            window->PublishRowData(on);
        }
    }
    ClearDeferredTransforms();
}

// Bit 0 of the play-state word.
bool CSceneGraph::GetElementsStateBit0() const
{
    return (GetPlayStateWord() & 0x1u) != 0;
}

// Play-state bits of the current word (false without a play item).
bool CSceneGraph::GetElementsStateBit1() const
{
    const uint32_t word = HasSceneElements() ? GetPlayStateWord() : 0;
    return (word & 0x2u) != 0 && (word & 0x100u) == 0;
}

bool CSceneGraph::Data::GetElementsStateBit8() const
{
    return q.HasSceneElements() && (q.GetPlayStateWord() & 0x100u) != 0;
}

bool CSceneGraph::Data::GetElementsStateBit10() const
{
    return q.HasSceneElements() && (q.GetPlayStateWord() & 0x400u) != 0;
}

bool CSceneGraph::Data::GetElementsStateBits9Or12() const
{
    return q.HasSceneElements() && (q.GetPlayStateWord() & 0x1200u) != 0;
}
