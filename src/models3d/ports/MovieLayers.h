#pragma once

// IMovieLayers: the movies that texture a model's movie layers (kind Movie).
// Each layer has one movie slot; the media subsystem keeps a movie manager
// for each open slot, decodes its frames and answers the layer's texture at
// draw time. The layer is the slot's key; MaterialLayer::movieOpen tells
// whether its slot holds a movie.
//
// Implemented by: orvia::CMovieLayerSlots (src/app/MovieLayerSlots.h) over the
// media subsystem's movie manager, installed by the application.

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia {

class CMovieMgr;
struct MaterialLayer;

class IMovieLayers
{
public:
    virtual ~IMovieLayers() = default;

    // Opens `file` in the layer's slot, its playback settings copied from
    // the movie of `settings` (null: the defaults); true when it opened.
    virtual bool OpenMovie(const MaterialLayer& layer, const QString& file, const MaterialLayer* settings) = 0;
    // Moves the slot's movie on by one frame while it plays (a movie that is
    // loaded, playing and at a position that is not negative).
    virtual void AdvanceFrame(const MaterialLayer& layer) = 0;
    // Deletes the GL texture `texture` when the slot's movie owns it (its
    // local texture); true when it did.
    virtual bool ReleaseTexture(const MaterialLayer& layer, uint32_t texture) = 0;
    // The GL texture holding the slot's current frame; 0 for none.
    virtual uint32_t FrameTexture(const MaterialLayer& layer) = 0;
    // Hands the scene's media frame to the slot's movie (-1 resets); false
    // when the slot holds no movie to take it.
    virtual bool TakeFrame(const MaterialLayer& layer, int32_t frame) = 0;
    // Closes the slot's movie.
    virtual void CloseMovie(const MaterialLayer& layer) = 0;
    // Extracts the audio track of the slot's movie to a clip of its own;
    // false when it could not (no movie, no audio, or a media part that does
    // not extract).
    virtual bool ExtractAudio(const MaterialLayer& /*layer*/) { return false; }
    // The manager of the layer's slot, for the mesh's stored form; null when
    // the slot holds none. Read on the thread that stores the message.
    virtual const CMovieMgr* SlotMovie(const MaterialLayer& /*layer*/) const { return nullptr; }
    // Puts a manager read from a stored form into the layer's slot (in place
    // of any it held); true when its movie is open. A manager whose movie
    // did not open stays, so that its settings are stored again.
    // Without slots of its own the manager is let go: false.
    virtual bool AdoptMovie(const MaterialLayer& layer, std::unique_ptr<CMovieMgr> manager);
};

} // namespace orvia
