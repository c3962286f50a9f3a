#include "scene/graph/PendingRecord.h"

#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"

std::unique_ptr<CPendingRecord> CPendingRecord::MakeValue(double value)
{
    std::unique_ptr<CPendingRecord> record(new CPendingRecord(kValue));
    record->m_value = value;
    return record;
}

std::unique_ptr<CPendingRecord> CPendingRecord::MakeKeyValues(const int32_t* ids, const double* values, int32_t count)
{
    std::unique_ptr<CPendingRecord> record(new CPendingRecord(kKeyValues));
    for (int32_t i = 0; ids && values && i < count; ++i) {
        KeyFrame key;
        key.attributeId = ids[i];
        key.frame = -1;
        key.value = values[i];
        key.interpolation = -1;
        record->m_keys.push_back(key);
    }
    return record;
}

std::unique_ptr<CPendingRecord> CPendingRecord::MakeKeys(std::vector<KeyFrame> keys)
{
    std::unique_ptr<CPendingRecord> record(new CPendingRecord(kKeyValues));
    record->m_keys = std::move(keys);
    return record;
}

std::unique_ptr<CPendingRecord> CPendingRecord::MakeKeyTrack(std::unique_ptr<CKeyTrack> track)
{
    std::unique_ptr<CPendingRecord> record(new CPendingRecord(kKeyTrack));
    record->m_track = std::move(track);
    return record;
}

std::unique_ptr<CPendingRecord> CPendingRecord::MakeTransformation(std::unique_ptr<CTransformation> transformation)
{
    std::unique_ptr<CPendingRecord> record(new CPendingRecord(kTransformation));
    record->m_transformation = std::move(transformation);
    return record;
}

CPendingRecord::~CPendingRecord() = default;
