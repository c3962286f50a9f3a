// CSceneGraph: the steps a play runs on its scene: the time-driven
// primitives taken to a frame, the clips cued, the live objects serviced once
// per output frame, the end of output and the rest of the output's state, the
// effects' resources of the playing thread, and
// whether a transition still has frames to play.

#include "scene/graph/SceneGraph.h"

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

void CSceneGraph::UpdateClockTimers(int32_t frame)
{
    m_clockFrame.store(frame);
    SetMediaFrame(frame);
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        if (auto* live = dynamic_cast<orvia::ILiveObjectSceneRole*>(node->GetPrimitive())) {
            live->UpdateToFrame(frame);
        }
    }
}

bool CSceneGraph::HasObjectPlayingToItsEnd(int32_t frame) const
{
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        const auto* object = dynamic_cast<const orvia::IPlayToEndSceneRole*>(node->GetPrimitive());
        if (object && object->PlaysToItsEnd() && !object->IsFinishedAt(frame + 1)) {
            return true;
        }
    }
    return false;
}

void CSceneGraph::CueClips()
{
    const int32_t frame = GetGlobalCurrentFrame();
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        auto* clip = dynamic_cast<orvia::IClipRole*>(node->GetPrimitive());
        if (clip && !clip->PlaysOnBoardClipPlayer()) {
            clip->CueAt(frame);
        }
    }
}

int32_t CSceneGraph::UpdateFrameObjects()
{
    int32_t live = 0;
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        auto* object = dynamic_cast<orvia::ILiveObjectSceneRole*>(node->GetPrimitive());
        if (object && object->UpdateFrameObject()) {
            ++live;
        }
    }
    return live;
}

void CSceneGraph::EndOutput()
{
    UpdateClockTimers(-1);
    ForEachClipPrimitive();
}

void CSceneGraph::ResetOutputState()
{
    ClearDeferredTransforms();
    m_firstClip.store(nullptr);
}

void CSceneGraph::ReleaseEffectResources()
{
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        if (CPrimitive* primitive = node->GetPrimitive()) {
            primitive->ReleaseEffectResources();
        }
    }
}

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
