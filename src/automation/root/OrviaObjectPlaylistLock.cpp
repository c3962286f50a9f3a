// The root object's playlist lock members: ids for the clients, the lock
// asked for and released, and who holds it (PlaylistLock.h).

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/root/PlaylistLock.h"
#include "platform/log/Logger.h"

namespace orvia::automation {

int32_t COrviaObject::GetNextIDForCS()
{
    return RunMember(this, "COrviaObject::GetNextIDForCS", EntryLine("COrviaObject::GetNextIDForCS", this), [this] {
        CPlaylistLock* lock = PlaylistLock();
        return lock ? lock->NextId(m_busClient) : 0;
    });
}

bool COrviaObject::AcquirePlaylistCS(int32_t id)
{
    return RunMember(this, "COrviaObject::AcquirePlaylistCS",
                     EntryLine("COrviaObject::AcquirePlaylistCS", this, QString::asprintf(",iID=%d", id)), [id] {
                         CPlaylistLock* lock = PlaylistLock();
                         return lock && lock->Acquire(id);
                     });
}

int32_t COrviaObject::ReleasePlaylistCS()
{
    return RunMember(this, "COrviaObject::ReleasePlaylistCS", EntryLine("COrviaObject::ReleasePlaylistCS", this), [] {
        CPlaylistLock* lock = PlaylistLock();
        if (!lock)
            return 0;
        const int32_t released = lock->Release();
        CLogger& logger = CLogger::Instance();
        IRootObjectHost* host = RootObjectHost();
        if (lock->Holder() == CPlaylistLock::kPlaylistId && host && host->CanResolvePlaylistGpis()) {
            if (logger.IsEnabled())
                logger.Log(1, "unspecified", "PlaylistCS is being released, resolving all cached GPIs.");
            host->ResolvePlaylistGpis();
        } else if (logger.IsEnabled()) {
            logger.Log(1, "unspecified", "PlaylistCS is being released, but the playlist does not have a lock/cached GPIs.");
        }
        return released;
    });
}

int32_t COrviaObject::GetPlaylistLock()
{
    return RunMember(this, "COrviaObject::GetPlaylistLock", EntryLine("COrviaObject::GetPlaylistLock", this), [] {
        const CPlaylistLock* lock = PlaylistLock();
        return lock ? lock->Holder() : 0;
    });
}

} // namespace orvia::automation
