#include "events/EventPrimitive.h"

#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEvent.h"
#include "events/chain/PlaybackEventChain.h"
#include "events/chain/PlaybackEventFactory.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/kinds/PBEActivation.h"
#include "events/kinds/PBEGPIOut.h"
#include "events/kinds/PBESaveAsActivation.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/animation/TransformationPlayState.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/TransformEvents.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <cmath>
#include <limits>

namespace attr = orvia::attr;

namespace {

// Key interpolation and flag of the keys the events primitive sets.
constexpr int32_t kStepInterpolation = -1;
constexpr uint32_t kKeyFlag = 1;
// The field events fire on with option 27 set, and without it.
constexpr int32_t kFieldOne = 1;
constexpr int32_t kFieldTwo = 2;

std::unique_ptr<CPrimitive> MakeEvents(int32_t, int32_t)
{
    return std::make_unique<CEventPrimitive>();
}

// A pause is a key: the play stops at a frame that holds a PauseEnabled
// key, not wherever the track's value is non-zero. A pause key holds its
// value after it and the track ramps up to its first key from frame 0, so
// the value alone would pause the play again at every frame after a pause
// (each release moving it on by one frame) and, for a timed or GPI pause,
// at a frame before the key with a ramped type.
bool HasPauseKeyAt(const CTransformation& transformation, const CAnimationState& state)
{
    KeyFrame key;
    return transformation.GetKeyData(attr::PauseEnabled, state.GetRelativeFrame(), key);
}

// The events' pause has ended: every other node of the transition that the
// pause held goes on with it. A take pause of theirs is never over by
// itself (the continue is asked of the events alone), so without this the
// events would play on while the rest of the message stood still.
void ReleaseTransitionPauses(CSceneGraph& scene, const CNode& events, const QString& transition)
{
    orvia::ITransformEvents& transitions = scene.GetTransformEvents();
    if (!transitions.HasEvent(transition)) {
        return;
    }
    for (CNode* other = transitions.GetNextNode(transition, nullptr, false); other;
         other = transitions.GetNextNode(transition, other, false)) {
        CTransformation* theirs = other != &events ? other->GetActiveTransformation() : nullptr;
        if (theirs && theirs->IsPaused()) {
            theirs->SetPause(CTransformationPlayState::kNoPause, 0);
        }
    }
}

int32_t Truncated(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    const double whole = std::trunc(value);
    if (whole >= std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (whole <= std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(whole);
}

} // namespace

CEventPrimitive::CEventPrimitive()
{
    SetTypeId(orvia::ptype::Events);
    SetRenderPassMask(orvia::ptype::kMaskTimelineControl);
}

CEventPrimitive::~CEventPrimitive() = default;

void CEventPrimitive::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::Events, &MakeEvents);
}

bool CEventPrimitive::IsAttributeAvailable(int32_t id, const QString*) const
{
    return id == attr::LoopEnabled || id == attr::LoopFrames || id == attr::LoopIterations || id == attr::PauseEnabled
        || id == attr::PauseType || id == attr::PauseTimeout || id == attr::PlaybackEvent;
}

bool CEventPrimitive::AddDefaultKeysTo(CTransformation*)
{
    return true;
}

void CEventPrimitive::Serialize(CArchive& ar)
{
    const CNode* node = GetOwnerNode();
    if (!node || !node->GetTextColourFlag()) {
        return;
    }
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion;
    } else {
        orvia::archive::ReadDword(ar);
    }
}

// ---------------------------------------------------------------------------
// Chains

CPlaybackEventChain* CEventPrimitive::ChainAtRelative(const CTransformation& transformation, int32_t relativeFrame)
{
    KeyFrame key;
    if (!transformation.GetKeyData(attr::PlaybackEvent, relativeFrame, key)) {
        return nullptr;
    }
    return dynamic_cast<CPlaybackEventChain*>(transformation.FindEventChain(key.value));
}

CPlaybackEventChain* CEventPrimitive::ChainAt(int32_t frame) const
{
    const CNode* node = GetOwnerNode();
    const CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    return transformation ? ChainAtRelative(*transformation, frame - transformation->GetStart()) : nullptr;
}

CPlaybackEvent* CEventPrimitive::AddEvent(int32_t trigger, int32_t kind, int32_t frame)
{
    if (trigger != orvia::events::kTriggerKeyframe && trigger != orvia::events::kTriggerBeforeKeyframe) {
        return nullptr;
    }
    CPlaybackEvent* event = AddEventAtFrame(kind, frame);
    if (event) {
        event->SetTrigger(trigger);
    }
    return event;
}

bool CEventPrimitive::RemoveEvent(int32_t trigger, int32_t kind, int32_t frame)
{
    if (trigger != orvia::events::kTriggerKeyframe && trigger != orvia::events::kTriggerBeforeKeyframe) {
        return false;
    }
    return RemoveEventAtFrame(kind, frame);
}

CPlaybackEvent* CEventPrimitive::GetEvent(int32_t kind, int32_t frame)
{
    CPlaybackEventChain* chain = ChainAt(frame);
    CPlaybackEvent* first = chain && chain->GetHead() ? chain->GetHead()->FindByTrigger(orvia::events::kTriggerKeyframe)
                                                      : nullptr;
    if (!first || kind == 0) {
        return first;
    }
    return first->FindByKind(kind);
}

CPlaybackEvent* CEventPrimitive::FindEventByTrigger(int32_t trigger, int32_t frame)
{
    CPlaybackEventChain* chain = ChainAt(frame);
    return chain && chain->GetHead() ? chain->GetHead()->FindByTrigger(trigger) : nullptr;
}

CPlaybackEvent* CEventPrimitive::FindEvent(int32_t trigger, int32_t kind, int32_t frame)
{
    CPlaybackEventChain* chain = ChainAt(frame);
    return chain && chain->GetHead() ? chain->GetHead()->Find(trigger, kind) : nullptr;
}

bool CEventPrimitive::IsKeyframeTrigger(int32_t trigger) const
{
    return trigger == orvia::events::kTriggerKeyframe;
}

bool CEventPrimitive::IsKindAllowed(int32_t kind) const
{
    return kind != 0 && kind != orvia::events::kDataCommand;
}

bool CEventPrimitive::IsSourceTransition(const QString& name, int32_t trigger) const
{
    if (trigger != orvia::events::kTriggerKeyframe && trigger != orvia::events::kTriggerBeforeKeyframe) {
        return false;
    }
    const CNode* node = GetOwnerNode();
    const CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    return transformation && transformation->GetName() == name;
}

CPlaybackEvent* CEventPrimitive::GetEvents(int32_t /*trigger*/, int32_t frame)
{
    return FindEventOfKind(0, frame);
}

bool CEventPrimitive::SupportsTrigger(int32_t trigger) const
{
    return trigger == orvia::events::kTriggerKeyframe;
}

bool CEventPrimitive::IsEventTypeAllowed(int32_t kind, int32_t /*trigger*/) const
{
    return IsKindAllowed(kind);
}

CPlaybackEvent* CEventPrimitive::AddEventAtFrame(int32_t kind, int32_t frame)
{
    CNode* node = GetOwnerNode();
    CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    if (!transformation) {
        return nullptr;
    }
    CPlaybackEventChain* chain = ChainAt(frame);
    if (chain && chain->GetHead()) {
        if (CPlaybackEvent* existing = chain->GetHead()->FindByKind(kind)) {
            return existing;
        }
    }
    std::unique_ptr<CPlaybackEvent> event = CreatePlaybackEvent(kind, transformation);
    if (!event) {
        return nullptr;
    }
    CPlaybackEvent* added = event.get();
    if (chain) {
        chain->Append(std::move(event));
        return added;
    }
    if (node->GetEndFrame() < frame) {
        node->SetEndFrame(frame, false, false);
    }
    const double handle = transformation->AdoptEventChain(std::make_unique<CPlaybackEventChain>(std::move(event)));
    if (!node->SetKeyFrame(attr::PlaybackEvent, frame, handle, kStepInterpolation, kKeyFlag, transformation, false)) {
        transformation->ReleaseEventChain(handle);
        return nullptr;
    }
    return added;
}

bool CEventPrimitive::RemoveEventAtFrame(int32_t kind, int32_t frame)
{
    CNode* node = GetOwnerNode();
    CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    CPlaybackEventChain* chain = ChainAt(frame);
    if (!transformation || !chain || !chain->GetHead()) {
        return false;
    }
    if (chain->Count() < 2 && chain->GetHead()->GetKind() == kind) {
        // The key goes, and with it its chain.
        return node->DeleteKey(attr::PlaybackEvent, frame, transformation);
    }
    // A removed first event leaves its successor as the chain's start; the
    // key's handle stays the chain's.
    return chain->Remove(orvia::events::kTriggerKeyframe, kind);
}

int32_t CEventPrimitive::CountEventsAt(int32_t frame)
{
    const CPlaybackEventChain* chain = ChainAt(frame);
    return chain ? chain->Count() : 0;
}

CPlaybackEvent* CEventPrimitive::FindEventOfKind(int32_t kind, int32_t frame) const
{
    CPlaybackEventChain* chain = ChainAt(frame);
    CPlaybackEvent* head = chain ? chain->GetHead() : nullptr;
    if (!head || kind == 0) {
        return head;
    }
    return head->FindByKind(kind);
}

bool CEventPrimitive::HoldsEventAt(const CPlaybackEvent* event, int32_t frame) const
{
    const CPlaybackEventChain* chain = event ? ChainAt(frame) : nullptr;
    for (const CPlaybackEvent* at = chain ? chain->GetHead() : nullptr; at; at = at->GetNext()) {
        if (at == event) {
            return true;
        }
    }
    return false;
}

CPlaybackEvent* CEventPrimitive::GetEventChainHead(const CAnimationState& state) const
{
    const CNode* node = GetOwnerNode();
    const CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    if (!transformation) {
        return nullptr;
    }
    const auto* chain =
        dynamic_cast<CPlaybackEventChain*>(transformation->FindEventChain(state.GetAttribute(attr::PlaybackEvent, true)));
    return chain ? chain->GetHead() : nullptr;
}

// ---------------------------------------------------------------------------
// Playout

void CEventPrimitive::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    m_jumped = false;
    CNode* node = GetOwnerNode();
    CSceneGraph* scene = GetSceneGraph();
    if (!state || !scene || !node) {
        return;
    }
    const orvia::ISceneOutput* output = scene->GetFrameBuffer();
    const bool offline = output && output->IsRenderingOffline();
    CTransformation* transformation = node->GetActiveTransformation();
    const bool playing = scene->IsRunning(false, false);
    if (!(playing || offline) || !transformation) {
        if (transformation) {
            transformation->GetPlayState().ClearContinueRequest();
        }
        return;
    }
    const bool events = state->GetAttribute(attr::PlaybackEvent, true) != 0.0;
    const bool pauseOrLoop =
        state->GetAttribute(attr::PauseEnabled, true) != 0.0 || state->GetAttribute(attr::LoopEnabled, true) != 0.0;
    if (!events && !(pauseOrLoop && !offline)) {
        transformation->GetPlayState().ClearContinueRequest();
        return;
    }
    const int32_t eventField = output && output->IsFieldOneFirst() ? kFieldOne : kFieldTwo;
    const int32_t current = frame ? *frame : transformation->GetCurrentFrame();
    CTransformationPlayState& play = transformation->GetPlayState();
    const int32_t lastProcessed = play.GetLastProcessedFrame();
    // A held Save-As activation whose hold ended fires this frame again (on
    // the field that fires, so that the other field does not use it up).
    const bool refire = (field == 0 || field == eventField) && play.HasPendingRefire();
    if (transformation->IsPaused()) {
        play.SetLastProcessedFrame(current);
        if (transformation->CheckPauseRelease(current, field)) {
            ReleaseTransitionPauses(*scene, *node, transformation->GetName());
        }
        return;
    }
    // The frame counts as processed on the field that fires it, so that the
    // other field of the same frame neither fires nor hides it.
    if ((field == 0 || field == eventField) && (current != lastProcessed || refire)) {
        play.SetLastProcessedFrame(current);
        play.ClearContinueRequest();
        ProcessKeyFrame(*state, transformation->GetName());
        if (state->GetAttribute(attr::LoopEnabled, true) != 0.0) {
            play.SetLastProcessedFrame(transformation->GetCurrentFrame());
            if (m_jumped) {
                node->RenderPrimitive(-1, field);
            }
        }
    }
}

bool CEventPrimitive::ProcessKeyFrame(CAnimationState& state, const QString& transition)
{
    CNode* node = GetOwnerNode();
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    CTransformation* own = node ? node->GetActiveTransformation() : nullptr;
    if (!scene || !own) {
        return false;
    }
    orvia::ITransformEvents& transitions = scene->GetTransformEvents();
    if (!transitions.HasEvent(transition)) {
        return false;
    }
    // Off-line renders (exports, thumbnails) never pause or loop.
    const orvia::ISceneOutput* output = scene->GetFrameBuffer();
    const bool offline = output && output->IsRenderingOffline();
    const bool pause = !offline && state.GetAttribute(attr::PauseEnabled, true) != 0.0 && HasPauseKeyAt(*own, state);
    const bool loop = !offline && state.GetAttribute(attr::LoopEnabled, true) != 0.0;
    const int32_t pauseType = Truncated(state.GetAttribute(attr::PauseType, true));
    const int32_t pauseTimeout = Truncated(state.GetAttribute(attr::PauseTimeout, true));
    const int32_t loopFrames = Truncated(state.GetAttribute(attr::LoopFrames, true));
    const double iterations = state.GetAttribute(attr::LoopIterations, true);
    const int32_t loopIterations = Truncated(iterations);
    const bool paused = own->IsPaused();
    for (CNode* other = transitions.GetNextNode(transition, nullptr, false); other;
         other = transitions.GetNextNode(transition, other, false)) {
        if (other == node) {
            continue;
        }
        CTransformation* theirs = other->GetActiveTransformation();
        if (!theirs || paused) {
            continue;
        }
        if (pause) {
            theirs->SetPause(pauseType, pauseTimeout);
        }
        if (loop) {
            theirs->ApplyLoop(loopIterations, loopFrames, own->GetCurrentFrame());
        }
    }
    if (pause && !paused) {
        own->SetPause(pauseType, pauseTimeout);
    }
    if (loop && !paused) {
        m_jumped = own->ApplyLoop(loopIterations, loopFrames, own->GetCurrentFrame()) && iterations != 0.0;
    }
    for (CPlaybackEvent* event = GetEventChainHead(state); event; event = event->GetNext()) {
        if (event->GetTrigger() == orvia::events::kTriggerKeyframe) {
            event->Fire();
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Loops, legacy nodes and the timeline roles

std::unique_ptr<LoopSpan> CEventPrimitive::GetLoopAt(int32_t frame)
{
    CNode* node = GetOwnerNode();
    CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    if (!transformation) {
        return nullptr;
    }
    const int32_t origin = transformation->GetStart();
    for (int32_t key = transformation->GetFirstKeyFrame(attr::LoopEnabled); key >= 0;
         key = transformation->GetNextKeyFrame(attr::LoopEnabled, key)) {
        const int32_t end = origin + key;
        CAnimationState* state = node->GetAnimationState(end, 0);
        if (!state) {
            continue;
        }
        const int32_t frames = Truncated(state->GetAttribute(attr::LoopFrames, true));
        const int64_t start = int64_t{end} - frames;
        if (start > frame || end < frame) {
            continue;
        }
        if (start < origin || !node->IsFrameInRange(end) || start > std::numeric_limits<int32_t>::max()) {
            return nullptr;
        }
        auto span = std::make_unique<LoopSpan>();
        span->enabled = state->GetAttribute(attr::LoopEnabled, true) != 0.0;
        span->start = static_cast<int32_t>(start);
        span->end = end;
        span->iterations = state->GetAttribute(attr::LoopIterations, true);
        return span;
    }
    return nullptr;
}

QStringList CEventPrimitive::GetActivationNames(const CTransformation& transformation, int32_t keyFrame) const
{
    QStringList names;
    const CPlaybackEventChain* chain = ChainAtRelative(transformation, keyFrame);
    for (const CPlaybackEvent* event = chain ? chain->GetHead() : nullptr; event; event = event->GetNext()) {
        if (const auto* activation = dynamic_cast<const CPBEActivation*>(event)) {
            names += activation->GetTransitions();
        }
    }
    return names;
}

int32_t CEventPrimitive::ResetFiredEvents(const CTransformation& transformation, int32_t keyFrame, int32_t kind)
{
    int32_t count = 0;
    const CPlaybackEventChain* chain = ChainAtRelative(transformation, keyFrame);
    for (CPlaybackEvent* event = chain ? chain->GetHead() : nullptr; event; event = event->GetNext()) {
        if (event->GetKind() != kind) {
            continue;
        }
        if (auto* saveAs = dynamic_cast<CPBESaveAsActivation*>(event)) {
            saveAs->ResetHold();
        }
        ++count;
    }
    return count;
}

void CEventPrimitive::TakeOverPauses(CNode& pauseNode)
{
    ConvertLegacyNode(pauseNode);
}

void CEventPrimitive::TakeOverLoops(CNode& loopNode)
{
    ConvertLegacyNode(loopNode);
}

bool CEventPrimitive::ConvertLegacyNode(CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    CTransformation* from = node.GetActiveTransformation();
    CNode* events = GetOwnerNode();
    CSceneGraph* scene = events ? events->GetScene() : nullptr;
    if (!primitive || !from || !scene) {
        return false;
    }
    const int32_t type = primitive->GetTypeId();
    if (type != orvia::ptype::Loop && type != orvia::ptype::Pause) {
        return false;
    }
    events->SetHoldLastFrame(false);
    const bool converted = type == orvia::ptype::Loop ? ConvertLoops(node, *from) : ConvertPauses(node, *from);
    scene->RemoveNode(&node, false, false);
    return converted;
}

bool CEventPrimitive::ConvertLoops(CNode& node, CTransformation& from)
{
    CNode* events = GetOwnerNode();
    CTransformation* to = events->GetActiveTransformation();
    const int32_t origin = node.GetStartFrame();
    for (int32_t key = from.GetFirstKeyFrame(attr::LoopEnabled); key >= 0;
         key = from.GetNextKeyFrame(attr::LoopEnabled, key)) {
        const int32_t absolute = origin + key;
        CAnimationState* state = node.GetAnimationState(absolute, 0);
        if (!state || state->GetAttribute(attr::LoopEnabled, true) == 0.0) {
            continue;
        }
        const double frames = state->GetAttribute(attr::LoopFrames, true);
        const int32_t destination = Truncated(absolute + frames);
        if (events->GetEndFrame() < destination) {
            events->SetEndFrame(destination, false, false);
        }
        events->SetKeyFrame(attr::LoopEnabled, destination, state->GetAttribute(attr::LoopEnabled, true),
                            kStepInterpolation, kKeyFlag, to, false);
        events->SetKeyFrame(attr::LoopFrames, destination, frames, kStepInterpolation, kKeyFlag, to, false);
        events->SetKeyFrame(attr::LoopIterations, destination, state->GetAttribute(attr::LoopIterations, true),
                            kStepInterpolation, kKeyFlag, to, false);
    }
    return true;
}

bool CEventPrimitive::ConvertPauses(CNode& node, CTransformation& from)
{
    CNode* events = GetOwnerNode();
    CTransformation* to = events->GetActiveTransformation();
    const int32_t origin = node.GetStartFrame();
    for (int32_t key = from.GetFirstKeyFrame(attr::PauseEnabled); key >= 0;
         key = from.GetNextKeyFrame(attr::PauseEnabled, key)) {
        const int32_t absolute = origin + key;
        if (events->GetEndFrame() < absolute) {
            events->SetEndFrame(absolute, false, false);
        }
        CAnimationState* state = node.GetAnimationState(absolute, 0);
        if (!state) {
            continue;
        }
        const double enabled = state->GetAttribute(attr::PauseEnabled, true);
        const int32_t type = Truncated(state->GetAttribute(attr::PauseType, true));
        const double timeout = state->GetAttribute(attr::PauseTimeout, true);
        const CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>();
        const CGPIPin* pin = manager ? manager->FindPin(Truncated(timeout)) : nullptr;
        if (type == CTransformationPlayState::kPauseGpi && pin && pin->direction == CGPIPin::kOutput) {
            if (auto* out = dynamic_cast<CPBEGPIOut*>(AddEventAtFrame(orvia::events::kGpiOut, absolute))) {
                out->AddPin(pin->number);
            }
            continue;
        }
        events->SetKeyFrame(attr::PauseEnabled, absolute, enabled, kStepInterpolation, kKeyFlag, to, false);
        if (enabled != 0.0) {
            events->SetKeyFrame(attr::PauseType, absolute, type, kStepInterpolation, kKeyFlag, to, false);
            events->SetKeyFrame(attr::PauseTimeout, absolute, timeout, kStepInterpolation, kKeyFlag, to, false);
        }
    }
    return true;
}
