#include "core/files/PathAndFileWatch.h"

namespace orvia {

CPathAndFileWatch::~CPathAndFileWatch()
{
    RemoveAll();
}

bool CPathAndFileWatch::AddFile(const QString& path, const ReceiverRef& receiver, uint32_t message)
{
    qsizetype split = path.lastIndexOf(QLatin1Char('\\'));
    if (split < 0)
        split = path.lastIndexOf(QLatin1Char('/'));
    if (split < 0)
        return false;
    const QString folder = path.left(split);
    const QString upperFolder = folder.toUpper();
    const QString upperName = path.mid(split + 1).toUpper();
    auto found = m_folders.find(upperFolder);
    if (found == m_folders.end()) {
        found = m_folders.emplace(upperFolder, std::make_unique<CFileWatch>(folder)).first;
        if (m_started)
            found->second->Start();
    }
    int32_t id = 0;
    if (const auto known = m_ids.find(path); known != m_ids.end()) {
        id = known->second;
    } else {
        id = m_nextId++;
        m_ids.emplace(path, id);
        m_paths.emplace(id, path);
    }
    found->second->AddFile(upperName, receiver, message, id);
    return true;
}

int32_t CPathAndFileWatch::FileId(const QString& path) const
{
    const auto found = m_ids.find(path);
    return found == m_ids.end() ? -1 : found->second;
}

void CPathAndFileWatch::Start()
{
    if (m_started)
        return;
    m_started = true;
    for (auto& [folder, watch] : m_folders)
        watch->Start();
}

void CPathAndFileWatch::RemoveAll()
{
    for (auto& [folder, watch] : m_folders)
        watch->Stop();
    m_folders.clear();
    m_paths.clear();
    m_ids.clear();
    m_started = false;
}

} // namespace orvia
