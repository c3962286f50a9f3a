// CSceneGraph's events while the scene plays: whether it waits at an event,
// and continuing it there (a take, automation, a GPI input). An event wait
// is a pause of the events node's active transformation, or of the follow
// node's; a continue releases the pause through the transformation's play
// state and tells the document's window, which carries the take to the
// output.

#include "scene/graph/SceneGraph.h"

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

void CSceneGraph::SetFollowNode(CNode* node)
{
    m_followNode.store(node);
}

CNode* CSceneGraph::GetFollowNode() const
{
    return m_followNode.load();
}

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

bool CSceneGraph::SignalGpiPause(CTransformation* transformation)
{
    if (!transformation || transformation->GetPlayState().GetPauseKind() != PlayState::kPauseGpi) {
        return false;
    }
    return transformation->GetPlayState().SignalGpi(transformation->GetPlayState().GetPauseArgument());
}

bool CSceneGraph::SignalEventsGpiPause()
{
    return SignalGpiPause(GetEventsTransformation());
}

void CSceneGraph::PostContinue()
{
    ShowPauseStatus(0, -1);
    if (m_document) {
        const orvia::ISceneOutput* output = GetDefaultFrameBuffer();
        m_document->PostContinue(*this, output ? output->GetNumber() : 0);
    }
}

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
    SignalGpiPause(target);
    play.RequestContinue();
    PostContinue();
    return true;
}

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
    PostContinue();
    return true;
}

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

bool CSceneGraph::ResumeEvents()
{
    bool resumed = TriggerEventsTransformation(GetEventsTransformation());
    if (CNode* follow = GetFollowNode()) {
        resumed = TriggerEventsTransformation(follow->GetActiveTransformation()) || resumed;
    }
    return resumed;
}
