#pragma once

// CFileWatch: the watch of one folder (not its sub-folders) for the files
// registered in it. A registration is a receiver, a message and a file id;
// when a registered name is created, deleted or renamed in the folder, its
// receivers get the message posted with wParam the file id and lParam the
// change: 1 added, 2 removed (also at the start for a file that does not
// exist), 4 the old name of a rename, 5 the new name. A file only
// rewritten is not reported. Names are compared in upper case.
//
// The watch reads the folder's inotify events on a thread of its own,
// started by Start and ended by Stop (or the destructor) through an
// eventfd within 3000 ms. A folder that cannot be watched delivers only
// the start's report of missing files.

#include "platform/messaging/ReceiverRef.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace orvia {

class CFileWatch
{
public:
    static constexpr uint32_t kStopTimeoutMs = 3000;

    enum Change : int32_t { kAdded = 1, kRemoved = 2, kRenamedFrom = 4, kRenamedTo = 5 };

    explicit CFileWatch(const QString& folder);
    virtual ~CFileWatch();
    CFileWatch(const CFileWatch&) = delete;
    CFileWatch& operator=(const CFileWatch&) = delete;

    // Registers a receiver for `upperName`; true when the name was new.
    bool AddFile(const QString& upperName, const ReceiverRef& receiver, uint32_t message, int32_t id);
    // Forgets `upperName` and its receivers; the number of names left.
    int RemoveFile(const QString& upperName);
    // Reports the missing files and starts watching (once).
    void Start();
    // Ends the watch thread; false when it did not end in time.
    bool Stop();
    bool IsWatching() const;
    const QString& Folder() const { return m_folder; }

private:
    struct Shared;

    QString m_folder;
    std::shared_ptr<Shared> m_shared;
    bool m_started = false;
};

} // namespace orvia
