#include "media/decoders/grabbers/QtGrabber.h"

#include "media/decoders/grabbers/MovieMessages.h"
#include "media/decoders/ffmpeg/FfInProc.h"
#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/QtInProc.h"
#include "media/quicktime/QuickTimeAtomic.h"
#include "platform/log/Logger.h"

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
    // The decoder goes before the interface it calls through.
    DropService();
}

bool CQTGrabber::OpenMovie()
{
    DropService();
    m_quickTime.reset();
    m_layer = std::make_unique<qt::CFfQuickTimeLayer>();
    m_quickTime = std::make_unique<qt::IQuickTimeAtomic>(*m_layer);
    auto decoder = std::make_unique<qt::CQtInProc>();
    decoder->SetQuickTime(m_quickTime.get());
    decoder->SetOwnsQuickTime(true);
    const std::string path = GetFileName().toStdString();
    const HRESULT started = decoder->Initialize();
    if (Succeeded(started))
        LogQuickTimeVersion(*m_quickTime);
    if (Failed(started) || Failed(decoder->Open(path.c_str()))) {
        decoder->Shutdown();
        decoder.reset();
        ShowMovieMessage(
            QStringLiteral("Couldn't open movie %1.  Check that this file exists and is a valid Quicktime file")
                .arg(GetFileName()),
            kQtLog);
        return false;
    }
    SetService(std::move(decoder));
    ReadShape();
    if (GetBitDepth() == 32)
        SetUploadFormat(kFormatRGBA);
    return true;
}

bool CQTGrabber::Open()
{
    return OpenMovie() && CGrabber::Open();
}

bool CQTGrabber::SetMaxSize(int32_t, int32_t)
{
    // Our layer decodes at the movie's own size only: a movie larger than the
    // limit keeps its size and the texture scales it.
    return false;
}

HRESULT CQTGrabber::ExtractAudio()
{
    if (!GetService())
        return E_POINTER;
    // The QuickTime decoder hands out no sound: FFmpeg, which reads the same
    // file behind our layer, extracts it.
    CFfInProc audio;
    auto block = std::make_unique<CAudioBlock>();
    const std::string path = GetFileName().toStdString();
    HRESULT hr = audio.Initialize();
    if (Succeeded(hr))
        hr = audio.Open(path.c_str());
    if (Succeeded(hr))
        hr = audio.ExtractAudio(*block);
    audio.Shutdown();
    if (Succeeded(hr) && !block->IsEmpty()) {
        SetAudioBlock(std::move(block));
        return S_OK;
    }
    const QString text = QStringLiteral("Could not extract audio from %1\nQuickTime error %2")
                             .arg(GetFileName())
                             .arg(static_cast<int16_t>(hr & 0xFFFF));
    CLogger::Instance().Log(7, kQtLog, "%s", text.toStdString().c_str());
    ShowMovieMessage(text, kQtLog);
    return E_FAIL;
}

} // namespace orvia
