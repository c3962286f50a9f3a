#include "media/decoders/grabbers/QtGrabber.h"

#include "media/decoders/grabbers/MovieMessages.h"
#include "media/decoders/AudioBlock.h"
#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/QuickTimeMovie.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <algorithm>
#include <vector>

namespace orvia {

namespace {

constexpr const char* kQtLog = "Movies";

// Says which QuickTime the movie runs on, once the decoder started it.
void LogQuickTimeVersion(qt::IQuickTime& quickTime)
{
    int32_t version = 0;
    const qt::OSErr error = quickTime.Gestalt(qt::gestaltQuickTime, &version);
    if (error == qt::noErr)
        CLogger::Instance().Log(1, kQtLog, "QuickTime version 0x%x installed", static_cast<uint32_t>(version));
    else
        CLogger::Instance().Log(7, kQtLog, "QuickTime initialization failed, error = 0x%x",
                                static_cast<uint32_t>(qt::IQuickTime::GetErrorHResult(error)));
}

} // namespace

CQTGrabber::CQTGrabber(const QString& path) : CServiceGrabber(path, kQtLog) {}

CQTGrabber::~CQTGrabber()
{
    // The movie goes before the interface it calls through.
    DropService();
    m_movie.reset();
}

qt::CQuickTimeInterface& CQTGrabber::QuickTime()
{
    if (qt::CQuickTimeInterface* shared = Service<qt::CQuickTimeInterface>())
        return *shared;
    if (!m_ownQuickTime) {
        m_layer = std::make_unique<qt::CFfQuickTimeLayer>();
        m_ownQuickTime = std::make_unique<qt::CQuickTimeInterface>(*m_layer);
    }
    return *m_ownQuickTime;
}

bool CQTGrabber::OpenMovie()
{
    DropService();
    m_movie.reset();
    qt::CQuickTimeInterface& quickTime = QuickTime();
    auto movie = std::make_unique<qt::CQuickTime>(quickTime);
    if (quickTime.IsInitialized())
        LogQuickTimeVersion(quickTime);
    if (!movie->Open(GetFileName().toStdString())) {
        movie.reset();
        ShowMovieMessage(
            QStringLiteral("Couldn't open movie %1.  Check that this file exists and is a valid Quicktime file")
                .arg(GetFileName()),
            kQtLog);
        return false;
    }
    // The sound's shape, in the format its extraction hands out.
    movie->Decoder().PrepareAudio();
    m_movie = std::move(movie);
    SetBorrowedService(&m_movie->Decoder());
    ReadShape();
    if (GetBitDepth() == 32)
        SetUploadFormat(kFormatRGBA);
    return true;
}

bool CQTGrabber::Open()
{
    return OpenMovie() && CGrabber::Open();
}

const uint8_t* CQTGrabber::Fetch(int32_t frame)
{
    return m_movie ? m_movie->FrameData(frame) : nullptr;
}

bool CQTGrabber::Release(const uint8_t*)
{
    return true; // the movie object keeps its frames
}

bool CQTGrabber::SetMaxSize(int32_t, int32_t)
{
    // Our layer decodes at the movie's own size only: a movie larger than the
    // limit keeps its size and the texture scales it.
    return false;
}

HRESULT CQTGrabber::ExtractAudio()
{
    if (!m_movie)
        return E_POINTER;
    auto block = std::make_unique<CAudioBlock>();
    const qt::OSErr error = m_movie->ExtractAudio(*block);
    if (error == qt::noErr && !block->IsEmpty()) {
        SetAudioBlock(std::move(block));
        return S_OK;
    }
    const QString text = QStringLiteral("Could not extract audio from %1\nQuickTime error %2")
                             .arg(GetFileName())
                             .arg(error);
    CLogger::Instance().Log(7, kQtLog, "%s", text.toStdString().c_str());
    ShowMovieMessage(text, kQtLog);
    return E_FAIL;
}

} // namespace orvia
