#include "MovieFixtures.h"

#include <algorithm>

namespace orvia::test {

namespace {

std::unique_ptr<CGrabber> MakeFake(const QString& path, const QString&)
{
    auto grabber = std::make_unique<FakeGrabber>(path);
    return grabber->Open() ? std::move(grabber) : nullptr;
}

} // namespace

FakeMovie& TheFakeMovie()
{
    static FakeMovie movie;
    return movie;
}

FakeGrabber::FakeGrabber(const QString& path) : CGrabber(path) {}

bool FakeGrabber::Open()
{
    FakeMovie& movie = TheFakeMovie();
    ++movie.opens;
    if (GetFileName().contains(QStringLiteral("missing")))
        return false;
    SetShape(movie.width, movie.height, 32);
    SetFrameCount(movie.frames);
    SetFrameRate(movie.rate);
    m_quickTime = movie.quickTime;
    if (m_quickTime)
        SetUploadFormat(kFormatRGBA);
    m_solid = GetFileName().contains(QStringLiteral(".matte.")) ? movie.mattePixel : movie.pixel;
    m_pixels.assign(GetImageSize(), 0);
    return CGrabber::Open();
}

const uint8_t* FakeGrabber::Fetch(int32_t frame)
{
    if (frame < 0 || frame >= GetFrameCount())
        return nullptr;
    if (m_solid) {
        for (size_t at = 0; at + 4 <= m_pixels.size(); at += 4)
            std::copy(m_solid->begin(), m_solid->end(), m_pixels.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        std::fill(m_pixels.begin(), m_pixels.end(), static_cast<uint8_t>(frame));
    }
    return m_pixels.data();
}

FakeGrabberScope::FakeGrabberScope(FakeMovie movie)
{
    TheFakeMovie() = movie;
    CMovieMgr::SetGrabberMaker(&MakeFake);
}

FakeGrabberScope::~FakeGrabberScope()
{
    CMovieMgr::SetGrabberMaker(nullptr);
}

} // namespace orvia::test
