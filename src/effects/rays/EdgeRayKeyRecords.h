#pragma once

// CEdgeRayKeyRecords: the key records that the edge rays and the sketch
// share: a colour and one more value per key, by frame, each key mirrored
// as an "AoE" key on the owner node; their interpolation, re-keying after
// timeline edits and stored form.
//
// Stored form (little-endian, no version): the current red, green, blue
// and value (floats), the key count (int32), then per key in frame order
// the frame (int32) and its red, green, blue and value (-999.0 unset).

#include "effects/rays/EdgeRayKey.h"

#include <array>
#include <cstdint>

class CArchive;
class CNode;

namespace orvia::effects {

struct EdgeRayValues
{
    std::array<float, 3> colour;
    float value;
};

class CEdgeRayKeyRecords
{
public:
    static constexpr int32_t kStoredKeyBytes = 20;

    CEdgeRayKeyRecords() = default;
    CEdgeRayKeyRecords(const CEdgeRayKeyRecords&) = delete;
    CEdgeRayKeyRecords& operator=(const CEdgeRayKeyRecords&) = delete;

    const KeyRecords<EdgeRayKey>& Records() const { return m_records; }
    bool IsEmpty() const { return m_records.empty(); }

    // The values at frame f (each component by itself); `values` keeps what
    // no key sets.
    void Evaluate(int32_t f, int32_t nodeStart, EdgeRayValues& values) const;
    // Keys the colour and/or the value at frame f (a new key has every
    // component unset) and sets the node's AoE key there to `number`.
    void Set(CNode* node, int32_t number, int32_t f, bool colour, bool value, const EdgeRayValues& values);
    void FollowTimeline(CNode* node, int32_t number, int32_t& startFrame, bool prune);
    // Stores or loads the current values and the keys. A key count below 0
    // or beyond the bytes left is refused with the bad-schema archive
    // exception before anything is kept.
    void Serialize(CArchive& ar, EdgeRayValues& values);
    // The owner node's AoE keys of the records go, then the records.
    void Release(CNode* node);

private:
    KeyRecords<EdgeRayKey> m_records;
};

} // namespace orvia::effects
