// CNode's key, pause and timing edits: keys read, deleted and moved at
// scene frames, the pause keys, the pause searches, and the resizing of the
// active transformation with its descendants and its macro line.

#include "scene/node/Node.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/ImportedAnimation.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/primitive/Primitive.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace {

// Step interpolation: the kind of pause keys.
constexpr int32_t kPauseKeyInterpolation = 2;

// Attributes whose key may go at the transformation's first frame.
bool DeletableAtStart(int32_t attribute)
{
    return attribute == orvia::attr::AoE || attribute == orvia::attr::PlaybackEvent
        || attribute == orvia::attr::Transparency;
}

} // namespace

bool CNode::RecordsMacroLines() const
{
    if (!m_scene || !orvia::IsMacroRecording()) {
        return false;
    }
    const orvia::IAutomationProxy* proxy = m_scene->GetKeptProxy();
    return proxy && proxy->IsRecordingOn();
}

CTransformation* CNode::OwnedOrActive(CTransformation* transformation) const
{
    CTransformation* target = transformation ? transformation : GetActiveTransformation();
    return target && m_transformations.Contains(target) ? target : nullptr;
}

bool CNode::SetPause(int32_t frame, int32_t enabled, int32_t type, int32_t timeout)
{
    bool result = SetKeyFrame(orvia::attr::PauseEnabled, frame, enabled, kPauseKeyInterpolation, 1, nullptr, false);
    if (enabled != 0) {
        result = SetKeyFrame(orvia::attr::PauseType, frame, type, kPauseKeyInterpolation, 1, nullptr, false) && result;
        result =
            SetKeyFrame(orvia::attr::PauseTimeout, frame, timeout, kPauseKeyInterpolation, 1, nullptr, false) && result;
    }
    return result;
}

bool CNode::GetPauseInfo(int32_t frame, int32_t* enabled, int32_t* type, int32_t* timeout)
{
    if (m_primitive && !m_primitive->IsVisible()) {
        return false;
    }
    CAnimationState* state = GetAnimationState(frame, 0);
    if (!state) {
        return false;
    }
    const auto whole = [](double value) {
        const double truncated = std::trunc(value);
        return truncated >= INT32_MIN && truncated <= INT32_MAX ? static_cast<int32_t>(truncated) : 0;
    };
    if (enabled) {
        *enabled = whole(state->GetAttribute(orvia::attr::PauseEnabled, true));
    }
    if (type) {
        *type = whole(state->GetAttribute(orvia::attr::PauseType, true));
    }
    if (timeout) {
        *timeout = whole(state->GetAttribute(orvia::attr::PauseTimeout, true));
    }
    return true;
}

bool CNode::GetKey(int32_t attribute, int32_t frame, double* value, int32_t* interpolation,
                   CTransformation* transformation) const
{
    CTransformation* target = OwnedOrActive(transformation);
    if (!target) {
        return false;
    }
    const int32_t relative = frame - target->GetStart();
    if (!target->IsFrameInside(relative)) {
        return false;
    }
    if (const CTransformation* active = GetActiveTransformation()) {
        if (const auto binding = active->GetImportedAnimation()) {
            double imported = 0.0;
            if (binding->GetValue(attribute, relative, 0, imported)) {
                if (value) {
                    *value = imported;
                }
                return true;
            }
        }
    }
    KeyFrame key;
    if (!target->GetKeyData(attribute, relative, key)) {
        return false;
    }
    if (value) {
        *value = key.value;
    }
    if (interpolation) {
        *interpolation = key.interpolation;
    }
    return true;
}

bool CNode::GetKeyParams(int32_t frame, int32_t attribute, int32_t* easeTime, int32_t* kind, int32_t* previousKind,
                         CTransformation* transformation) const
{
    CTransformation* target = OwnedOrActive(transformation);
    return target && target->GetKeyParams(frame - target->GetStart(), attribute, easeTime, kind, previousKind);
}

bool CNode::SetKeyParams(int32_t frame, int32_t attribute, int32_t easeTime, int32_t kind, bool rememberKind,
                         CTransformation* transformation)
{
    CTransformation* target = OwnedOrActive(transformation);
    return target && target->SetKeyParams(frame - target->GetStart(), attribute, easeTime, kind, rememberKind);
}

bool CNode::ResetPlayState(int32_t frame)
{
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return false;
    }
    active->ResetPlayState(frame);
    return true;
}

bool CNode::DeleteKey(int32_t attribute, int32_t frame, CTransformation* transformation)
{
    CTransformation* target = OwnedOrActive(transformation);
    if (!target) {
        return false;
    }
    const int32_t relative = frame - target->GetStart();
    const int32_t first = DeletableAtStart(attribute) ? 0 : 1;
    if (relative < first || relative > target->GetLength() - 1) {
        return false;
    }
    return target->DeleteKey(attribute, relative, true);
}

bool CNode::DeleteInnerKey(int32_t attribute, int32_t frame)
{
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return false;
    }
    const int32_t relative = frame - active->GetStart();
    if (relative < 1 || relative >= active->GetLength() - 1) {
        return false;
    }
    return active->DeleteKey(attribute, relative, true);
}

bool CNode::DeleteKeysInRange(int32_t attribute, int32_t from, int32_t to, CTransformation* transformation)
{
    CTransformation* target = OwnedOrActive(transformation);
    if (!target) {
        return false;
    }
    const int32_t start = target->GetStart();
    const int32_t first = std::max(from - start, 0);
    const int32_t last = to - start;
    if (last < 0 || first > target->GetLength() - 1) {
        return false;
    }
    bool deleted = false;
    // The key at the first frame of the range counts too; the one at the
    // transformation's start never goes (it holds the starting values).
    int32_t cursor = std::max(first, 1) - 1;
    for (int32_t key = target->GetNextKeyFrame(attribute, cursor); key >= 0 && key <= last;
         key = target->GetNextKeyFrame(attribute, cursor)) {
        if (target->DeleteKey(attribute, key, true)) {
            deleted = true;
        }
        cursor = key;
    }
    return deleted;
}

bool CNode::MoveKey(int32_t attribute, int32_t from, int32_t to)
{
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return false;
    }
    const int32_t relativeFrom = from - active->GetStart();
    const int32_t relativeTo = to - active->GetStart();
    const int32_t first = attribute == orvia::attr::AoE ? 0 : 1;
    if (relativeFrom < first || !active->IsFrameInside(relativeFrom) || !active->IsFrameInside(relativeTo)) {
        return false;
    }
    const bool moved = active->MoveKey(attribute, relativeFrom, relativeTo);
    if (moved) {
        if (relativeTo != 0) {
            m_keysEstablished = true;
        }
        RefreshStateCache(nullptr);
    }
    return moved;
}

bool CNode::ReverseKeyFrames()
{
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return false;
    }
    active->ReverseKeyFrames();
    RefreshStateCache(nullptr);
    return true;
}

bool CNode::MoveAllKeys(int32_t from, int32_t to)
{
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return false;
    }
    bool moved = false;
    for (int32_t attribute : active->GetTrackIds()) {
        if (active->FindKey(attribute, from - active->GetStart())) {
            moved = MoveKey(attribute, from, to) || moved;
        }
    }
    return moved;
}

bool CNode::AddKeyOffset(int32_t attribute, double delta, CTransformation* transformation)
{
    CTransformation* target = OwnedOrActive(transformation);
    if (!target || !target->HasKeyTrack(attribute)) {
        return false;
    }
    std::vector<int32_t> frames;
    for (int32_t key = target->GetFirstKeyFrame(attribute); key >= 0; key = target->GetNextKeyFrame(attribute, key)) {
        frames.push_back(key);
    }
    for (int32_t key : frames) {
        KeyFrame data;
        if (target->GetKeyData(attribute, key, data)) {
            data.value += delta;
            target->SetKeyData(attribute, key, data);
        }
    }
    RefreshAnimationState(*target);
    return true;
}

bool CNode::RemoveAttributeKeys(int32_t attribute, CTransformation* transformation)
{
    CTransformation* target = OwnedOrActive(transformation);
    if (!target) {
        return false;
    }
    if (!m_parent && m_scene) {
        m_scene->AnnounceNodeChange(this, attribute * 65536 + 20);
    }
    const bool removed = target->RemoveKeyTrack(attribute);
    if (removed) {
        RefreshAnimationState(*target);
    }
    return removed;
}

bool CNode::SetAttributeAllTransforms(int32_t attribute, double value, int32_t mode)
{
    std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
    orvia::IAutomationProxy* proxy = m_scene ? m_scene->GetKeptProxy() : nullptr;
    const bool recording = proxy && proxy->IsRecordingOn();
    if (proxy) {
        proxy->SetRecordingOn(false);
    }
    bool result = false;
    QString name;
    while (GetNextTransformation(name)) {
        CTransformation* transformation = FindTransformation(name);
        if (!transformation) {
            continue;
        }
        if (mode == 1) {
            RemoveAttributeKeys(attribute, transformation);
        }
        if (mode == 2) {
            KeyFrame key;
            if (transformation->GetKeyData(attribute, 0, key)) {
                key.value = value;
                if (transformation->SetKeyData(attribute, 0, key)) {
                    result = true;
                    continue;
                }
            }
        }
        result = SetKeyFrame(attribute, transformation->GetStart(), value, -1, 1, transformation, false) || result;
    }
    if (proxy) {
        proxy->SetRecordingOn(recording);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Pause searches

int32_t CNode::FindNextPause(int32_t frame, int32_t type, bool checkEnabled) const
{
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return -1;
    }
    const int32_t start = active->GetStart();
    for (int32_t relative = active->GetNextKeyFrame(orvia::attr::PauseType, frame - start); relative >= 0;
         relative = active->GetNextKeyFrame(orvia::attr::PauseType, relative)) {
        const int32_t at = start + relative;
        if (type == -1) {
            return at;
        }
        double kind = 0.0;
        double enabled = 1.0;
        if (!GetKey(orvia::attr::PauseType, at, &kind, nullptr, nullptr) || kind != type) {
            continue;
        }
        if (checkEnabled && (!GetKey(orvia::attr::PauseEnabled, at, &enabled, nullptr, nullptr) || enabled == 0.0)) {
            continue;
        }
        return at;
    }
    return -1;
}

int32_t CNode::FindPrevPause(int32_t frame, int32_t type) const
{
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return -1;
    }
    const int32_t start = active->GetStart();
    for (int32_t relative = active->GetPrevKeyFrame(orvia::attr::PauseType, frame - start); relative >= 0;
         relative = active->GetPrevKeyFrame(orvia::attr::PauseType, relative)) {
        const int32_t at = start + relative;
        double kind = 0.0;
        if (type == -1 || (GetKey(orvia::attr::PauseType, at, &kind, nullptr, nullptr) && kind == type)) {
            return at;
        }
    }
    return -1;
}

int32_t CNode::FindNthPause(int32_t n, int32_t type) const
{
    const CTransformation* active = GetActiveTransformation();
    if (n < 1 || !active) {
        return -1;
    }
    // The count begins after the start frame.
    int32_t frame = active->GetStart();
    for (int32_t i = 0; i < n; ++i) {
        frame = FindNextPause(frame, type, false);
        if (frame == -1) {
            return -1;
        }
    }
    return frame;
}

// ---------------------------------------------------------------------------
// Timing

bool CNode::SetEndFrame(int32_t frame, bool scaleKeys, bool withChildren)
{
    return ResizeTransformation(static_cast<float>(frame), 0,
                                kResizeMacroLine | (scaleKeys ? kResizeScaleKeys : 0u)
                                    | (withChildren ? kResizeDescendants : 0u));
}

bool CNode::ResizeTransformation(float end, int32_t frame, uint32_t flags)
{
    if (m_scene) {
        m_scene->InvalidateCachedAnimationLength();
    }
    CTransformation* active = GetActiveTransformation();
    const float length = active ? end - static_cast<float>(active->GetStart()) : end;
    if (!(length > 0.0f)) {
        return false;
    }
    if (!active) {
        return true;
    }
    const float delta = length - static_cast<float>(active->GetLength() - 1);
    const bool scale = (flags & kResizeScaleKeys) != 0;
    if (!active->Resize(length, scale, (flags & kResizeForce) != 0)) {
        return false;
    }
    m_states.Invalidate();
    if (flags & kResizeDescendants) {
        ResizeDescendants(end, delta, frame, flags);
    }
    if (m_primitive) {
        m_primitive->NotifyEffects();
    }
    if ((flags & kResizeMacroLine) && !(flags & kResizeForce) && RecordsMacroLines()) {
        orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Scene.ActiveObject.OutTime %1\r\n")
                                   .arg(static_cast<int32_t>(std::lround(end))));
    }
    return true;
}

void CNode::ResizeDescendants(float end, float delta, int32_t frame, uint32_t flags)
{
    const QString name = GetTransformationName();
    const bool scale = (flags & kResizeScaleKeys) != 0;
    std::vector<CNode*> parents{this};
    while (!parents.empty()) {
        CNode* parent = parents.back();
        parents.pop_back();
        for (CNode* child = parent->GetNextChild(nullptr); child; child = parent->GetNextChild(child)) {
            if (!name.isEmpty() && !child->HasTransformation(name)) {
                parents.push_back(child);
                continue;
            }
            const QString previous = child->GetTransformationName();
            if (!name.isEmpty()) {
                child->SetActiveTransformation(name);
            }
            float childEnd = 0.0f;
            const CPrimitive* parentPrimitive = parent->GetPrimitive();
            if (!scale) {
                childEnd = std::max(1.0f, static_cast<float>(child->GetEndFrame()) + delta);
            } else if (parentPrimitive && parentPrimitive->GetTypeId() == orvia::ptype::Template3D
                       && parentPrimitive->StopsVisibilityPropagation()) {
                childEnd = end;
            } else {
                const float scaleFactor = m_scene ? m_scene->GetTimeScale() : 1.0f;
                childEnd = static_cast<float>(child->GetLength() - 1) * scaleFactor
                         + static_cast<float>(child->GetStartFrame());
            }
            child->ResizeTransformation(childEnd, frame, flags);
            if (!previous.isEmpty() && previous != name) {
                child->SetActiveTransformation(previous);
            }
        }
    }
}

bool CNode::SetHoldLastFrameAll(bool hold)
{
    bool any = false;
    QString name;
    while (GetNextTransformation(name)) {
        if (CTransformation* transformation = FindTransformation(name)) {
            transformation->SetHoldLast(hold);
            any = true;
        }
    }
    SetHoldLastFrameChildren(hold);
    m_states.Invalidate();
    return any;
}

bool CNode::IsTransformationDisabled() const
{
    const CTransformation* active = GetActiveTransformation();
    return active && active->IsDisabled();
}
