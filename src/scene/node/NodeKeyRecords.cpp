// CNode's whole-key operations: a key record read and written, the keys at
// one frame moved, and a copied key track applied to the active
// transformation.

#include "scene/node/Node.h"

#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/primitive/Primitive.h"

#include <vector>

bool CNode::GetKeyRecord(int32_t frame, int32_t attribute, CTransformation* transformation, bool absolute,
                         bool noRangeCheck, KeyFrame& key) const
{
    const CTransformation* target = OwnedOrActive(transformation);
    if (!target) {
        return false;
    }
    const int32_t relative = absolute ? frame - target->GetStart() : frame;
    if (!noRangeCheck && !target->IsFrameInside(relative)) {
        return false;
    }
    if (!target->GetKeyData(attribute, relative, key)) {
        return false;
    }
    key.attributeId = attribute;
    key.frame = relative;
    return true;
}

bool CNode::SetKeyRecord(const KeyFrame& key, int32_t attribute, CTransformation* transformation)
{
    CTransformation* target = OwnedOrActive(transformation);
    const int32_t id = attribute >= 0 ? attribute : key.attributeId;
    if (!target || id < 0 || !target->IsFrameInside(key.frame)) {
        return false;
    }
    if (m_primitive && !m_primitive->IsAttributeAvailable(id, nullptr)) {
        return false;
    }
    if (!target->SetKeyData(id, key.frame, key)) {
        return false;
    }
    if (key.frame != 0) {
        m_keysEstablished = true;
    }
    RefreshAnimationState(*target);
    return true;
}

bool CNode::MoveKeysAt(int32_t from, int32_t to)
{
    const CTransformation* active = GetActiveTransformation();
    if (!active || !active->IsFrameInside(from - active->GetStart()) || !active->IsFrameInside(to - active->GetStart())) {
        return false;
    }
    return from != to && MoveAllKeys(from, to);
}

bool CNode::MovePlaybackEventKey(int32_t attribute, int32_t from, int32_t to)
{
    if (!MoveKey(attribute, from, to)) {
        return false;
    }
    RefreshAfterKeyMove(attribute, from, to);
    return true;
}

CKeyTrack* CNode::ApplyKeyTrack(const CKeyTrack& track)
{
    CTransformation* active = GetActiveTransformation();
    const int32_t attribute = track.GetAttributeId();
    if (!active || attribute < 0) {
        return nullptr;
    }
    std::vector<KeyFrame> keys;
    for (const auto& entry : track.GetKeys()) {
        KeyFrame key = entry.second;
        if (track.IsFieldResolution()) {
            key.ScaleTime(0.5);
        }
        if (active->IsFrameInside(key.frame)) {
            keys.push_back(key);
        }
    }
    if (keys.empty()) {
        return nullptr;
    }
    active->RemoveKeyTrack(attribute);
    for (const KeyFrame& key : keys) {
        active->SetKeyData(attribute, key.frame, key);
    }
    m_keysEstablished = true;
    RefreshAnimationState(*active);
    return active->GetKeyTrack(attribute);
}
