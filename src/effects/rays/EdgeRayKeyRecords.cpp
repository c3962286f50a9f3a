#include "effects/rays/EdgeRayKeyRecords.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"

#include <vector>

namespace orvia::effects {

void CEdgeRayKeyRecords::Evaluate(int32_t f, int32_t nodeStart, EdgeRayValues& values) const
{
    if (m_records.empty()) {
        return;
    }
    values.colour[0] = InterpolateRecords(m_records, f, nodeStart, [](const EdgeRayKey& k) { return k.red; },
                                          values.colour[0]);
    values.colour[1] = InterpolateRecords(m_records, f, nodeStart, [](const EdgeRayKey& k) { return k.green; },
                                          values.colour[1]);
    values.colour[2] = InterpolateRecords(m_records, f, nodeStart, [](const EdgeRayKey& k) { return k.blue; },
                                          values.colour[2]);
    values.value = InterpolateRecords(m_records, f, nodeStart, [](const EdgeRayKey& k) { return k.value; },
                                      values.value);
}

void CEdgeRayKeyRecords::Set(CNode* node, int32_t number, int32_t f, bool colour, bool value,
                             const EdgeRayValues& values)
{
    if (!node) {
        return;
    }
    std::unique_ptr<EdgeRayKey>& slot = m_records[f];
    if (!slot) {
        slot = std::make_unique<EdgeRayKey>();
    }
    slot->frame = f;
    if (colour) {
        slot->red = values.colour[0];
        slot->green = values.colour[1];
        slot->blue = values.colour[2];
    }
    if (value) {
        slot->value = values.value;
    }
    node->SetKeyFrame(orvia::attr::AoE, f, number, kAoEKeyInterpolation, kAoEKeyFlags, nullptr, false);
}

void CEdgeRayKeyRecords::FollowTimeline(CNode* node, int32_t number, int32_t& startFrame, bool prune)
{
    FollowAoEKeys(node, number, m_records, startFrame, prune);
}

void CEdgeRayKeyRecords::Serialize(CArchive& ar, EdgeRayValues& values)
{
    if (ar.IsStoring()) {
        ar << values.colour[0] << values.colour[1] << values.colour[2] << values.value
           << static_cast<int32_t>(m_records.size());
        for (const auto& [frame, key] : m_records) {
            ar << frame << key->red << key->green << key->blue << key->value;
        }
        return;
    }
    EdgeRayValues read{};
    ar >> read.colour[0] >> read.colour[1] >> read.colour[2] >> read.value;
    const int32_t count = orvia::archive::ReadLong(ar);
    if (count < 0 || static_cast<uint64_t>(count) * kStoredKeyBytes > ar.BytesLeft()) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
    std::vector<EdgeRayKey> keys(static_cast<size_t>(count));
    for (EdgeRayKey& key : keys) {
        key.frame = orvia::archive::ReadLong(ar);
        ar >> key.red >> key.green >> key.blue >> key.value;
    }
    // Only a whole record is kept: a key at a frame already held overwrites it.
    values = read;
    for (const EdgeRayKey& key : keys) {
        std::unique_ptr<EdgeRayKey>& slot = m_records[key.frame];
        if (!slot) {
            slot = std::make_unique<EdgeRayKey>();
        }
        *slot = key;
    }
}

void CEdgeRayKeyRecords::Release(CNode* node)
{
    RemoveAoEKeys(node, m_records);
    m_records.clear();
}

} // namespace orvia::effects
