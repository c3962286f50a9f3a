#pragma once

// A grabber of a made-up movie for the movie manager and movie object tests:
// its shape is set by the test, every open of a path is counted, and a path
// that contains "missing" does not open. Its 32-bit frames are filled with
// the frame number, or with one pixel's four bytes over the whole frame (the
// matte's own pixel for a path that contains ".matte."); a QuickTime movie's
// bytes are ARGB, uploaded as RGBA as the QuickTime grabber does.

#include "media/decoders/grabbers/Grabber.h"
#include "media/movie/MovieMgr.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace orvia::test {

struct FakeMovie
{
    FakeMovie(int32_t w = 64, int32_t h = 48, int32_t count = 10, float fps = 25.0f)
        : width(w), height(h), frames(count), rate(fps)
    {
    }

    int32_t width;
    int32_t height;
    int32_t frames;
    float rate;
    int32_t opens = 0;
    bool quickTime = false;
    std::optional<std::array<uint8_t, 4>> pixel;      // the bytes of every pixel
    std::optional<std::array<uint8_t, 4>> mattePixel; // those of the matte's
};

FakeMovie& TheFakeMovie();

class FakeGrabber : public CGrabber
{
public:
    explicit FakeGrabber(const QString& path);
    bool Open() override;
    const uint8_t* Fetch(int32_t frame) override;
    bool Release(const uint8_t*) override { return true; }
    bool IsQuickTime() const override { return m_quickTime; }

private:
    std::vector<uint8_t> m_pixels;
    std::optional<std::array<uint8_t, 4>> m_solid;
    bool m_quickTime = false;
};

// Installs the fake grabber for the manager while it lives.
class FakeGrabberScope
{
public:
    explicit FakeGrabberScope(FakeMovie movie = {});
    ~FakeGrabberScope();
};

} // namespace orvia::test
