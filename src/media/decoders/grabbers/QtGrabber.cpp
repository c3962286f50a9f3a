#include "media/decoders/grabbers/QtGrabber.h"

#include "media/decoders/grabbers/MovieMessages.h"
#include "media/decoders/AudioBlock.h"
#include "media/quicktime/FfQuickTimeLayer.h"
#include "media/quicktime/QtInProc.h"
#include "media/quicktime/QuickTimeAtomic.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <vector>

namespace orvia {

namespace {

constexpr const char* kQtLog = "Movies";
// Sample frames read from the extraction at a time.
constexpr uint32_t kQtAudioChunkFrames = 4096;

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
    m_decoder = nullptr;
    DropService();
}

bool CQTGrabber::OpenMovie()
{
    m_decoder = nullptr;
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
    // The sound's shape, in the format its extraction hands out.
    decoder->PrepareAudio();
    m_decoder = decoder.get();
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
    if (!GetService() || !m_decoder)
        return E_POINTER;
    auto block = std::make_unique<CAudioBlock>();
    const HRESULT hr = ExtractThroughQuickTime(*block);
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

HRESULT CQTGrabber::ExtractThroughQuickTime(CAudioBlock& block)
{
    uint32_t channels = 0;
    uint32_t rate = 0;
    uint32_t count = 0;
    uint32_t bits = 0;
    m_decoder->GetAudioChannels(&channels);
    m_decoder->GetAudioSampleRate(&rate);
    m_decoder->GetAudioSampleCount(&count);
    m_decoder->GetAudioBitsPerChannel(&bits);
    if (channels == 0 || rate == 0 || bits != CAudioBlock::kBitsPerSample)
        return E_FAIL;
    qt::MovieAudioExtractionRef extraction = nullptr;
    const qt::OSStatus begun = m_quickTime->MovieAudioExtractionBegin(m_decoder->GetMovie(), 0, &extraction);
    if (begun != qt::noErr || !extraction)
        return qt::IQuickTime::GetErrorHResult(static_cast<qt::OSErr>(begun));
    HRESULT hr = m_decoder->ApplyAudioFormat(extraction);
    std::vector<int16_t> samples;
    std::vector<int16_t> chunk(size_t{kQtAudioChunkFrames} * channels);
    uint32_t flags = 0;
    while (Succeeded(hr) && !(flags & qt::kQTMovieAudioExtractionComplete) &&
           samples.size() / channels < CAudioBlock::kMaxFrames) {
        qt::AudioBufferList buffers;
        buffers.mNumberBuffers = 1;
        buffers.mBuffers[0].mNumberChannels = channels;
        buffers.mBuffers[0].mDataByteSize = static_cast<uint32_t>(chunk.size() * sizeof(int16_t));
        buffers.mBuffers[0].mData = chunk.data();
        uint32_t frames = kQtAudioChunkFrames;
        const qt::OSStatus filled =
            m_quickTime->MovieAudioExtractionFillBuffer(extraction, &frames, &buffers, &flags);
        if (filled != qt::noErr) {
            hr = qt::IQuickTime::GetErrorHResult(static_cast<qt::OSErr>(filled));
            break;
        }
        if (frames == 0 && !(flags & qt::kQTMovieAudioExtractionComplete))
            break;  // nothing more comes: what was read is the sound
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(frames) * channels);
    }
    m_quickTime->MovieAudioExtractionEnd(extraction);
    if (Failed(hr))
        return hr;
    const auto frames = static_cast<uint32_t>(samples.size() / channels);
    CAudioBlock read(frames, channels, rate);
    if (read.IsEmpty())
        return E_FAIL;
    std::copy(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frames) * channels, read.GetSamples());
    block = std::move(read);
    return S_OK;
}

} // namespace orvia
