// The scene's play state as automation clients follow it: whether the
// scene plays on air, whether a transfer effect moves it, and the events'
// pause with its two ways out (a continue, the GPI pin).

#include "scene/graph/SceneGraph.h"

#include "scene/animation/Transformation.h"
#include "scene/animation/TransformationPlayState.h"
#include "scene/ports/SceneOutput.h"

namespace {

// Play-state bits of the moves into and out of output a transfer effect makes.
constexpr uint32_t kTransferEffectBits = 0x200u | 0x800u | 0x1000u;

} // namespace

// The scene is on air and its output plays it (a play running or
// about to start).
bool CSceneGraph::IsPlayingOnOutput() const
{
    if (!IsOnOutput()) {
        return false;
    }
    const orvia::ISceneOutput* output = GetFrameBuffer();
    return (output && output->IsPlaying()) || IsRunning(false, true);
}

// A transfer effect moves the scene (play-state bits 0x200, 0x800, 0x1000).
bool CSceneGraph::IsInTransferEffect() const
{
    return HasSceneElements() && (GetPlayStateWord() & kTransferEffectBits) != 0;
}

// The pause kind of the events node's active transformation (0 without one).
int32_t CSceneGraph::GetEventsPauseKind() const
{
    const CTransformation* events = GetEventsTransformation();
    return events ? events->GetPlayState().GetPauseKind() : CTransformationPlayState::kNoPause;
}

// Continues the events from a take pause; false when they do not wait at one.
bool CSceneGraph::ContinueFromPause()
{
    return GetEventsPauseKind() == CTransformationPlayState::kPauseTake && ContinueEvents(nullptr, false);
}

// Releases the GPI pin the events wait on; false when they wait on none.
bool CSceneGraph::ReleaseGPIWait()
{
    return GetEventsPauseKind() == CTransformationPlayState::kPauseGpi && ContinueEvents(nullptr, false);
}
