#pragma once

// CPathAndFileWatch: the watched files of one list (the asset browser's
// message and picture lists): one folder watch (CFileWatch) per folder,
// and a file id per path as it was passed (the same file named once in
// upper and once in lower case shares the folder's watch and name entry
// but has two ids). Ids start at 0 and are never reused before ClearAll.
// A folder watched after ResumeAll starts at once, so a record added to a
// list that is already watched is watched too.

#include "core/files/FileWatch.h"

#include <map>
#include <memory>

namespace orvia {

class CPathAndFileWatch
{
public:
    CPathAndFileWatch() = default;
    virtual ~CPathAndFileWatch();
    CPathAndFileWatch(const CPathAndFileWatch&) = delete;
    CPathAndFileWatch& operator=(const CPathAndFileWatch&) = delete;

    // Registers `path` (split at its last "\" or else "/"; false without
    // either) for `receiver` and `message`.
    bool Watch(const QString& path, const ReceiverRef& receiver, uint32_t message);
    // Forgets the path's file name in its folder's watch, and the watch
    // (its thread stopped) with the folder's last name; false without a
    // separator. Ids and paths stay until ClearAll.
    bool Unwatch(const QString& path);
    // The id of a registered path; -1 for another.
    int32_t FileId(const QString& path) const;
    // The path registered under `id`; null for an unknown id.
    QString GetWatchedPath(int32_t id) const;
    // Starts every folder watch (once: later calls do nothing until ClearAll).
    void ResumeAll();
    bool IsStarted() const { return m_started; }
    // Stops and forgets every folder watch, path and id.
    void ClearAll();
    std::size_t FolderCount() const { return m_folders.size(); }

private:
    std::map<QString, std::unique_ptr<CFileWatch>> m_folders; // by upper-case folder
    std::map<int32_t, QString> m_paths;
    std::map<QString, int32_t> m_ids;
    int32_t m_nextId = 0;
    bool m_started = false;
};

} // namespace orvia
