#pragma once

// The key records of the key-framed effects (particle systems, edge rays,
// sketches), kept by frame and mirrored as "AoE" keys on the owner node:
// the walks that every such effect shares. `Records` is a map from the
// absolute frame to an owned record with a `frame` member.
//
// FollowAoEKeys: the timeline moved or deleted AoE keys; the records that
// belong to this effect take the frames of its AoE keys in order, and with
// `prune` the records left over go.

#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <type_traits>

namespace orvia::effects {

// The AoE key the effects set: interpolation -1 (the default), flags 1.
inline constexpr int32_t kAoEKeyInterpolation = -1;
inline constexpr uint32_t kAoEKeyFlags = 1;

template <class Key>
using KeyRecords = std::map<int32_t, std::unique_ptr<Key>>;

// A float component that a record does not key holds kUnsetComponent.
inline constexpr float kUnsetComponent = -999.0f;
inline bool IsKeyed(float component)
{
    return component > kUnsetComponent;
}
inline bool IsKeyed(double component)
{
    return component > static_cast<double>(kUnsetComponent);
}

// The value of one component at frame f: from the last record at or before
// f that keys it (the first record whatever it keys) toward the first
// record after f that keys it. A first record at frame 0 measures from the
// node's start frame; the slope keeps the stored frames. When the earlier
// record leaves the component unset (a first record keyed for another
// group) the later record's value holds, and without either `current`.
// The value has the component's type (float, or double for a glow's bias).
template <class Key, class Component, class Value = std::decay_t<std::invoke_result_t<Component&, const Key&>>>
Value InterpolateRecords(const KeyRecords<Key>& records, int32_t f, int32_t nodeStart, Component component,
                         std::type_identity_t<Value> current)
{
    if (records.empty()) {
        return current;
    }
    const Key* earlier = records.begin()->second.get();
    const Key* later = nullptr;
    for (auto it = std::next(records.begin()); it != records.end(); ++it) {
        const Key& key = *it->second;
        if (!IsKeyed(component(key))) {
            continue;
        }
        if (key.frame <= f) {
            earlier = &key;
        } else {
            later = &key;
            break;
        }
    }
    if (!IsKeyed(component(*earlier))) {
        return later ? component(*later) : current;
    }
    const Value start = component(*earlier);
    if (!later || later->frame == earlier->frame) {
        return start;
    }
    const int32_t from = earlier->frame == 0 ? nodeStart : earlier->frame;
    const Value end = component(*later);
    return start + static_cast<Value>(f - from) * (end - start) / static_cast<Value>(later->frame - earlier->frame);
}

// Re-keys `records` after the owner node's AoE keys changed; `startFrame`
// becomes the first AoE key frame (-1 without one) and the least frame a
// record moved to.
template <class Key>
void FollowAoEKeys(CNode* node, int32_t number, KeyRecords<Key>& records, int32_t& startFrame, bool prune)
{
    CTransformation* active = node ? node->GetActiveTransformation() : nullptr;
    if (!active) {
        return;
    }
    const int32_t base = active->GetStart();
    const int32_t first = active->GetNextKeyFrame(orvia::attr::AoE, -1);
    startFrame = first < 0 ? -1 : first + base;
    if (first < 0) {
        return;
    }
    auto entry = records.begin();
    for (int32_t k = first; k >= 0 && entry != records.end(); k = active->GetNextKeyFrame(orvia::attr::AoE, k)) {
        KeyFrame key;
        const int32_t frame = k + base;
        const bool mine = active->GetKeyData(orvia::attr::AoE, k, key) && static_cast<int32_t>(key.value) == number;
        if (mine && entry->first != frame) {
            std::unique_ptr<Key> moved = std::move(entry->second);
            moved->frame = frame;
            startFrame = std::min(startFrame, frame);
            entry = records.erase(entry);
            records[frame] = std::move(moved);
            continue;
        }
        ++entry;
    }
    if (prune) {
        records.erase(entry, records.end());
    }
}

// The frame of the first record after `current`, -1 when none.
template <class Key>
int32_t NextRecordFrame(const KeyRecords<Key>& records, int32_t current)
{
    const auto it = records.upper_bound(current);
    return it == records.end() ? -1 : it->first;
}

// The frame of the last record before `current`; the first record's frame
// when none lies before; -1 without records.
template <class Key>
int32_t PrevRecordFrame(const KeyRecords<Key>& records, int32_t current)
{
    if (records.empty()) {
        return -1;
    }
    const auto it = records.lower_bound(current);
    return it == records.begin() ? records.begin()->first : std::prev(it)->first;
}

// Removes the owner node's AoE key at each record's frame.
template <class Key>
void RemoveAoEKeys(CNode* node, const KeyRecords<Key>& records)
{
    if (!node) {
        return;
    }
    for (const auto& entry : records) {
        node->DeleteKey(orvia::attr::AoE, entry.first, nullptr);
    }
}

} // namespace orvia::effects
