#include "MovieFixtures.h"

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
    m_pixels.assign(GetImageSize(), 0);
    return CGrabber::Open();
}

const uint8_t* FakeGrabber::Fetch(int32_t frame)
{
    if (frame < 0 || frame >= GetFrameCount())
        return nullptr;
    std::fill(m_pixels.begin(), m_pixels.end(), static_cast<uint8_t>(frame));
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
