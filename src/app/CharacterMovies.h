#pragma once

// CCharacterMovieSource: the movies of 3D characters and templates
// (orvia::ICharacterMovieSource), each a CCharacterMovie over a movie manager
// of the media subsystem with a texture of its own. A character's movie runs
// on its own frame, which the scene's media frame sets (TakeFrame) and each
// drawn frame moves on (AdvanceFrame) while it plays; the frame for it is
// uploaded when the character binds the texture, at most once a draw (with
// a matte movie or a 32-bit QuickTime movie, the manager's composite of it
// with the matte or the alpha applied). Its
// record is the movie manager's block (version 7); a record whose movie
// file opens plays at once.

#include "templates3d/ports/CharacterMoviePlayback.h"

#include <memory>

namespace orvia {

class CMovieMgr;

class CCharacterMovie : public ICharacterMovie
{
public:
    explicit CCharacterMovie(CPrimitive* owner);
    ~CCharacterMovie() override;

    // Opens `file`; false when it does not play.
    bool Open(const QString& file);

    void SetOwner(CPrimitive* owner) override;
    bool IsLoaded() const override;
    void SetFrameRate(int32_t rate) override;
    void AdvanceFrame() override;
    bool TakeFrame(int32_t frame) override;
    bool IsPlaying() const override;
    void SetPlaying(bool playing) override;
    int32_t Width() const override;
    int32_t Height() const override;
    float ScaleX() const override;
    float ScaleY() const override;
    bool FramesFlipped() const override;
    int32_t SurfaceWord() const override { return 0; }
    uint32_t CurrentFrameTexture() override;
    bool ReleaseTexture(uint32_t texture) override;
    bool ExtractAudio() override;
    void Serialize(CArchive& ar) override;
    uint32_t MovieWord() const override { return m_movieWord; }
    void SetMovieWord(uint32_t word) override { m_movieWord = word; }
    CMovieMgr* GetMovieManager() override { return m_manager.get(); }
    bool PlaysFile(const QString& file) const override;

private:
    // Opens the manager's file after its record or a file was set.
    bool Load();

    std::unique_ptr<CMovieMgr> m_manager;
    CPrimitive* m_owner = nullptr; // the manager's owner
    uint32_t m_movieWord = 0;
};

class CCharacterMovieSource : public ICharacterMovieSource
{
public:
    std::unique_ptr<ICharacterMovie> CreateMovie(CPrimitive* owner) override;
    std::unique_ptr<ICharacterMovie> OpenMovie(CPrimitive* owner, const QString& fileName) override;
};

} // namespace orvia
