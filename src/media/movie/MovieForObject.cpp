#include "media/movie/MovieForObject.h"

#include "media/movie/MovieMgr.h"
#include "platform/archive/Archive.h"
#include "platform/log/Logger.h"

namespace orvia {

bool LoadMovieForObject(CArchive& ar, CPrimitive* owner, std::unique_ptr<CMovieMgr>& slot, bool createTexture)
{
    if (ar.IsStoring()) {
        if (slot)
            slot->Serialize(ar);
        return true;
    }
    // Read into a manager of its own first: a block cut short leaves the
    // slot's manager untouched.
    auto manager = std::make_unique<CMovieMgr>(createTexture, owner, slot.get());
    manager->Serialize(ar);
    bool open = false;
    if (!manager->GetPath().isEmpty()) {
        open = manager->LoadMovie(false, false, true);
        if (!open)
            CLogger::Instance().Log(3, "Movies", "The stored movie %s does not open",
                                    manager->GetPath().toUtf8().constData());
    }
    slot = std::move(manager);
    return open;
}

} // namespace orvia
