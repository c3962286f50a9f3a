#pragma once

// CMovieLayerSlots: the movie slots of 3D models' movie layers
// (orvia::IMovieLayers): one movie manager per layer that holds an open
// movie, keyed by the layer. The manager has a texture of its own the size of
// the movie's frames (the layer's texture coordinates cover it whole); the
// layer's movie runs on its own frame, which the scene's media frame sets
// (TakeFrame) and each drawn frame moves on (AdvanceFrame), and the frame for
// it is uploaded when the mesh asks for the texture, at most once a draw. A
// movie with a matte movie beside it, or a 32-bit QuickTime movie, gives the
// mesh the manager's composite of the frame (matte as alpha, alpha inverted
// when asked) in place of the frame. A manager read from a message keeps its
// slot even when its movie does not open, so that its settings are stored
// again and a later open of the layer takes them.
//
// Opened and closed on the user-interface thread (loads, edits), drawn on
// the thread that draws the scene: the slots are guarded by their lock, a
// manager's own work is its thread's as for the movie object.

#include "models3d/ports/MovieLayers.h"

#include <map>
#include <memory>
#include <mutex>

namespace orvia {

class CMovieMgr;

class CMovieLayerSlots : public IMovieLayers
{
public:
    CMovieLayerSlots();
    ~CMovieLayerSlots() override;

    bool OpenMovie(const MaterialLayer& layer, const QString& file, const MaterialLayer* settings) override;
    void AdvanceFrame(const MaterialLayer& layer) override;
    bool ReleaseTexture(const MaterialLayer& layer, uint32_t texture) override;
    uint32_t FrameTexture(const MaterialLayer& layer) override;
    bool TakeFrame(const MaterialLayer& layer, int32_t frame) override;
    void CloseMovie(const MaterialLayer& layer) override;
    const CMovieMgr* SlotMovie(const MaterialLayer& layer) const override;
    bool AdoptMovie(const MaterialLayer& layer, std::unique_ptr<CMovieMgr> manager) override;

private:
    // The layer's manager, or null; under m_slotsLock.
    CMovieMgr* Find(const MaterialLayer& layer) const;

    // Guards the map (not the managers' own work).
    mutable std::mutex m_slotsLock;
    std::map<const MaterialLayer*, std::unique_ptr<CMovieMgr>> m_slots;
};

} // namespace orvia
