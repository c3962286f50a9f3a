#include "document/message/CustomPrimitiveArray.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "document/ports/CustomPrimitiveHost.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <string>

namespace {

uint32_t ReadCount(CArchive& ar, const char* what)
{
    uint32_t count = 0;
    ar >> count;
    if (count > CCustomPrimitiveArray::kMaxObjects)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("%1 count %2").arg(QLatin1String(what)).arg(count));
    return count;
}

} // namespace

CCustomPrimitiveArray::~CCustomPrimitiveArray()
{
    RemoveAll();
}

void CCustomPrimitiveArray::AnnounceDestruction(const Entry& entry)
{
    if (!entry.record)
        return;
    if (orvia::ICustomPrimitiveHost* host = orvia::Service<orvia::ICustomPrimitiveHost>())
        host->OnObjectDestroyed(entry.className, *entry.record);
}

int32_t CCustomPrimitiveArray::Add(const QString& className, std::unique_ptr<CPrimitive> record)
{
    const int32_t id = m_nextId++;
    m_entries.push_back(Entry{className, std::move(record), id});
    return id;
}

void CCustomPrimitiveArray::RemoveAll()
{
    // Taken out first: what a plug-in does while it hears of one object
    // never meets a half-emptied array.
    std::vector<Entry> going;
    going.swap(m_entries);
    for (const Entry& entry : going)
        AnnounceDestruction(entry);
}

CPrimitive* CCustomPrimitiveArray::At(std::size_t index) const
{
    return index < m_entries.size() ? m_entries[index].record.get() : nullptr;
}

CPrimitive* CCustomPrimitiveArray::Find(int32_t id) const
{
    for (const Entry& entry : m_entries) {
        if (entry.record && entry.id == id)
            return entry.record.get();
    }
    return nullptr;
}

bool CCustomPrimitiveArray::Remove(int32_t id)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->record && it->id == id) {
            Entry going = std::move(*it);
            m_entries.erase(it);
            AnnounceDestruction(going);
            return true;
        }
    }
    return false;
}

std::size_t CCustomPrimitiveArray::CountObjects() const
{
    std::size_t count = 0;
    for (const Entry& entry : m_entries)
        count += entry.record ? 1 : 0;
    return count;
}

void CCustomPrimitiveArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Empty slots hold nothing to store.
        ar << kArrayVersion << static_cast<uint32_t>(CountObjects());
        for (const Entry& entry : m_entries) {
            if (!entry.record)
                continue;
            ar << kObjectVersion << entry.className.toLatin1().toStdString();
            entry.record->Serialize(ar);
        }
        return;
    }
    RemoveAll();
    uint32_t version = 0;
    ar >> version;
    const uint32_t count = ReadCount(ar, "custom object");
    for (uint32_t i = 0; i < count; ++i)
        LoadObject(ar);
}

void CCustomPrimitiveArray::LoadObject(CArchive& ar)
{
    uint32_t version = 0;
    ar >> version;
    QString className;
    if (version == 1) {
        uint32_t first = 0;
        uint32_t second = 0;
        std::string dropped;
        ar >> first >> second >> dropped;
        className = QStringLiteral("ITVHotSpot");
    } else {
        ar >> className;
    }
    auto record = std::make_unique<CPrimitive>(false);
    record->Serialize(ar);
    Add(className, std::move(record));
}

void CCustomPrimitiveArray::LoadLegacyHotSpots(CArchive& ar)
{
    RemoveAll();
    uint32_t version = 0;
    ar >> version;
    const uint32_t count = ReadCount(ar, "hot-spot");
    for (uint32_t i = 0; i < count; ++i) {
        std::string unused;
        std::string target;
        std::string kind;
        int32_t corners[4] = {};
        uint32_t ignored = 0;
        ar >> unused >> target >> kind >> corners[0] >> corners[1] >> corners[2] >> corners[3] >> ignored;
    }
    if (count > 0)
        CLogger::Instance().Log(7, "Main", "%u hot spots of an older message dropped: the ITV engine plug-in is not loaded",
                                count);
}
