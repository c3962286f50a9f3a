#include "media/quicktime/QuickTimeMovie.h"

#include "media/decoders/AudioBlock.h"
#include "platform/log/Logger.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace orvia::qt {

namespace {

constexpr const char* kMovieObjectLog = "QuickTime";
constexpr int32_t kLowestMovieDepth = 24;
constexpr int32_t kDepthBelowAlpha = 25;
// Sample frames read from the extraction at a time.
constexpr uint32_t kMovieAudioChunkFrames = 4096;

uint32_t ReversedTag(uint32_t tag)
{
    return (tag >> 24 & 0xFF) | (tag >> 8 & 0xFF00) | (tag << 8 & 0xFF0000) | (tag << 24 & 0xFF000000u);
}

} // namespace

CQuickTime::CQuickTime(CQuickTimeInterface& quickTime, const std::u16string& path) : m_quickTime(quickTime)
{
    m_quickTime.RegisterMovie(this);
    m_quickTime.InitializeInterface(0);
    m_service.SetQuickTime(&m_quickTime);
    if (!path.empty())
        m_openResult = OpenWide(path) ? 1 : 0;
}

CQuickTime::~CQuickTime()
{
    // The interface closes the movie as it lets it go.
    m_quickTime.UnregisterMovie(this);
    m_service.Uninitialize();
}

bool CQuickTime::IsProResCodec(uint32_t codecTag)
{
    static constexpr OSType kProRes[] = {FourCharCode("apco"), FourCharCode("apcn"), FourCharCode("ap4h"),
                                         FourCharCode("apcs"), FourCharCode("apch")};
    return std::any_of(std::begin(kProRes), std::end(kProRes),
                       [codecTag](OSType code) { return code == codecTag || code == ReversedTag(codecTag); });
}

bool CQuickTime::Opened(HRESULT opened, const std::string& shownName)
{
    if (Failed(opened)) {
        const OSErr error = m_quickTime.GetMoviesError();
        CLogger::Instance().Log(7, kMovieObjectLog, "Cannot open movie file %s. Error %X", shownName.c_str(),
                                static_cast<uint32_t>(opened));
        if (error != noErr)
            CLogger::Instance().Log(7, kMovieObjectLog, "Movie toolbox error %d", error);
        return false;
    }
    return OnOpened();
}

bool CQuickTime::Open(const std::string& path)
{
    Close();
    if (Failed(m_service.Initialize())) {
        CLogger::Instance().Log(7, kMovieObjectLog, "Cannot create QT service. Error %X",
                                static_cast<uint32_t>(E_NOTIMPL));
        return false;
    }
    m_path = path;
    m_widePath.clear();
    return Opened(m_service.Open(path.c_str()), path);
}

bool CQuickTime::OpenWide(const std::u16string& path)
{
    Close();
    if (Failed(m_service.Initialize())) {
        CLogger::Instance().Log(7, kMovieObjectLog, "Cannot create QT service. Error %X",
                                static_cast<uint32_t>(E_NOTIMPL));
        return false;
    }
    m_widePath = path;
    m_path = QString::fromStdU16String(path).toStdString();
    return Opened(m_service.OpenFromPath(path), m_path);
}

bool CQuickTime::Reopen()
{
    if (!m_widePath.empty())
        return OpenWide(m_widePath);
    if (!m_path.empty())
        return Open(m_path);
    return true; // nothing was open: nothing to reopen
}

void CQuickTime::Close()
{
    m_service.Close();
    m_movie = nullptr;
}

void CQuickTime::SetMovieShape(int32_t width, int32_t height, int32_t depth)
{
    m_width = width;
    m_height = height;
    m_depth = depth < kDepthBelowAlpha ? kLowestMovieDepth : depth;
}

bool CQuickTime::OnOpened()
{
    m_movie = m_service.GetMovie();
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    m_service.GetWidth(&width);
    m_service.GetHeight(&height);
    m_service.GetBitDepth(&depth);
    SetMovieShape(static_cast<int32_t>(width), static_cast<int32_t>(height), static_cast<int32_t>(depth));
    m_quickTime.ClearMoviesStickyError();
    m_timeScale = m_movie ? m_quickTime.GetMovieTimeScale(m_movie) : 0;
    m_duration = m_movie ? m_quickTime.GetMovieDuration(m_movie) : 0;
    m_service.GetFrameCount(&m_sampleCount);
    m_service.GetFrameRate(&m_frameRate);
    uint32_t codec = 0;
    if (Succeeded(m_service.GetCodecTag(&codec)) && IsProResCodec(codec)) {
        m_quickTime.EnableReinitialization(false);
        CLogger::Instance().Log(1, kMovieObjectLog,
                                "QuickTime re-initialization has been disabled - Apple ProRes Codec in use");
    }
    return m_movie != nullptr;
}

const uint8_t* CQuickTime::FrameData(int32_t frame)
{
    if (!m_quickTime.BeginFrameRead())
        return nullptr;
    void* pixels = nullptr;
    if (m_movie) {
        m_service.Fetch(frame, &pixels);
        if (!pixels)
            CLogger::Instance().Log(7, kMovieObjectLog, "Movie (%s) GWorld Buffer Data is NULL\n", m_path.c_str());
    }
    m_quickTime.EndFrameRead();
    return static_cast<const uint8_t*>(pixels);
}

OSErr CQuickTime::ExtractAudio(CAudioBlock& block)
{
    if (!m_movie)
        return invalidMovie;
    uint32_t channels = 0;
    uint32_t rate = 0;
    uint32_t bits = 0;
    m_service.GetAudioChannels(&channels);
    m_service.GetAudioSampleRate(&rate);
    m_service.GetAudioBitsPerChannel(&bits);
    if (channels == 0 || rate == 0 || bits != CAudioBlock::kBitsPerSample)
        return invalidTrack;
    MovieAudioExtractionRef extraction = nullptr;
    const OSStatus begun = m_quickTime.MovieAudioExtractionBegin(m_movie, 0, &extraction);
    if (begun != noErr || !extraction)
        return begun != noErr ? static_cast<OSErr>(begun) : invalidTrack;
    OSErr result = Succeeded(m_service.ApplyAudioFormat(extraction)) ? noErr : invalidTrack;
    std::vector<int16_t> samples;
    std::vector<int16_t> chunk(size_t{kMovieAudioChunkFrames} * channels);
    uint32_t flags = 0;
    while (result == noErr && !(flags & kQTMovieAudioExtractionComplete) &&
           samples.size() / channels < CAudioBlock::kMaxFrames) {
        AudioBufferList buffers;
        buffers.mNumberBuffers = 1;
        buffers.mBuffers[0].mNumberChannels = channels;
        buffers.mBuffers[0].mDataByteSize = static_cast<uint32_t>(chunk.size() * sizeof(int16_t));
        buffers.mBuffers[0].mData = chunk.data();
        uint32_t frames = kMovieAudioChunkFrames;
        const OSStatus filled = m_quickTime.MovieAudioExtractionFillBuffer(extraction, &frames, &buffers, &flags);
        if (filled != noErr) {
            result = static_cast<OSErr>(filled);
            break;
        }
        if (frames == 0 && !(flags & kQTMovieAudioExtractionComplete))
            break; // nothing more comes: what was read is the sound
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(frames) * channels);
    }
    m_quickTime.MovieAudioExtractionEnd(extraction);
    if (result != noErr)
        return result;
    const auto frames = static_cast<uint32_t>(samples.size() / channels);
    if (frames == 0)
        return invalidTrack;
    CAudioBlock read(frames, channels, rate);
    if (read.IsEmpty())
        return memFullErr;
    std::copy(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frames) * channels, read.GetSamples());
    block = std::move(read);
    return noErr;
}

} // namespace orvia::qt
