#include "app/MovieLayerSlots.h"

#include "media/movie/MovieMgr.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/log/Logger.h"

#include <algorithm>

namespace orvia {

CMovieLayerSlots::CMovieLayerSlots() = default;
CMovieLayerSlots::~CMovieLayerSlots() = default;

CMovieMgr* CMovieLayerSlots::Find(const MaterialLayer& layer) const
{
    const auto found = m_slots.find(&layer);
    return found == m_slots.end() ? nullptr : found->second.get();
}

bool CMovieLayerSlots::OpenMovie(const MaterialLayer& layer, const QString& file, const MaterialLayer* settings)
{
    if (file.isEmpty())
        return false;
    std::unique_ptr<CMovieMgr> manager;
    {
        std::scoped_lock lock(m_slotsLock);
        // Without a layer to copy from, a manager already in the slot for
        // the same file (one read from a message) gives its settings.
        const CMovieMgr* copyFrom = settings ? Find(*settings) : Find(layer);
        if (!settings && copyFrom && copyFrom->GetLocalPath().compare(file, Qt::CaseInsensitive) != 0)
            copyFrom = nullptr;
        manager = std::make_unique<CMovieMgr>(true, layer.owner, copyFrom);
    }
    // The layer's texture coordinates span the whole texture: no
    // power-of-two padding.
    manager->SetExactSize(true);
    manager->SetFileName(file);
    if (!manager->LoadMovie(false, false, true) || !manager->HasVideo()) {
        CLogger::Instance().Log(3, "Movies", "The movie layer's movie %s does not open", file.toUtf8().constData());
        return false;
    }
    manager->SetRunningFrame(0);
    std::scoped_lock lock(m_slotsLock);
    m_slots[&layer] = std::move(manager);
    return true;
}

void CMovieLayerSlots::AdvanceFrame(const MaterialLayer& layer)
{
    std::scoped_lock lock(m_slotsLock);
    CMovieMgr* manager = Find(layer);
    if (manager && manager->GetRunningFrame() >= 0.0f)
        manager->SetRunningFrame(static_cast<int32_t>(manager->GetRunningFrame()) + 1);
}

bool CMovieLayerSlots::ReleaseTexture(const MaterialLayer& layer, uint32_t texture)
{
    std::scoped_lock lock(m_slotsLock);
    CMovieMgr* manager = Find(layer);
    return manager && manager->ReleaseTexture(texture);
}

uint32_t CMovieLayerSlots::FrameTexture(const MaterialLayer& layer)
{
    std::scoped_lock lock(m_slotsLock);
    CMovieMgr* manager = Find(layer);
    if (!manager)
        return 0;
    // The layer's own frame: where its movie has run to (the start while it
    // has not been started), with its matte or QuickTime alpha applied.
    const int32_t frame = std::max(0, static_cast<int32_t>(manager->GetRunningFrame()));
    return manager->UpdateComposedTexture(frame, 0);
}

bool CMovieLayerSlots::TakeFrame(const MaterialLayer& layer, int32_t frame)
{
    std::scoped_lock lock(m_slotsLock);
    CMovieMgr* manager = Find(layer);
    if (!manager)
        return false;
    manager->SetRunningFrame(frame);
    return true;
}

void CMovieLayerSlots::CloseMovie(const MaterialLayer& layer)
{
    std::unique_ptr<CMovieMgr> closed;
    {
        std::scoped_lock lock(m_slotsLock);
        const auto found = m_slots.find(&layer);
        if (found == m_slots.end())
            return;
        closed = std::move(found->second);
        m_slots.erase(found);
    }
}

const CMovieMgr* CMovieLayerSlots::SlotMovie(const MaterialLayer& layer) const
{
    std::scoped_lock lock(m_slotsLock);
    return Find(layer);
}

bool CMovieLayerSlots::AdoptMovie(const MaterialLayer& layer, std::unique_ptr<CMovieMgr> manager)
{
    if (!manager)
        return false;
    manager->SetExactSize(true);
    const bool open = manager->GetGrabber() && manager->HasVideo();
    if (open)
        manager->SetRunningFrame(0);
    std::unique_ptr<CMovieMgr> replaced;
    {
        std::scoped_lock lock(m_slotsLock);
        std::unique_ptr<CMovieMgr>& slot = m_slots[&layer];
        replaced = std::move(slot);
        slot = std::move(manager);
    }
    return open;
}

} // namespace orvia
