#include "core/files/PathAndFileWatch.h"

namespace orvia {

namespace {

// A path's folder and upper-cased file name; false without a separator.
bool SplitWatchedPath(const QString& path, QString* folder, QString* upperName)
{
    qsizetype split = path.lastIndexOf(QLatin1Char('\\'));
    if (split < 0)
        split = path.lastIndexOf(QLatin1Char('/'));
    if (split < 0)
        return false;
    *folder = path.left(split);
    *upperName = path.mid(split + 1).toUpper();
    return true;
}

} // namespace

CPathAndFileWatch::~CPathAndFileWatch()
{
    ClearAll();
}

bool CPathAndFileWatch::Watch(const QString& path, const ReceiverRef& receiver, uint32_t message)
{
    QString folder, upperName;
    if (!SplitWatchedPath(path, &folder, &upperName))
        return false;
    const QString upperFolder = folder.toUpper();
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

bool CPathAndFileWatch::Unwatch(const QString& path)
{
    QString folder, upperName;
    if (!SplitWatchedPath(path, &folder, &upperName))
        return false;
    const auto found = m_folders.find(folder.toUpper());
    if (found != m_folders.end() && found->second->RemoveFile(upperName) == 0) {
        found->second->Stop();
        m_folders.erase(found);
    }
    return true;
}

QString CPathAndFileWatch::GetWatchedPath(int32_t id) const
{
    const auto found = m_paths.find(id);
    return found == m_paths.end() ? QString() : found->second;
}

void CPathAndFileWatch::ResumeAll()
{
    if (m_started)
        return;
    m_started = true;
    for (auto& [folder, watch] : m_folders)
        watch->Start();
}

void CPathAndFileWatch::ClearAll()
{
    for (auto& [folder, watch] : m_folders)
        watch->Stop();
    m_folders.clear();
    m_paths.clear();
    m_ids.clear();
    m_started = false;
}

} // namespace orvia
