// CSceneGraph's animation clipboard: the record of animation data waiting
// to be pasted, read out as an entry, and the keys at one frame copied in.

#include "scene/graph/AnimationClipboard.h"
#include "scene/graph/PendingRecord.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"

#include <mutex>

AnimationClipboardEntry::AnimationClipboardEntry() = default;
AnimationClipboardEntry::~AnimationClipboardEntry() = default;
AnimationClipboardEntry::AnimationClipboardEntry(AnimationClipboardEntry&&) noexcept = default;
AnimationClipboardEntry& AnimationClipboardEntry::operator=(AnimationClipboardEntry&&) noexcept = default;

// The clipboard's entry copied out; false when it is empty.
bool CSceneGraph::GetAnimationClipboard(AnimationClipboardEntry& entry) const
{
    entry = AnimationClipboardEntry();
    std::lock_guard<std::mutex> guard(d->m_pendingRecordLock);
    const CPendingRecord* record = d->m_pendingRecord.get();
    if (!record) {
        return false;
    }
    entry.kind = record->GetKind();
    switch (record->GetKind()) {
    case CPendingRecord::kValue:
        entry.value = record->GetValue();
        break;
    case CPendingRecord::kKeyValues:
        entry.keys = record->GetKeys();
        break;
    case CPendingRecord::kKeyTrack:
        if (const CKeyTrack* track = record->GetKeyTrack()) {
            entry.track = std::make_unique<CKeyTrack>(*track);
            entry.attribute = track->GetAttributeId();
            entry.attributeName = track->GetName();
        }
        break;
    case CPendingRecord::kTransformation:
        break;
    }
    return true;
}

// The keys of every attribute at the absolute frame (PlaybackEvent left
// out) replace the entry; their number (0: the entry is left alone).
int32_t CSceneGraph::CopyKeysAtFrame(const CTransformation& transformation, int32_t frame)
{
    const int32_t relative = frame - transformation.GetStart();
    std::vector<KeyFrame> keys;
    for (int32_t attribute = transformation.GetNextKeyedAttribute(-1, relative); attribute >= 0;
         attribute = transformation.GetNextKeyedAttribute(attribute, relative)) {
        KeyFrame key;
        if (attribute == orvia::attr::PlaybackEvent || !transformation.GetKeyData(attribute, relative, key)) {
            continue;
        }
        key.attributeId = attribute;
        key.frame = relative;
        keys.push_back(key);
    }
    if (keys.empty()) {
        return 0;
    }
    const auto count = static_cast<int32_t>(keys.size());
    FreePendingRecord();
    std::lock_guard<std::mutex> guard(d->m_pendingRecordLock);
    d->m_pendingRecord = CPendingRecord::MakeKeys(std::move(keys));
    return count;
}

void CSceneGraph::CopyKeyValue(double value)
{
    SetPendingValue(value);
}

// Nothing for a track whose attribute id is negative (the clipboard empties).
void CSceneGraph::CopyKeyTrack(const CKeyTrack& track)
{
    SetPendingKeyTrack(track);
}

void CSceneGraph::CopyTransformation(const CTransformation& transformation)
{
    SetPendingTransformation(transformation);
}

// A copied transformation applied to the timeline nodes: the word's low 16
// bits the frame step, its high bits kApply... options. False without one.
bool CSceneGraph::PasteTimeline(uint32_t word)
{
    return ProcessPendingTransformation(word);
}
