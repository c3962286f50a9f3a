// CSceneGraph: the steps a play runs on its scene: the time-driven
// primitives taken to a frame, the clips cued, the live objects serviced once
// per output frame, the end of output and the rest of the output's state, the
// effects' resources of the playing thread, and
// whether a transition still has frames to play.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "scene/node/Node.h"
#include "scene/ports/ClipRole.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/primitive/Primitive.h"

namespace {

// The transition roles: update in, update out, effect in, effect out.
constexpr int32_t kFirstTransitionRole = 1;
constexpr int32_t kLastTransitionRole = 4;
// IsTransformAtEnd's mode: a held last frame counts as the end.
constexpr uint32_t kHeldEndIsEnd = 2;

} // namespace

// The time-driven primitives of every node take the frame: the media
// (SetMediaFrame) and the clocks and timers (ILiveObjectSceneRole). A
// play passes its first frame (0 without a preload) at its start and -1
// at its end.
void CSceneGraph::UpdateClockTimers(int32_t frame)
{
    d->m_clockFrame.store(frame);
    SetMediaFrame(frame);
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        if (auto* live = dynamic_cast<orvia::ILiveObjectSceneRole*>(node->GetPrimitive())) {
            live->UpdateToFrame(frame);
        }
    }
}

// Whether an object set to play to its own end (IPlayToEndSceneRole)
// still has frames to show after `frame`: the scene has not finished then.
bool CSceneGraph::HasObjectPlayingToItsEnd(int32_t frame) const
{
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        const auto* object = dynamic_cast<const orvia::IPlayToEndSceneRole*>(node->GetPrimitive());
        if (object && object->PlaysToItsEnd() && !object->IsFinishedAt(frame + 1)) {
            return true;
        }
    }
    return false;
}

// Every clip of the scene that the board's own clip player does not
// play is cued for the global current frame.
void CSceneGraph::CueClips()
{
    const int32_t frame = GetGlobalCurrentFrame();
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        auto* clip = dynamic_cast<orvia::IClipRole*>(node->GetPrimitive());
        if (clip && !clip->PlaysOnBoardClipPlayer()) {
            clip->CueAt(frame);
        }
    }
}

// Once per output frame: every live object (clocks and timers) brings
// what it shows up to date. The number of live values shown.
int32_t CSceneGraph::UpdateFrameObjects()
{
    int32_t live = 0;
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        auto* object = dynamic_cast<orvia::ILiveObjectSceneRole*>(node->GetPrimitive());
        if (object && object->UpdateFrameObject()) {
            ++live;
        }
    }
    return live;
}

// After a play, or when the message leaves an output: its media stop
// (SetMediaFrame(-1)), its clocks and timers follow the system clock
// again and its clips stop at their end.
void CSceneGraph::EndOutput()
{
    UpdateClockTimers(-1);
    ForEachClipPrimitive();
}

// The scene's state of that output goes back to rest: transforms still
// queued for its next frame are dropped and the clip chain of the play
// is forgotten.
void CSceneGraph::ResetOutputState()
{
    ClearDeferredTransforms();
    d->m_firstClip.store(nullptr);
}

// Every object's effects free what they made in the calling thread's
// GL context (CPrimitive::ReleaseEffectResources): an output calls it on
// its play thread as the scene joins a play and when it leaves.
void CSceneGraph::ReleaseEffectResources()
{
    for (CNode* node = d->NextIn(d->m_nodes, nullptr); node; node = d->NextIn(d->m_nodes, node)) {
        if (CPrimitive* primitive = node->GetPrimitive()) {
            primitive->ReleaseEffectResources();
        }
    }
}

// The scene's active transform is one of its transitions ("Update In",
// "Update Out", "Effect In", "Effect Out" or the names bound to them)
// and has not played to its end: its last-ending visible node (with
// `deep` any node) still has frames to play.
bool CSceneGraph::HasTransitionFrames(bool deep) const
{
    const QString active = GetActiveTransformName();
    bool transition = false;
    for (int32_t kind = kFirstTransitionRole; kind <= kLastTransitionRole && !transition; ++kind) {
        transition = active.compare(GetRoleName(kind), Qt::CaseInsensitive) == 0;
    }
    if (!transition || !HasTransform(active)) {
        return false;
    }
    const CNode* last = FindLastEndingNode(active, !deep);
    return last && !IsTransformAtEnd(active, last, kHeldEndIsEnd);
}
