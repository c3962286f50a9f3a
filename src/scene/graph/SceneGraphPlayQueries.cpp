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

bool CSceneGraph::IsPlayingOnOutput() const
{
    if (!IsOnOutput()) {
        return false;
    }
    const orvia::ISceneOutput* output = GetFrameBuffer();
    return (output && output->IsPlaying()) || IsRunning(false, true);
}

bool CSceneGraph::IsInTransferEffect() const
{
    return HasSceneElements() && (GetPlayStateWord() & kTransferEffectBits) != 0;
}

int32_t CSceneGraph::GetEventsPauseKind() const
{
    const CTransformation* events = GetEventsTransformation();
    return events ? events->GetPlayState().GetPauseKind() : CTransformationPlayState::kNoPause;
}

bool CSceneGraph::ContinueFromPause()
{
    return GetEventsPauseKind() == CTransformationPlayState::kPauseTake && ContinueEvents(nullptr, false);
}

bool CSceneGraph::ReleaseGPIWait()
{
    return GetEventsPauseKind() == CTransformationPlayState::kPauseGpi && ContinueEvents(nullptr, false);
}
