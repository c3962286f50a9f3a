#include "app/CharacterMovies.h"

#include "media/movie/MovieMgr.h"
#include "platform/archive/Archive.h"
#include "platform/log/Logger.h"

#include <algorithm>

namespace orvia {

CCharacterMovie::CCharacterMovie(CPrimitive* owner) : m_manager(std::make_unique<CMovieMgr>(true, owner)), m_owner(owner) {}

CCharacterMovie::~CCharacterMovie() = default;

bool CCharacterMovie::Load()
{
    if (m_manager->GetPath().isEmpty() || !m_manager->LoadMovie(false, false, true) || !m_manager->HasVideo()) {
        CLogger::Instance().Log(3, "Movies", "The 3D character's movie %s does not open",
                                m_manager->GetPath().toUtf8().constData());
        return false;
    }
    m_manager->SetRunningFrame(0);
    return true;
}

bool CCharacterMovie::Open(const QString& file)
{
    m_manager->SetFileName(file);
    return Load();
}

void CCharacterMovie::SetOwner(CPrimitive* owner)
{
    // The manager asks its owner for the output; a new owner takes the
    // movie over with its settings and file.
    if (owner == nullptr || owner == m_owner)
        return;
    m_owner = owner;
    auto moved = std::make_unique<CMovieMgr>(true, owner, m_manager.get());
    moved->SetPrefetchCount(m_manager->GetPrefetchCount());
    const QString path = m_manager->GetPath();
    const float running = m_manager->GetRunningFrame();
    m_manager = std::move(moved);
    if (!path.isEmpty()) {
        m_manager->SetFileName(path);
        if (Load())
            m_manager->SetRunningFrame(static_cast<int32_t>(running));
    }
}

bool CCharacterMovie::PlaysFile(const QString& file) const
{
    QString stored = file;
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return !stored.isEmpty() && stored.compare(m_manager->GetPath(), Qt::CaseInsensitive) == 0;
}

bool CCharacterMovie::IsLoaded() const
{
    return m_manager->HasVideo();
}

void CCharacterMovie::SetFrameRate(int32_t rate)
{
    if (rate > 0)
        m_manager->SetFrameRate(static_cast<float>(rate));
}

void CCharacterMovie::AdvanceFrame()
{
    if (m_manager->GetRunningFrame() >= 0.0f)
        m_manager->SetRunningFrame(static_cast<int32_t>(m_manager->GetRunningFrame()) + 1);
}

bool CCharacterMovie::TakeFrame(int32_t frame)
{
    if (!IsLoaded())
        return false;
    m_manager->SetRunningFrame(frame);
    return true;
}

bool CCharacterMovie::IsPlaying() const
{
    return IsLoaded() && m_manager->GetRunningFrame() >= 0.0f;
}

void CCharacterMovie::SetPlaying(bool playing)
{
    if (!playing)
        m_manager->SetRunningFrame(-1);
    else if (m_manager->GetRunningFrame() < 0.0f)
        m_manager->SetRunningFrame(0);
}

int32_t CCharacterMovie::Width() const
{
    return m_manager->GetWidth();
}

int32_t CCharacterMovie::Height() const
{
    return m_manager->GetHeight();
}

float CCharacterMovie::ScaleX() const
{
    return m_manager->GetTextureScaleX();
}

float CCharacterMovie::ScaleY() const
{
    return m_manager->GetTextureScaleY();
}

bool CCharacterMovie::FramesFlipped() const
{
    return m_manager->IsTopDown();
}

uint32_t CCharacterMovie::CurrentFrameTexture()
{
    if (!IsLoaded())
        return 0;
    const int32_t frame = std::max(0, static_cast<int32_t>(m_manager->GetRunningFrame()));
    return m_manager->UpdateComposedTexture(frame, 0);
}

bool CCharacterMovie::ReleaseTexture(uint32_t texture)
{
    return m_manager->ReleaseTexture(texture);
}

bool CCharacterMovie::ExtractAudio()
{
    m_manager->SetExtractAudio(true);
    return Succeeded(m_manager->ExtractAudio());
}

void CCharacterMovie::Serialize(CArchive& ar)
{
    m_manager->Serialize(ar);
    if (ar.IsLoading())
        Load();
}

std::unique_ptr<ICharacterMovie> CCharacterMovieSource::CreateMovie(CPrimitive* owner)
{
    return std::make_unique<CCharacterMovie>(owner);
}

std::unique_ptr<ICharacterMovie> CCharacterMovieSource::OpenMovie(CPrimitive* owner, const QString& fileName)
{
    auto movie = std::make_unique<CCharacterMovie>(owner);
    if (!movie->Open(fileName))
        return nullptr;
    return movie;
}

} // namespace orvia
