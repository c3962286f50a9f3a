#pragma once

// CPathAndFileWatch: the watched files of one list (the asset browser's
// message and picture lists): one folder watch (CFileWatch) per folder,
// and a file id per path as it was passed (the same file named once in
// upper and once in lower case shares the folder's watch and name entry
// but has two ids). Ids start at 0 and are never reused.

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
    bool AddFile(const QString& path, const ReceiverRef& receiver, uint32_t message);
    // The id of a registered path; -1 for another.
    int32_t FileId(const QString& path) const;
    // Starts every folder watch (once).
    void Start();
    bool IsStarted() const { return m_started; }
    // Stops and forgets every folder watch and path.
    void RemoveAll();
    std::size_t FolderCount() const { return m_folders.size(); }

private:
    std::map<QString, std::unique_ptr<CFileWatch>> m_folders; // by upper-case folder
    std::map<int32_t, QString> m_paths;
    std::map<QString, int32_t> m_ids;
    int32_t m_nextId = 0;
    bool m_started = false;
};

} // namespace orvia
