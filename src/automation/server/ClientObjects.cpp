#include "automation/server/ClientObjects.h"

#include "platform/dispatch/DispatchObject.h"

#include <algorithm>

namespace orvia::automation {

namespace {

// The number of a path under the prefix; 0 for any other text.
uint64_t PathNumber(const QString& path)
{
    const QString prefix = QString::fromLatin1(CClientObjects::kPathPrefix);
    if (!path.startsWith(prefix))
        return 0;
    bool ok = false;
    const uint64_t number = path.mid(prefix.size()).toULongLong(&ok);
    return ok ? number : 0;
}

} // namespace

CClientObjects::~CClientObjects()
{
    Clear();
}

QString CClientObjects::Add(CDispatchObject* object, const QString& owner)
{
    const uint64_t id = m_nextId++;
    m_entries.emplace(id, Entry{object, owner});
    if (std::find(m_owners.begin(), m_owners.end(), owner) == m_owners.end())
        m_owners.push_back(owner);
    return QString::fromLatin1(kPathPrefix) + QString::number(id);
}

CDispatchObject* CClientObjects::Find(const QString& path, const QString& owner) const
{
    const auto found = m_entries.find(PathNumber(path));
    return found != m_entries.end() && found->second.owner == owner ? found->second.object : nullptr;
}

bool CClientObjects::Release(const QString& path, const QString& owner)
{
    const auto found = m_entries.find(PathNumber(path));
    if (found == m_entries.end() || found->second.owner != owner)
        return false;
    CDispatchObject* object = found->second.object;
    m_entries.erase(found);
    if (!HasOwner(owner))
        m_owners.erase(std::remove(m_owners.begin(), m_owners.end(), owner), m_owners.end());
    object->Release();
    return true;
}

size_t CClientObjects::ReleaseAll(const QString& owner)
{
    std::vector<CDispatchObject*> released;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.owner == owner) {
            released.push_back(it->second.object);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    m_owners.erase(std::remove(m_owners.begin(), m_owners.end(), owner), m_owners.end());
    for (CDispatchObject* object : released)
        object->Release();
    return released.size();
}

void CClientObjects::Clear()
{
    std::map<uint64_t, Entry> entries;
    entries.swap(m_entries);
    m_owners.clear();
    for (auto& [id, entry] : entries)
        entry.object->Release();
}

bool CClientObjects::HasOwner(const QString& owner) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& entry) { return entry.second.owner == owner; });
}

std::vector<QString> CClientObjects::Owners() const
{
    return m_owners;
}

} // namespace orvia::automation
