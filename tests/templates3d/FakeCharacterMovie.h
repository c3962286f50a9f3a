#pragma once

// A movie of a 3D character for tests: it notes what it is asked and
// answers what the test sets; its record is one word.

#include "platform/archive/Archive.h"
#include "templates3d/ports/CharacterMoviePlayback.h"

#include <vector>

namespace orvia::test {

class FakeCharacterMovie : public ICharacterMovie
{
public:
    void SetOwner(CPrimitive* owner) override { this->owner = owner; }
    bool IsLoaded() const override { return loaded; }
    void SetFrameRate(int32_t rate) override { frameRate = rate; }
    void AdvanceFrame() override { ++advances; }
    bool TakeFrame(int32_t frame) override
    {
        frames.push_back(frame);
        return true;
    }
    bool IsPlaying() const override { return playing; }
    void SetPlaying(bool on) override { playing = on; }
    int32_t Width() const override { return 320; }
    int32_t Height() const override { return 240; }
    float ScaleX() const override { return 1.0f; }
    float ScaleY() const override { return 1.0f; }
    bool FramesFlipped() const override { return false; }
    int32_t SurfaceWord() const override { return 0; }
    uint32_t CurrentFrameTexture() override { return 0; }
    bool ReleaseTexture(uint32_t) override { return false; }
    bool ExtractAudio() override
    {
        ++audioExtractions;
        return true;
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << recordWord;
        else
            ar >> recordWord;
    }
    uint32_t MovieWord() const override { return word; }
    void SetMovieWord(uint32_t value) override { word = value; }

    CPrimitive* owner = nullptr;
    bool loaded = true;
    bool playing = false;
    int32_t frameRate = 0;
    int advances = 0;
    int audioExtractions = 0;
    std::vector<int32_t> frames;
    uint32_t recordWord = 0x4D4F5649;
    uint32_t word = 0;
};

// Opens fake movies for primitives.
class FakeMovieSource : public ICharacterMovieSource
{
public:
    std::unique_ptr<ICharacterMovie> CreateMovie(CPrimitive*) override
    {
        ++made;
        return std::make_unique<FakeCharacterMovie>();
    }
    std::unique_ptr<ICharacterMovie> OpenMovie(CPrimitive* owner, const QString&) override { return CreateMovie(owner); }
    int made = 0;
};

} // namespace orvia::test
