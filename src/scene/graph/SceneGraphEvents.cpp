// CSceneGraph's events while the scene plays: whether it waits at an event,
// and continuing it there (a take, automation, a GPI input). An event wait
// is a pause of the events node's active transformation, or of the follow
// node's; a continue releases the pause through the transformation's play
// state and tells the document's window, which carries the take to the
// output.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "scene/animation/Transformation.h"
#include "scene/animation/TransformationPlayState.h"
#include "scene/node/Node.h"
#include "scene/ports/PauseGpi.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneOutput.h"

namespace {

using PlayState = CTransformationPlayState;

// Play-state bit of a scene that plays.
constexpr uint32_t kPlayingBit = 0x4;

bool WaitsForContinue(int32_t kind)
{
    return kind == PlayState::kPauseTake || kind == PlayState::kPauseEvent;
}

} // namespace

// The node whose transformation the scene follows besides its events.
void CSceneGraph::SetFollowNode(CNode* node)
{
    d->m_followNode.store(node);
}

CNode* CSceneGraph::GetFollowNode() const
{
    return d->m_followNode.load();
}

// The scene plays (with scene elements) and its events transformation,
// or the follow node's, is paused.
bool CSceneGraph::IsWaitingAtEvent() const
{
    if (!HasSceneElements()) {
        return false;
    }
    if ((GetPlayStateWord() & kPlayingBit) == 0 && (GetPendingPlayStateWord() & kPlayingBit) == 0) {
        return false;
    }
    const CTransformation* events = GetEventsTransformation();
    if (events && events->GetPlayState().GetPauseKind() != PlayState::kNoPause) {
        return true;
    }
    const CNode* follow = GetFollowNode();
    const CTransformation* followed = follow ? follow->GetActiveTransformation() : nullptr;
    return followed && followed->GetPlayState().GetPauseKind() != PlayState::kNoPause;
}

bool CSceneGraph::Data::SignalGpiPause(CTransformation* transformation)
{
    if (!transformation || transformation->GetPlayState().GetPauseKind() != PlayState::kPauseGpi) {
        return false;
    }
    return transformation->GetPlayState().SignalGpi(transformation->GetPlayState().GetPauseArgument());
}

// A transformation paused for a GPI input takes its input now; false
// for any other pause.
bool CSceneGraph::SignalEventsGpiPause()
{
    return d->SignalGpiPause(GetEventsTransformation());
}

void CSceneGraph::Data::PostContinue()
{
    q.ShowPauseStatus(0, -1);
    if (m_document) {
        const orvia::ISceneOutput* output = q.GetDefaultFrameBuffer();
        m_document->PostContinue(q, output ? output->GetNumber() : 0);
    }
}

// Continues the transformation (null: the events transformation). With
// `clearOnly` a pending continue or pause is only cleared. Otherwise a
// GPI pause takes its input, the continue is requested, the pause
// status is cleared and the document's window hears of it.
bool CSceneGraph::ContinueEvents(CTransformation* transformation, bool clearOnly)
{
    CTransformation* target = transformation ? transformation : GetEventsTransformation();
    if (!target) {
        return false;
    }
    PlayState& play = target->GetPlayState();
    if (clearOnly && (play.IsContinueRequested() || play.IsPaused())) {
        target->SetPause(PlayState::kNoPause, 0);
        return true;
    }
    d->SignalGpiPause(target);
    play.RequestContinue();
    d->PostContinue();
    return true;
}

// Every other node of the transformation's transform event leaves its
// pause; its own node's pause ends after the events' GPI input.
bool CSceneGraph::ContinueTransformEvent(CTransformation* transformation)
{
    if (!transformation) {
        return false;
    }
    const QString name = transformation->GetName();
    if (!HasTransform(name)) {
        return false;
    }
    CNode* own = dynamic_cast<CNode*>(transformation->GetNode());
    for (CNode* node = GetNextNodeInTransform(nullptr, &name); node; node = GetNextNodeInTransform(node, &name)) {
        CTransformation* active = node->GetActiveTransformation();
        if (node != own && active) {
            active->SetPause(PlayState::kNoPause, 0);
        }
    }
    if (CTransformation* active = own ? own->GetActiveTransformation() : nullptr) {
        SignalEventsGpiPause();
        active->SetPause(PlayState::kNoPause, 0);
    }
    d->PostContinue();
    return true;
}

// A take or continue pause is continued; a GPI pause on output with the
// board's input line takes the input (false), else it is continued.
bool CSceneGraph::TriggerEventsTransformation(CTransformation* transformation)
{
    if (!transformation) {
        return false;
    }
    const int32_t kind = transformation->GetPlayState().GetPauseKind();
    if (WaitsForContinue(kind)) {
        return ContinueEvents(transformation, false);
    }
    if (kind != PlayState::kPauseGpi) {
        return false;
    }
    // On output with the GPI board on, the input line itself ends the pause.
    const orvia::IPauseGpi* gpi = orvia::Service<orvia::IPauseGpi>();
    int32_t port = -1;
    int32_t line = -1;
    const bool wired = gpi && gpi->IsEnabled()
        && orvia::SplitGpiNumber(transformation->GetPlayState().GetPauseArgument(), &port, &line)
        && gpi->GetGpiMode(port, line) == orvia::IPauseGpi::kModeInput;
    if (wired && GetDefaultFrameBuffer() && IsOnOutput()) {
        transformation->GetPlayState().SignalGpi(transformation->GetPlayState().GetPauseArgument());
        return false;
    }
    return ContinueEvents(transformation, false);
}

// The events transformation and the follow node's are triggered.
bool CSceneGraph::ResumeEvents()
{
    bool resumed = TriggerEventsTransformation(GetEventsTransformation());
    if (CNode* follow = GetFollowNode()) {
        resumed = TriggerEventsTransformation(follow->GetActiveTransformation()) || resumed;
    }
    return resumed;
}
