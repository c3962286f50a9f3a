#pragma once

// The movies of 3D characters and templates: a movie that plays on a
// character (an embedded movie, or a texture layer of type 2) as the
// character draws, advances, stores and releases it (ICharacterMovie), and
// the service that opens one for a primitive (ICharacterMovieSource). The
// media subsystem's movie manager implements both; without the service no
// movie opens: a movie layer draws untextured and a stored record that
// carries a movie is refused, since its movie record cannot be read.
//
// Implemented by: orvia::CCharacterMovieSource (src/app/CharacterMovies.h)
// over the media subsystem's movie manager, installed by the application.

#include <cstdint>
#include <memory>

#include <QString>

class CArchive;
class CPrimitive;

namespace orvia {

class CMovieMgr;

class ICharacterMovie
{
public:
    virtual ~ICharacterMovie() = default;

    // The primitive the movie plays for (it looks up its output from it).
    virtual void SetOwner(CPrimitive* owner) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void SetFrameRate(int32_t rate) = 0;
    // One frame on, while the movie plays.
    virtual void AdvanceFrame() = 0;
    // The scene's media frame (-1 resets); false when the movie takes none.
    virtual bool TakeFrame(int32_t frame) = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetPlaying(bool playing) = 0;
    // The frame size in pixels.
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // The texture scale of the frames (the part of the texture they fill),
    // and whether frames arrive bottom row last (y scale negated).
    virtual float ScaleX() const = 0;
    virtual float ScaleY() const = 0;
    virtual bool FramesFlipped() const = 0;
    // The surface the movie is bound to (0: any).
    virtual int32_t SurfaceWord() const = 0;
    // The GL texture of the current frame (made on the calling thread's
    // context); 0 when there is none.
    virtual uint32_t CurrentFrameTexture() = 0;
    // True when the texture is the movie's own and the movie deleted it.
    virtual bool ReleaseTexture(uint32_t texture) = 0;
    // Extracts the movie's audio track; false when it cannot.
    virtual bool ExtractAudio() = 0;
    // The movie's own record, stored or loaded with the character.
    virtual void Serialize(CArchive& ar) = 0;
    virtual uint32_t MovieWord() const = 0;
    virtual void SetMovieWord(uint32_t word) = 0;
    // The media subsystem's movie manager that plays it, which takes the
    // movie dialog's settings (loop, range, pauses...); null for none.
    virtual CMovieMgr* GetMovieManager() { return nullptr; }
    // Whether the movie plays `file` (names compared as stored paths are:
    // either slash, any case).
    virtual bool PlaysFile(const QString& file) const
    {
        (void)file;
        return false;
    }
};

class ICharacterMovieSource
{
public:
    virtual ~ICharacterMovieSource() = default;
    // A movie for the primitive, not opened yet (a record or a file opens it).
    virtual std::unique_ptr<ICharacterMovie> CreateMovie(CPrimitive* owner) = 0;
    // Opens a movie file for the primitive; null when it cannot be opened.
    virtual std::unique_ptr<ICharacterMovie> OpenMovie(CPrimitive* owner, const QString& fileName) = 0;
};

} // namespace orvia
