#include "models3d/cameras_lights/RotationList.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

namespace orvia {

void RotationList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_entries.size());
        for (const Entry& entry : m_entries) {
            ar << static_cast<int32_t>(entry.size());
            for (float value : entry) {
                ar << value;
            }
        }
        return;
    }
    int32_t count = 0;
    ar >> count;
    for (int32_t i = 0; i < count; ++i) {
        int32_t values = 0;
        ar >> values;
        if (values < 0 || values > kMaxValuesPerEntry) {
            throw CArchiveException(CArchiveException::badSchema);
        }
        Entry entry;
        entry.reserve(static_cast<size_t>(values));
        for (int32_t v = 0; v < values; ++v) {
            float value = 0.0f;
            ar >> value;
            entry.push_back(value);
        }
        m_entries.push_back(std::move(entry));
    }
}

void RotationList::ForEachAxisTurn(const std::function<void(float, float, float, float)>& rotate) const
{
    for (const Entry& entry : m_entries) {
        if (entry.size() < 4) {
            continue;
        }
        const float angle = entry[3];
        if (entry[0] == 1.0f) {
            rotate(angle, 1.0f, 0.0f, 0.0f);
        }
        if (entry[1] == 1.0f) {
            rotate(angle, 0.0f, 1.0f, 0.0f);
        }
        if (entry[2] == 1.0f) {
            rotate(angle, 0.0f, 0.0f, 1.0f);
        }
    }
}

} // namespace orvia
