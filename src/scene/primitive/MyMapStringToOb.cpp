#include "scene/primitive/MyMapStringToOb.h"

#include "platform/archive/Archive.h"

#include <algorithm>

void CMyMapStringToOb::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_entries.size());
        for (const Entry& entry : m_entries) {
            ar << entry.first.toLatin1().toStdString();
            ar.WriteObject(entry.second.get());
        }
        return;
    }
    // Entries are added as they are read; the count sizes nothing.
    const uint64_t count = ar.ReadCount();
    for (uint64_t index = 0; index < count; ++index) {
        QString name;
        ar >> name;
        std::unique_ptr<CObject> object = ar.ReadOwnedObject<CObject>();
        if (object) {
            SetAt(name, std::move(object));
        }
    }
}

QStringList CMyMapStringToOb::GetKeys() const
{
    QStringList keys;
    for (const Entry& entry : m_entries) {
        keys.append(entry.first);
    }
    return keys;
}

std::vector<CMyMapStringToOb::Entry>::iterator CMyMapStringToOb::Find(const QString& name)
{
    return std::find_if(m_entries.begin(), m_entries.end(), [&name](const Entry& e) { return e.first == name; });
}

CObject* CMyMapStringToOb::Lookup(const QString& name) const
{
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&name](const Entry& e) { return e.first == name; });
    return it == m_entries.end() ? nullptr : it->second.get();
}

void CMyMapStringToOb::SetAt(const QString& name, std::unique_ptr<CObject> object)
{
    const auto it = Find(name);
    if (it != m_entries.end()) {
        it->second = std::move(object);
        return;
    }
    m_entries.emplace_back(name, std::move(object));
}

bool CMyMapStringToOb::RenameKey(const QString& from, const QString& to)
{
    const auto it = Find(from);
    if (it == m_entries.end()) {
        return false;
    }
    if (from == to) {
        return true;
    }
    std::unique_ptr<CObject> object = std::move(it->second);
    m_entries.erase(it);
    SetAt(to, std::move(object));
    return true;
}
