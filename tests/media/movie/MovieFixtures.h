#pragma once

// A grabber of a made-up movie for the movie manager and movie object tests:
// its shape is set by the test, every open of a path is counted, and a path
// that contains "missing" does not open.

#include "media/decoders/grabbers/Grabber.h"
#include "media/movie/MovieMgr.h"

#include <memory>
#include <vector>

namespace orvia::test {

struct FakeMovie
{
    int32_t width = 64;
    int32_t height = 48;
    int32_t frames = 10;
    float rate = 25.0f;
    int32_t opens = 0;
};

FakeMovie& TheFakeMovie();

class FakeGrabber : public CGrabber
{
public:
    explicit FakeGrabber(const QString& path);
    bool Open() override;
    const uint8_t* Fetch(int32_t frame) override;
    bool Release(const uint8_t*) override { return true; }

private:
    std::vector<uint8_t> m_pixels;
};

// Installs the fake grabber for the manager while it lives.
class FakeGrabberScope
{
public:
    explicit FakeGrabberScope(FakeMovie movie = {});
    ~FakeGrabberScope();
};

} // namespace orvia::test
