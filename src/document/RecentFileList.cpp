// CRecentFileList: the recent message files and their settings.

#include "document/RecentFileList.h"

#include "platform/registry/RegistryStore.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryName(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

CRecentFileList::CRecentFileList(int size) : m_size(std::max(1, size)) {}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    m_files.removeAll(path);
    m_files.prepend(path);
    while (m_files.size() > m_size)
        m_files.removeLast();
}

void CRecentFileList::Remove(const QString& path)
{
    m_files.removeAll(path);
}

void CRecentFileList::ReadList()
{
    m_files.clear();
    const CRegistryStore& store = CRegistryStore::Instance();
    for (int index = 0; index < m_size; ++index) {
        const QString path = store.GetProfileString(kSection, EntryName(index));
        if (!path.isEmpty() && !m_files.contains(path))
            m_files.append(path);
    }
}

void CRecentFileList::WriteList() const
{
    CRegistryStore& store = CRegistryStore::Instance();
    for (int index = 0; index < m_size; ++index) {
        if (index < m_files.size())
            store.WriteProfileString(kSection, EntryName(index), m_files[index]);
        else
            store.DeleteProfileEntry(kSection, EntryName(index));
    }
}
