// C3DEdgeBorder: the stored record (docs/formats/edge-border.md). Version 7
// is written; versions 1 to 7 are read. Files before version 6 carry
// per-frame parameter records that become keys once the effect's node is
// there (FlushLegacyKeys).

#include "templates3d/edge/EdgeBorder.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "templates3d/common/RecordIo.h"

#include <climits>

using namespace orvia::edge;
using orvia::record::Read;

namespace {

constexpr float kOldSoftness = 0.75f;
constexpr int32_t kOldMaxSteps = 4;
constexpr int32_t kOldStepsLimit = 5;
constexpr float kThresholdSnap = 0.0001f;

void ReadColours(CArchive& ar, uint32_t version, std::array<float, 4>& r, std::array<float, 4>& g,
                 std::array<float, 4>& b)
{
    if (version >= 3) {
        for (auto* channel : {&r, &g, &b}) {
            for (float& value : *channel)
                ar >> value;
        }
        return;
    }
    float red = 0, green = 0, blue = 0;
    ar >> red >> green >> blue;
    r.fill(red);
    g.fill(green);
    b.fill(blue);
}

} // namespace

void C3DEdgeBorder::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreRecord(ar);
        return;
    }
    const uint32_t version = Read<uint32_t>(ar);
    if (version < kOldestVersion || version > kRecordVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    LoadRecord(ar, version);
    InitializeAfterLoad();
}

void C3DEdgeBorder::StoreRecord(CArchive& ar) const
{
    ar << kRecordVersion << m_steps;
    for (const auto* channel : {&m_red, &m_green, &m_blue}) {
        for (const float value : *channel)
            ar << value;
    }
    // The Threshold rides in the Strength field while the fix is on (the
    // Strength itself comes back from its keys).
    const float field = m_fixObtuseAngle ? m_threshold - kThresholdBase + kThresholdBias : m_strength;
    ar << field << m_offset[0] << m_offset[1] << m_offset[2];
    ar << static_cast<uint8_t>(m_imageEnabled ? 1 : 0) << m_imageName << m_startFrame;
    for (const float value : m_alpha)
        ar << value;
    ar << static_cast<uint8_t>(m_blendParentAlpha ? 1 : 0) << static_cast<uint16_t>(m_taps) << m_options;
    ar << m_softness << m_scale[0] << m_scale[1] << m_scale[2];
    ar << m_sizeIndex << m_firstAttribute << kAttributeCount;
}

void C3DEdgeBorder::LoadRecord(CArchive& ar, uint32_t version)
{
    m_steps = Read<int32_t>(ar);
    ReadColours(ar, version, m_red, m_green, m_blue);

    float t = Read<float>(ar) - kThresholdBias + kThresholdBase;
    if (t > 1.0f - kThresholdSnap && t < 1.0f + kThresholdSnap)
        t = 1.0f;
    m_fixObtuseAngle = t >= kMinThreshold;
    // A corrupt value (a NaN too) falls back to 1.0.
    m_threshold = t >= kMinThreshold && t <= kMaxThreshold ? t : kMinThreshold;
    m_strength = 1.0f;

    ar >> m_offset[0] >> m_offset[1];
    if (version >= 2)
        ar >> m_offset[2];
    if (version >= 4) {
        m_imageEnabled = Read<uint8_t>(ar) != 0;
        // Narrow before version 7 (Windows-1252), wide from it: the reader
        // takes either form.
        ar >> m_imageName;
    }
    if (version < 6)
        LoadLegacyRecords(ar, version);
    m_startFrame = Read<int32_t>(ar);

    if (version < 5) {
        m_alpha.fill(1.0f);
        m_blendParentAlpha = true;
        m_taps = 5;
        m_options = 0;
        m_softness = kOldSoftness;
        m_scale = {1.0f, 1.0f, 1.0f};
        m_sizeIndex = 0; // the texture keeps its constructed size
        if (m_steps > kOldMaxSteps)
            m_steps = kOldStepsLimit;
    } else {
        for (float& value : m_alpha)
            ar >> value;
        m_blendParentAlpha = Read<uint8_t>(ar) != 0;
        m_taps = Read<uint16_t>(ar);
        m_options = Read<uint16_t>(ar);
        ar >> m_softness >> m_scale[0] >> m_scale[1] >> m_scale[2];
        const int32_t index = Read<int32_t>(ar);
        // An index outside the table takes the default row.
        m_sizeIndex = index >= 0 && index < static_cast<int32_t>(kTargetSizes.size()) ? index : kDefaultSizeIndex;
        m_textureWidth = TargetSizeOf(m_sizeIndex);
        m_textureHeight = m_textureWidth;
    }
    if (version >= 6) {
        const int32_t first = Read<int32_t>(ar);
        (void)Read<int32_t>(ar); // the count is always the block's
        // A block outside the effect ids is assigned again when attached.
        m_firstAttribute = first >= kFirstBlockId && first <= INT_MAX - kAttributeCount ? first : -1;
    }
}

void C3DEdgeBorder::LoadLegacyRecords(CArchive& ar, uint32_t version)
{
    // Each record is read from the bytes before it is kept: a count larger
    // than the data ends with the archive's end-of-file exception.
    const int32_t count = Read<int32_t>(ar);
    uint32_t firstStored = 0;
    for (int32_t index = 0; index < count; ++index) {
        EdgeParamRecord record;
        const uint32_t stored = Read<uint32_t>(ar);
        if (index == 0)
            firstStored = stored;
        record.frame = static_cast<int32_t>(index == 0 ? stored : stored - firstStored);
        ReadColours(ar, version, record.red, record.green, record.blue);
        if (version < 5) {
            record.alpha.fill(1.0f);
            record.softness = kOldSoftness;
            record.scale = {1.0f, 1.0f, 1.0f};
        } else {
            for (float& value : record.alpha)
                ar >> value;
            ar >> record.softness >> record.scale[0] >> record.scale[1] >> record.scale[2];
        }
        ar >> record.strength;
        if (record.strength != kNotGiven && record.strength < 0.0f)
            record.strength = 0.0f;
        if (version >= 2)
            ar >> record.offset[0] >> record.offset[1] >> record.offset[2];
        record.enabled = 1;
        m_legacy[record.frame] = record;
    }
}
