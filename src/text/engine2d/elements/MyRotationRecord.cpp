#include "text/engine2d/elements/MyRotationRecord.h"

#include "platform/archive/Archive.h"

bool CMyRotationRecord::IsUpsideDown(bool alternative) const
{
    for (const Entry& e : m_entries) {
        if (e.mode == 1)
            continue;
        return alternative ? e.angle < 181 : e.angle >= 180;
    }
    return true;
}

void CMyRotationRecord::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<uint16_t>(m_entries.size());
        for (const Entry& e : m_entries)
            ar << e.mode << e.angle;
        return;
    }
    uint32_t version = 0;
    uint16_t count = 0;
    ar >> version >> count;
    if (version != kRecordVersion || count > kMaxEntries)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    std::vector<Entry> read;
    for (uint16_t i = 0; i < count; ++i) {
        Entry e;
        ar >> e.mode >> e.angle;
        read.push_back(e);
    }
    m_entries = std::move(read);
}
