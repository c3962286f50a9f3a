// CNode's key changes that the timeline and the property pages make: a key
// changed in place (value, ease, kind) and moved, keys taken at a frame
// from the node's state there, a whole state written back as keys, and the
// delete that a timeline selection asks for.

#include "scene/node/Node.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/ApplyingMark.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <utility>
#include <vector>

namespace {

// Render-pass mask of a plug-in object primitive.
constexpr int32_t kPluginObjectMask = 32;

} // namespace

bool CNode::ChangeKey(int32_t attribute, int32_t frame, double value, int32_t easeTime, int32_t kind,
                      int32_t toFrame)
{
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return false;
    }
    const int32_t relative = frame - active->GetStart();
    const int32_t relativeTo = toFrame - active->GetStart();
    if (!active->IsFrameInside(relative) || !active->IsFrameInside(relativeTo)) {
        return false;
    }
    if (m_primitive && !m_primitive->IsAttributeAvailable(attribute, nullptr)) {
        return false;
    }
    KeyFrame key;
    if (!active->GetKeyData(attribute, relative, key)) {
        return false;
    }
    if (relative != 0) {
        m_keysEstablished = true;
    }
    key.value = value;
    if (!active->SetKeyData(attribute, relative, key)
        || !active->SetKeyParams(relative, attribute, easeTime, kind, false)) {
        return false;
    }
    if (relativeTo != relative && !active->MoveKey(attribute, relative, relativeTo)) {
        return false;
    }
    RefreshAfterKeyMove(attribute, frame, toFrame);
    return true;
}

void CNode::RefreshAfterKeyMove(int32_t attribute, int32_t frame, int32_t toFrame)
{
    (void)attribute;
    (void)toFrame;
    const CTransformation* active = GetActiveTransformation();
    if (active && frame != active->GetStart()) {
        m_keysEstablished = true;
    }
    RefreshStateCache(nullptr);
}

bool CNode::SetKeysAtFrame(int32_t frame, int32_t easeTime, int32_t interpolation, uint32_t flags)
{
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return false;
    }
    // The values are read first: each key set refreshes the state they come from.
    std::vector<std::pair<int32_t, double>> keys;
    const CAnimationState* state = GetAnimationState(frame, 0);
    for (const int32_t attribute : active->GetTrackIds()) {
        keys.emplace_back(attribute, state ? state->GetAttribute(attribute, false) : 0.0);
    }
    bool result = !keys.empty();
    const int32_t relative = frame - active->GetStart();
    for (const auto& [attribute, value] : keys) {
        const bool set = SetKeyFrame(attribute, frame, value, interpolation, flags, nullptr, false);
        result = set && active->SetKeyParams(relative, attribute, easeTime, -1, false) && result;
    }
    return result;
}

bool CNode::ApplyStateAsKeys(int32_t frame, CAnimationState& state)
{
    ApplyingMark mark(state);
    bool result = false;
    for (int32_t attribute = state.GetNextAttribute(-1); attribute >= 0;
         attribute = state.GetNextAttribute(attribute)) {
        // Playback events name event lists, not values: they are not keyed.
        if (attribute == orvia::attr::PlaybackEvent) {
            continue;
        }
        result = SetKeyFrame(attribute, frame, state.GetAttribute(attribute, false), -1, 1, nullptr, false) || result;
    }
    return result;
}

bool CNode::DeleteKeyOrSelected(int32_t attribute, int32_t frame, const KeyFrame* key)
{
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return false;
    }
    const int32_t relative = frame - active->GetStart();
    if (relative != 0 && relative != active->GetLength() - 1) {
        return DeleteKey(attribute, frame, nullptr);
    }
    if (!m_primitive || m_primitive->GetRenderPassMask() != kPluginObjectMask || !key) {
        return false;
    }
    CKeyTrack* track = active->GetKeyTrack(attribute);
    if (!track) {
        return false;
    }
    // The entry must be one of this track's keys.
    for (const auto& [at, stored] : track->GetKeys()) {
        if (&stored == key) {
            const bool removed = track->RemoveKey(at);
            RefreshStateCache(nullptr);
            return removed;
        }
    }
    return false;
}

int32_t CNode::GetKeyCountAt(int32_t frame) const
{
    const CTransformation* active = GetActiveTransformation();
    if (!active || !active->IsFrameInside(frame - active->GetStart())) {
        return 0;
    }
    return active->CountKeysAtFrame(frame - active->GetStart());
}

bool CNode::KeyMoved(int32_t attribute, int32_t newFrame, int32_t oldFrame)
{
    const CTransformation* active = GetActiveTransformation();
    if (!active || !active->IsFrameInside(newFrame - active->GetStart())
        || !active->IsFrameInside(oldFrame - active->GetStart())) {
        return false;
    }
    RefreshAfterKeyMove(attribute, newFrame, oldFrame);
    return true;
}
