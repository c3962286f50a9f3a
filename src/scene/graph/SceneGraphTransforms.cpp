// CSceneGraph's transforms seen from outside the render pass: the kinds of
// transform names and the roles bound to them, whether a transform has
// played to its end (automation's Finished, playlists' waits, the
// out-transitions of a play item), and the stretching of the animation to a
// new length.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"
#include "scene/ports/SceneGraphRoles.h"

#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/TransformEvents.h"
#include "scene/ports/TransitionRules.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace {

const std::array<QString, 5>& RoleDefaults()
{
    static const std::array<QString, 5> names = {QStringLiteral("Default"), QStringLiteral("Update In"),
                                                 QStringLiteral("Update Out"), QStringLiteral("Effect In"),
                                                 QStringLiteral("Effect Out")};
    return names;
}

// Hint of UpdateAllViews after the timing of nodes changed.
constexpr uint32_t kHintTimingChanged = 3;

// The end test of a transformation: a held first frame (mode bit 0) or,
// without mode bit 1, a held last frame never ends; otherwise it has ended
// once its current frame reaches its last frame.
bool IsTransformationAtEnd(const CTransformation& transformation, uint32_t mode)
{
    if ((mode & 0x1u) != 0 && transformation.GetHoldFirst()) {
        return false;
    }
    if ((mode & 0x2u) == 0 && transformation.GetHoldLast()) {
        return false;
    }
    return transformation.GetCurrentFrame() >= transformation.GetStart() + transformation.GetLength() - 1;
}

int32_t EndOf(const CTransformation* transformation)
{
    return transformation ? transformation->GetStart() + transformation->GetLength() - 1 : 0;
}

} // namespace

// Kinds of transform names: "Default" 0, "Update In" 1, "Update Out" 2,
// "Effect In" 3, "Effect Out" 4, any other name 5 (case-sensitive).
int32_t CSceneGraph::GetTransformKind(const QString& name)
{
    const auto& names = RoleDefaults();
    for (int32_t kind = 0; kind < static_cast<int32_t>(names.size()); ++kind) {
        if (name == names[static_cast<std::size_t>(kind)]) {
            return kind;
        }
    }
    return 5;
}

QString CSceneGraph::Data::GetRoleDefaultName(int32_t kind)
{
    return kind >= 0 && kind <= 4 ? RoleDefaults()[static_cast<std::size_t>(kind)] : QString();
}

// Kinds 0 and 5 give `defaultName`; kinds 1-4 the event bound to the
// role, else `defaultName`; other kinds an empty name.
QString CSceneGraph::GetRoleTransformName(int32_t kind, const QString& defaultName) const
{
    if (kind == 0 || kind == 5) {
        return defaultName;
    }
    if (kind < 1 || kind > 4) {
        return {};
    }
    const QString bound = d->m_transformEvents ? d->m_transformEvents->GetRoleEventName(kind) : QString();
    return bound.isEmpty() ? defaultName : bound;
}

// The role's bound name, else the role's own default name.
QString CSceneGraph::GetRoleName(int32_t kind) const
{
    return GetRoleTransformName(kind, Data::GetRoleDefaultName(kind));
}

void CSceneGraph::AssignTransformRole(int32_t kind, const QString& name)
{
    if (kind >= 1 && kind <= 4 && d->m_transformEvents) {
        d->m_transformEvents->AssignRole(kind, name);
    }
}

bool CSceneGraph::HasTransform(const QString& name) const
{
    return d->m_transformEvents && d->m_transformEvents->HasEvent(name);
}

bool CSceneGraph::HasRoleTransform(int32_t kind, const QString& defaultName) const
{
    return HasTransform(GetRoleTransformName(kind, defaultName));
}

// Activates the transform bound to the role (its default name when unbound).
bool CSceneGraph::StartRoleTransform(int32_t kind)
{
    return ActivateTransform(GetRoleName(kind), kRefreshViews);
}

// Runs the manager's update with the manager-update flag set: nodes
// whose transformation is activated meanwhile without an inherit name
// do not inherit from their previous animation.
// (IsManagerUpdating answers true meanwhile).
void CSceneGraph::SetDeferredTransformFlag(bool reentry)
{
    UpdateTransformEvents(reentry);
}

void CSceneGraph::UpdateTransformEvents(bool argument)
{
    if (!d->m_transformEvents) {
        return;
    }
    d->m_managerUpdate.store(true);
    try {
        d->m_transformEvents->Update(argument);
    } catch (...) {
        d->m_managerUpdate.store(false);
        throw;
    }
    d->m_managerUpdate.store(false);
}

int32_t CSceneGraph::Data::GetTransformCount() const
{
    return m_transformEvents ? static_cast<int32_t>(m_transformEvents->GetEventNames().size()) : 0;
}

// Advances `name` to the next transform name (the first for an empty
// name), skipping transforms without `node` when one is given; false at
// the end or without a manager.
bool CSceneGraph::GetNextTransformName(QString& name, const CNode* node) const
{
    if (!d->m_transformEvents) {
        return false;
    }
    const QStringList names = d->m_transformEvents->GetEventNames();
    qsizetype index = name.isEmpty() ? 0 : names.indexOf(name) + 1;
    if (!name.isEmpty() && index == 0) {
        return false;
    }
    for (; index < names.size(); ++index) {
        if (!node || d->m_transformEvents->EventHoldsNode(names[index], node)) {
            name = names[index];
            return true;
        }
    }
    return false;
}

bool CSceneGraph::Data::IsNodeInTransform(const CNode* node, const QString* name) const
{
    if (!node || !m_transformEvents) {
        return false;
    }
    const QString transform = name && !name->isEmpty() ? *name : q.GetActiveTransformName();
    return m_transformEvents->EventHoldsNode(transform, node);
}

// Takes the node out of every transform; the number it was listed in.
int32_t CSceneGraph::RemoveNodeFromTransforms(CNode* node)
{
    if (!node || !d->m_transformEvents) {
        return 0;
    }
    int32_t removed = 0;
    for (const QString& name : d->m_transformEvents->GetEventNames()) {
        if (d->m_transformEvents->EventHoldsNode(name, node)) {
            d->m_transformEvents->RemoveNode(name, node);
            ++removed;
        }
    }
    d->m_transformEvents->RemoveNodeFromAll(node);
    return removed;
}

// The node of the transform whose transformation of that name ends last
// (the first of equal ones); with `filtered` only visible primitives
// count. Null without such a transform.
CNode* CSceneGraph::FindLastEndingNode(const QString& name, bool filtered) const
{
    if (!HasTransform(name)) {
        return nullptr;
    }
    CNode* last = nullptr;
    int32_t lastEnd = -1;
    for (CNode* node = GetNextNodeInTransform(nullptr, &name); node; node = GetNextNodeInTransform(node, &name)) {
        if (filtered) {
            CPrimitive* primitive = node->GetPrimitive();
            if (!primitive || !primitive->IsVisible()) {
                continue;
            }
        }
        const int32_t end = EndOf(node->FindTransformation(name));
        if (end > lastEnd) {
            lastEnd = end;
            last = node;
        }
    }
    return last;
}

// Whether the node's transformation of the name (the last-ending visible
// node's for null) has played to its end; mode bit 0: a held first
// frame is never at its end; without bit 1 a held last frame is not.
bool CSceneGraph::IsTransformAtEnd(const QString& name, const CNode* node, uint32_t mode) const
{
    if (!node) {
        node = FindLastEndingNode(name, true);
    }
    if (!node) {
        return true;
    }
    const CTransformation* transformation = node->FindTransformation(name);
    return !transformation || IsTransformationAtEnd(*transformation, mode);
}

// Whether the scene is done playing (automation's Finished, playlists'
// wait): static scenes and idle play items are; "Default", "Effect In"
// and "Update In" are when their last-ending node has reached its end;
// any other transform is at once. The arguments take no part.
bool CSceneGraph::IsFinished(bool a, bool b)
{
    (void)a;
    (void)b;
    // Not while an object plays to its own end past the frame the
    // time-driven objects were last taken to.
    const int32_t frame = d->m_clockFrame.load();
    if (frame >= 0 && HasObjectPlayingToItsEnd(frame)) {
        return false;
    }
    if (IsStatic(false)) {
        return true;
    }
    if (HasSceneElements()) {
        const uint32_t word = GetPlayStateWord();
        if (word == 0 || (word & 0x8000u) != 0) {
            return true;
        }
    }
    const QString active = GetActiveTransformName();
    const bool waits = active.compare(GetRoleName(3), Qt::CaseInsensitive) == 0
        || active.compare(GetRoleName(1), Qt::CaseInsensitive) == 0
        || active.compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0;
    return !waits || IsTransformAtEnd(active, nullptr, 0x2);
}

// Caches the last-ending node of "Update Out" (update) or "Effect Out".
void CSceneGraph::UpdateOutTransformEnds(bool update)
{
    if (update) {
        d->m_lastUpdateOutNode.store(FindLastEndingNode(GetRoleTransformName(2, QStringLiteral("Update Out")), true));
    } else {
        d->m_lastEffectOutNode.store(FindLastEndingNode(GetRoleTransformName(4, QStringLiteral("Effect Out")), true));
    }
}

bool CSceneGraph::IsOutTransformAtEnd(bool update) const
{
    return IsTransformAtEnd(GetRoleName(update ? 2 : 4),
                            update ? d->m_lastUpdateOutNode.load() : d->m_lastEffectOutNode.load(), 0);
}

// The largest start + length - 1 over every transform's nodes; 0 without any.
int32_t CSceneGraph::GetMaxEndFrameAllTransforms() const
{
    if (!d->m_transformEvents) {
        return 0;
    }
    int32_t maximum = 0;
    for (const QString& name : d->m_transformEvents->GetEventNames()) {
        for (CNode* node = GetNextNodeInTransform(nullptr, &name); node;
             node = GetNextNodeInTransform(node, &name)) {
            maximum = std::max(maximum, EndOf(node->FindTransformation(name)));
        }
    }
    return maximum;
}

namespace {

// One node's part of a resize: where its start goes and where its end
// should land, from the flags of SetAnimationLength.
struct ResizeTarget
{
    int32_t start = 0;
    float end = 0.0f;
    bool moveStart = false;
};

ResizeTarget TargetFor(int32_t start, int32_t end, float newLength, int32_t fromFrame, float scale, uint32_t flags)
{
    const int32_t scaledStart = fromFrame < start
        ? static_cast<int32_t>(std::lround((start - fromFrame) * scale + fromFrame))
        : start;
    const float scaledEnd = fromFrame < end ? (end - fromFrame) * scale + fromFrame : static_cast<float>(end);
    const bool extend = (flags & CSceneGraph::kLengthExtendEnd) != 0;
    ResizeTarget target;
    if ((flags & CSceneGraph::kLengthMoveStarts) != 0) {
        target = {scaledStart, scaledEnd, true};
    } else if ((flags & CSceneGraph::kLengthMoveStartsOnly) == 0) {
        target = {start, extend ? (newLength > start ? newLength : scaledEnd) : end * scale, false};
    } else {
        target = {scaledStart, extend ? (newLength > scaledStart ? newLength : scaledEnd) : scaledEnd, true};
    }
    return target;
}

// The timed pauses of an events node last as much longer as the animation
// does: each timeout truncated, scaled and truncated again.
void ScalePauseTimeouts(CNode& node, CTransformation& transformation, float scale)
{
    const CPrimitive* primitive = node.GetPrimitive();
    if (!primitive || primitive->GetTypeId() != orvia::ptype::Events) {
        return;
    }
    for (int32_t key = transformation.GetNextKeyFrame(orvia::attr::PauseTimeout, -1); key >= 0;
         key = transformation.GetNextKeyFrame(orvia::attr::PauseTimeout, key)) {
        double type = 0.0;
        // The pause keys are step keys: the type in force is the last key at
        // or before the timeout's key.
        if (transformation.GetPrevKeyFrame(orvia::attr::PauseType, key + 1, &type) < 0 || type != 2.0) {
            continue;
        }
        KeyFrame timeout;
        if (!transformation.GetKeyData(orvia::attr::PauseTimeout, key, timeout)) {
            continue;
        }
        const double scaled = std::trunc(std::trunc(timeout.value) * static_cast<double>(scale));
        timeout.value = std::clamp(scaled, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
        transformation.SetKeyData(orvia::attr::PauseTimeout, key, timeout);
    }
}

// A node's motion path follows its position keys after they moved.
void RebuildMotionPath(CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    C3DMotionPath* path = primitive ? primitive->GetMotionPath(true) : nullptr;
    const CPrimitive* owner = path ? path->GetOwner() : nullptr;
    const CNode* pathNode = owner ? owner->GetOwnerNode() : nullptr;
    const CTransformation* transformation = pathNode ? pathNode->GetActiveTransformation() : nullptr;
    if (transformation) {
        path->Build(*transformation, path->OwnerPlaysFields());
    }
}

} // namespace

// Stretches or compresses the animation so that it ends at `newLength`.
// False for a length not above 0 or an animation shorter than 1 frame.
// `transformName` (null: the active transform, or every transform with
// `allTransforms`) names the one transform re-timed, measured by its own
// nodes' ends.
bool CSceneGraph::SetAnimationLength(float newLength, int32_t fromFrame, uint32_t flags, bool allTransforms,
                                     const QString* transformName)
{
    if (!(newLength > 0.0f)) {
        return false;
    }
    const bool timelineNodes = (flags & kLengthTimelineNodes) != 0;
    int32_t oldLength = 0;
    if (timelineNodes) {
        for (CNode* node = GetNextTimelineNode(nullptr); node; node = GetNextTimelineNode(node)) {
            oldLength = std::max(oldLength, node->GetEndFrame());
        }
    } else if (transformName) {
        for (CNode* node = GetNextNodeInTransform(nullptr, transformName); node;
             node = GetNextNodeInTransform(node, transformName)) {
            oldLength = std::max(oldLength, EndOf(node->FindTransformation(*transformName)));
        }
    } else {
        oldLength = GetMaxEndFrame();
    }
    if (oldLength < 1) {
        return false;
    }
    if ((flags & kLengthKeepFrom) == 0) {
        fromFrame = 0;
    }
    const int32_t span = oldLength - fromFrame;
    if (span == 0) {
        return false; // nothing after the first frame to stretch
    }
    const bool scaleKeys = (flags & kLengthMoveStarts) != 0;
    const float scale = (newLength - static_cast<float>(fromFrame)) / static_cast<float>(span);
    d->m_resizing.store(true);
    d->m_timeScale.store(scale);

    QStringList names;
    if (transformName) {
        names.append(*transformName);
    } else if (allTransforms && d->m_transformEvents && !d->m_transformEvents->GetEventNames().isEmpty()) {
        names = d->m_transformEvents->GetEventNames();
    } else {
        names.append(GetActiveTransformName());
    }
    for (const QString& name : names) {
        std::vector<CNode*> nodes;
        if (timelineNodes) {
            for (CNode* node = GetNextTimelineNode(nullptr); node; node = GetNextTimelineNode(node)) {
                nodes.push_back(node);
            }
        } else {
            for (CNode* node = GetNextNodeInTransform(nullptr, &name); node;
                 node = GetNextNodeInTransform(node, &name)) {
                nodes.push_back(node);
            }
        }
        for (CNode* node : nodes) {
            if (!node->FindTransformation(name)) {
                continue;
            }
            // The parent's resize carries its children along.
            const CNode* parent = node->GetParent();
            if (parent && parent->FindTransformation(name) && !(timelineNodes && !d->HoldsIn(d->m_timelineNodes, parent))) {
                continue;
            }
            const QString previous = node->GetTransformationName();
            node->SetActiveTransformation(name);
            CTransformation* transformation = node->GetActiveTransformation();
            if (transformation) {
                if ((flags & kLengthKeepFrom) != 0) {
                    transformation->SaveTiming();
                }
                const ResizeTarget target =
                    TargetFor(node->GetStartFrame(), node->GetEndFrame(), newLength, fromFrame, scale, flags);
                if (target.moveStart) {
                    node->SetStartFrame(target.start, true);
                }
                transformation->Resize(target.end - static_cast<float>(transformation->GetStart()), scaleKeys, true);
                if (scaleKeys && (flags & kLengthPauseTimeouts) != 0) {
                    ScalePauseTimeouts(*node, *transformation, scale);
                }
                RebuildMotionPath(*node);
            }
            node->SetActiveTransformation(previous);
        }
    }
    if ((flags & kLengthRefreshViews) != 0 && d->m_document && d->m_document->GetCurrentScene() == this) {
        d->m_document->UpdateAllViews(kHintTimingChanged, nullptr);
    }
    d->m_resizing.store(false);
    d->m_timeScale.store(1.0f);
    return true;
}

// Every transform scaled by `factor` (message load); 0.
int32_t CSceneGraph::ScaleAnimationLength(float factor)
{
    SetAnimationLength(static_cast<float>(GetMaxEndFrame()) * factor, 0,
                       kLengthMoveStarts | kLengthExtendEnd | kLengthRefreshViews | kLengthModeBit5
                           | kLengthPauseTimeouts,
                       true);
    // The preview frame keeps its place in the animation, rounded half up.
    int32_t preview = 0;
    if (GetSceneSettingLong(QStringLiteral("Preview Frame"), &preview)) {
        const double scaled = std::floor(static_cast<double>(preview) * static_cast<double>(factor) + 0.5);
        SetPreviewFrame(static_cast<int32_t>(
            std::clamp(scaled, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX))));
    }
    return 0;
}

// The largest end frame of the nodes of the active transform, 0 for
// none (SceneGraphTransforms.cpp).
int32_t CSceneGraph::GetMaxEndFrame() const
{
    const QString active = GetActiveTransformName();
    int32_t maximum = 0;
    for (CNode* node = GetNextNodeInTransform(nullptr, &active); node; node = GetNextNodeInTransform(node, &active)) {
        // An object made from another node's (a movie's audio clip) plays
        // within that node's frames: it never makes the scene longer.
        if (!dynamic_cast<const orvia::IRunTimeObjectSceneRole*>(node->GetPrimitive())) {
            maximum = std::max(maximum, node->GetEndFrame());
        }
    }
    return maximum;
}

// False when `fromFrame` is not before `newLength`.
bool CSceneGraph::ResizeAnimationFrom(int32_t newLength, int32_t fromFrame, bool extra)
{
    if (fromFrame >= newLength) {
        return false;
    }
    const uint32_t flags = kLengthMoveStarts | kLengthKeepFrom | (extra ? kLengthModeBit4 : 0u);
    SetAnimationLength(static_cast<float>(newLength), fromFrame, flags, false);
    return true;
}

// Each setter frees the record before. The key track is copied up to
// the scene's last end frame (nothing is kept for a track without an
// attribute id); the transformation whole.
void CSceneGraph::SetPendingValue(double value)
{
    FreePendingRecord();
    std::lock_guard<std::mutex> guard(d->m_pendingRecordLock);
    d->m_pendingRecord = CPendingRecord::MakeValue(value);
}

void CSceneGraph::SetPendingKeyValues(const int32_t* ids, const double* values, int32_t count)
{
    FreePendingRecord();
    std::lock_guard<std::mutex> guard(d->m_pendingRecordLock);
    d->m_pendingRecord = CPendingRecord::MakeKeyValues(ids, values, count);
}

void CSceneGraph::SetPendingKeyTrack(const CKeyTrack& track)
{
    FreePendingRecord();
    if (track.GetAttributeId() < 0) {
        return;
    }
    auto copy = std::make_unique<CKeyTrack>(track);
    copy->TrimAfter(GetMaxEndFrame());
    std::lock_guard<std::mutex> guard(d->m_pendingRecordLock);
    d->m_pendingRecord = CPendingRecord::MakeKeyTrack(std::move(copy));
}

void CSceneGraph::SetPendingTransformation(const CTransformation& transformation)
{
    FreePendingRecord();
    auto copy = std::make_unique<CTransformation>(transformation);
    std::lock_guard<std::mutex> guard(d->m_pendingRecordLock);
    d->m_pendingRecord = CPendingRecord::MakeTransformation(std::move(copy));
}

void CSceneGraph::FreePendingRecord()
{
    std::unique_ptr<CPendingRecord> freed;
    {
        std::lock_guard<std::mutex> guard(d->m_pendingRecordLock);
        freed.swap(d->m_pendingRecord);
    }
}

// The record kept now (null: none); valid until the next setter.
const CPendingRecord* CSceneGraph::GetPendingRecord() const
{
    std::lock_guard<std::mutex> guard(d->m_pendingRecordLock);
    return d->m_pendingRecord.get();
}

// A pending transformation (automation's CopyTimeline) is applied to
// the timeline nodes with `flags` (ApplyTransformationToTimelineNodes);
// any other record, or none, changes nothing. The record stays kept.
// True when a transformation was applied.
bool CSceneGraph::ProcessPendingTransformation(uint32_t flags)
{
    // A copy taken under the record's lock: a setter on another thread may
    // free the record while the nodes take the transformation.
    std::unique_ptr<CTransformation> copy;
    {
        std::lock_guard<std::mutex> guard(d->m_pendingRecordLock);
        if (!d->m_pendingRecord || d->m_pendingRecord->GetKind() != CPendingRecord::kTransformation ||
            !d->m_pendingRecord->GetTransformation()) {
            return false;
        }
        copy = std::make_unique<CTransformation>(*d->m_pendingRecord->GetTransformation());
    }
    ApplyTransformationToTimelineNodes(*copy, flags);
    return true;
}

// Finds the transform event of the name. A scene without a manager has
// none, unless `create` asks for one: the installed factory then makes
// the manager afresh. With `create` and without `noCreateEvent` a missing
// event is made. True when the event exists afterwards.
bool CSceneGraph::GetTransformEvent(const QString& name, bool create, bool noCreateEvent)
{
    if (!d->m_transformEvents || !d->m_transformEvents->IsManager()) {
        if (!create) {
            return false;
        }
        orvia::SceneLock::Guard guard(d->m_sceneLock);
        if (!guard) {
            return false;
        }
        std::unique_ptr<orvia::ITransformEvents> made = orvia::MakeTransformEvents(*this);
        if (!made->IsManager()) {
            return false;
        }
        d->m_transformEvents = std::move(made);
    }
    if (d->m_transformEvents->HasEvent(name)) {
        return true;
    }
    return create && !noCreateEvent && d->m_transformEvents->CreateEvent(name);
}

// The transition rules are given up: the scene keeps none from now on
// (a load then evaluates no rule).
void CSceneGraph::DeleteTransitionRules()
{
    std::unique_ptr<orvia::ITransitionRules> deleted = std::make_unique<orvia::NullTransitionRules>();
    orvia::SceneLock::Guard guard(d->m_sceneLock);
    if (guard) {
        d->m_transitionRules.swap(deleted);
    }
}
