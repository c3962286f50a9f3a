#include "media/quicktime/QtInProc.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

namespace orvia::qt {

namespace {

constexpr uint32_t kPrefetchWaitMs = 16;
constexpr int32_t kScratchSide = 100;
constexpr int32_t kLowestDepth = 24;
// The output format of audio extraction, and where a channel layout holds
// its count of channel descriptions.
constexpr uint32_t kExtractedBitsPerChannel = 16;
constexpr uint32_t kExtractedBytesPerSample = 2;
constexpr double kExtractedSampleRate = 48000.0;
constexpr size_t kAudioChannelCountOffset = 8;

// Holds the interface's section across a sequence of calls.
class QuickTimeSequence
{
public:
    explicit QuickTimeSequence(IQuickTimeAtomic& quickTime) : m_quickTime(quickTime) { m_quickTime.Lock(0); }
    ~QuickTimeSequence() { m_quickTime.Unlock(); }
    QuickTimeSequence(const QuickTimeSequence&) = delete;
    QuickTimeSequence& operator=(const QuickTimeSequence&) = delete;

private:
    IQuickTimeAtomic& m_quickTime;
};

} // namespace

CQtInProc::~CQtInProc()
{
    Stop();
    Close();
    Shutdown();
}

void CQtInProc::SetQuickTime(IQuickTimeAtomic* quickTime)
{
    m_quickTime = quickTime;
    m_world.SetQuickTime(quickTime);
}

HRESULT CQtInProc::LastResult()
{
    return IQuickTime::GetErrorHResult(m_quickTime->GetMoviesError());
}

HRESULT CQtInProc::Initialize()
{
    if (!m_quickTime)
        return E_NOTIMPL;
    if (!m_ownsQuickTime)
        return S_OK;
    m_quickTime->InitializeQTML(0);
    return IQuickTime::GetErrorHResult(m_quickTime->EnterMovies());
}

HRESULT CQtInProc::Uninitialize()
{
    Stop();
    Close();
    Shutdown();
    return S_OK;
}

HRESULT CQtInProc::Shutdown()
{
    if (m_quickTime && m_ownsQuickTime) {
        m_quickTime->ExitMovies();
        m_quickTime->TerminateQTML();
    }
    return S_OK;
}

HRESULT CQtInProc::Open(const char* path)
{
    if (!m_quickTime)
        return E_NOTIMPL;
    if (!path || !*path)
        return E_INVALIDARG;
    Close();
    FSSpec spec;
    const OSErr found = m_quickTime->NativePathNameToFSSpec(path, &spec, 0);
    if (found != noErr)
        return IQuickTime::GetErrorHResult(found);
    int16_t refNum = 0;
    const OSErr opened = m_quickTime->OpenMovieFile(&spec, &refNum, fsRdPerm);
    if (opened != noErr)
        return IQuickTime::GetErrorHResult(opened);
    m_name = path;
    // A scratch port while the movie is made.
    HRESULT result = m_world.Create(kScratchSide, kScratchSide, 0);
    if (Succeeded(result))
        result = m_world.MakeCurrent();
    int16_t resId = 0;
    const OSErr made = m_quickTime->NewMovieFromFile(&m_movie, refNum, &resId, newMovieActive);
    m_world.Release();
    m_quickTime->CloseMovieFile(refNum);
    if (made != noErr) {
        m_movie = nullptr;
        return IQuickTime::GetErrorHResult(made);
    }
    m_currentFrame = -1;
    m_steps = 0;
    return AttachWorld(StreamDepth());
}

HRESULT CQtInProc::OpenFromPath(const std::u16string& path)
{
    if (!m_quickTime)
        return E_NOTIMPL;
    Close();
    Handle dataRef = nullptr;
    OSType dataRefType = 0;
    m_quickTime->NewDataReferenceFromFullPath(path.c_str(), &dataRef, &dataRefType);
    if (!dataRef)
        return E_INVALIDARG;
    // A scratch port while the movie is made.
    if (Succeeded(m_world.Create(kScratchSide, kScratchSide, 0)))
        m_world.MakeCurrent();
    int16_t resId = 0;
    const OSErr made = m_quickTime->NewMovieFromDataRef(&m_movie, newMovieActive, &resId, dataRef, dataRefType);
    PrepareAudio();  // a movie without sound keeps the empty format
    m_quickTime->DisposeHandle(dataRef);
    m_world.Release();
    if (made != noErr) {
        m_movie = nullptr;
        return E_INVALIDARG;
    }
    m_currentFrame = -1;
    m_steps = 0;
    return AttachWorld(std::max(StreamDepth(), kLowestDepth));
}

HRESULT CQtInProc::AttachWorld(int32_t depth)
{
    HRESULT result = m_world.Create(StreamWidth(), StreamHeight(), depth);
    if (Succeeded(result))
        result = m_world.Lock();
    if (Succeeded(result))
        result = m_world.AttachToMovie(m_movie);
    if (Succeeded(result))
        result = m_world.MakeCurrent();
    return result;
}

HRESULT CQtInProc::Close()
{
    if (!m_quickTime)
        return E_NOTIMPL;
    Stop();
    if (m_movie) {
        m_quickTime->DisposeMovie(m_movie);
        m_movie = nullptr;
    }
    m_name.clear();
    m_audioFormat = AudioStreamBasicDescription();
    m_audioSampleCount = 0;
    m_ring.Destroy();
    return m_world.Release();
}

Media CQtInProc::FindVideoMedia()
{
    if (!m_quickTime || !m_movie)
        return nullptr;
    const int32_t tracks = m_quickTime->GetMovieTrackCount(m_movie);
    for (int32_t index = 1; index <= tracks; ++index) {
        const Track track = m_quickTime->GetMovieIndTrack(m_movie, index);
        if (!track)
            continue;
        const Media media = m_quickTime->GetTrackMedia(track);
        if (!media)
            continue;
        OSType type = 0;
        m_quickTime->GetMediaHandlerDescription(media, &type);
        if (type == FourCharCode("vide"))
            return media;
    }
    return nullptr;
}

int32_t CQtInProc::StreamWidth()
{
    if (!m_quickTime || !m_movie)
        return 0;
    Rect box;
    m_quickTime->GetMovieBox(m_movie, &box);
    return m_quickTime->GetMoviesError() == noErr ? box.right - box.left : 0;
}

int32_t CQtInProc::StreamHeight()
{
    if (!m_quickTime || !m_movie)
        return 0;
    Rect box;
    m_quickTime->GetMovieBox(m_movie, &box);
    return m_quickTime->GetMoviesError() == noErr ? box.bottom - box.top : 0;
}

int32_t CQtInProc::StreamDepth()
{
    const Media media = FindVideoMedia();
    if (!media)
        return 0;
    int32_t depth = 0;
    const Handle description = m_quickTime->NewHandle(4);
    if (!description)
        return kLowestDepth;
    m_quickTime->GetMediaSampleDescription(media, 1, description);
    if (m_quickTime->GetMoviesError() == noErr && description->size >= kImageDescriptionDepth + 2) {
        int16_t stored = 0;
        std::memcpy(&stored, description->bytes + kImageDescriptionDepth, sizeof stored);
        depth = stored;
    }
    m_quickTime->DisposeHandle(description);
    return std::max(depth, kLowestDepth);
}

uint32_t CQtInProc::FrameBytes()
{
    return static_cast<uint32_t>(AvFrameBytes(static_cast<uint32_t>(StreamWidth()),
                                              static_cast<uint32_t>(StreamHeight()),
                                              static_cast<uint32_t>(StreamDepth())));
}

HRESULT CQtInProc::GetWidth(uint32_t* width)
{
    if (!width)
        return E_INVALIDARG;
    *width = static_cast<uint32_t>(StreamWidth());
    return S_OK;
}

HRESULT CQtInProc::GetHeight(uint32_t* height)
{
    if (!height)
        return E_INVALIDARG;
    *height = static_cast<uint32_t>(StreamHeight());
    return S_OK;
}

HRESULT CQtInProc::GetBitDepth(uint32_t* depth)
{
    if (!depth)
        return E_INVALIDARG;
    *depth = static_cast<uint32_t>(StreamDepth());
    return S_OK;
}

HRESULT CQtInProc::GetFrameCount(uint32_t* count)
{
    if (!count)
        return E_INVALIDARG;
    if (!m_quickTime)
        return E_POINTER;
    const Media media = FindVideoMedia();
    if (!media)
        return E_FAIL;
    *count = static_cast<uint32_t>(m_quickTime->GetMediaSampleCount(media));
    return S_OK;
}

HRESULT CQtInProc::GetFrameRate(float* rate)
{
    if (!rate)
        return E_INVALIDARG;
    if (!m_quickTime)
        return E_POINTER;
    const Media media = FindVideoMedia();
    if (!media)
        return E_FAIL;
    const int32_t count = m_quickTime->GetMediaSampleCount(media);
    const TimeScale scale = m_quickTime->GetMediaTimeScale(media);
    const TimeValue duration = m_quickTime->GetMediaDuration(media);
    if (duration == 0)
        return E_FAIL;
    *rate = static_cast<float>(scale) / static_cast<float>(duration) * static_cast<float>(count);
    return S_OK;
}

HRESULT CQtInProc::GetCodecTag(uint32_t* tag)
{
    if (!tag)
        return E_INVALIDARG;
    if (!m_quickTime)
        return E_POINTER;
    const Media media = FindVideoMedia();
    if (!media)
        return E_FAIL;
    const Handle description = m_quickTime->NewHandleClear(kImageDescriptionSize);
    if (!description)
        return E_OUTOFMEMORY;
    m_quickTime->GetMediaSampleDescription(media, 1, description);
    uint32_t type = 0;
    if (description->size >= kImageDescriptionCodecType + 4)
        std::memcpy(&type, description->bytes + kImageDescriptionCodecType, sizeof type);
    m_quickTime->DisposeHandle(description);
    // Reversed, so that in memory the bytes read as the code's characters in order.
    *tag = (type & 0xFFu) << 24 | (type & 0xFF00u) << 8 | (type >> 8 & 0xFF00u) | type >> 24;
    return S_OK;
}

HRESULT CQtInProc::GetAudioChannels(uint32_t* channels)
{
    if (channels)
        *channels = m_audioFormat.mChannelsPerFrame;
    return S_OK;
}

HRESULT CQtInProc::GetAudioSampleRate(uint32_t* rate)
{
    if (rate)
        *rate = static_cast<uint32_t>(m_audioFormat.mSampleRate);
    return S_OK;
}

HRESULT CQtInProc::GetAudioSampleCount(uint32_t* count)
{
    if (count)
        *count = m_audioSampleCount;
    return S_OK;
}

HRESULT CQtInProc::GetAudioBitsPerChannel(uint32_t* bits)
{
    if (bits)
        *bits = m_audioFormat.mBitsPerChannel;
    return S_OK;
}

HRESULT CQtInProc::PrepareAudio()
{
    if (!m_quickTime)
        return E_POINTER;
    MovieAudioExtractionRef extraction = nullptr;
    m_quickTime->MovieAudioExtractionBegin(m_movie, 0, &extraction);
    m_audioFormat = AudioStreamBasicDescription();
    m_audioSampleCount = 0;
    if (!extraction)
        return E_FAIL;
    // The channels: the number of channel descriptions of the layout.
    uint32_t channels = 0;
    uint32_t layoutBytes = 0;
    if (m_quickTime->MovieAudioExtractionGetPropertyInfo(extraction, kQTPropertyClass_MovieAudioExtraction_Audio,
                                                         kQTMovieAudioExtractionAudioPropertyID_AudioChannelLayout,
                                                         nullptr, &layoutBytes, nullptr) == noErr &&
        layoutBytes >= kAudioChannelLayoutHeaderBytes) {
        std::vector<uint8_t> layout(layoutBytes, 0);
        if (m_quickTime->MovieAudioExtractionGetProperty(extraction, kQTPropertyClass_MovieAudioExtraction_Audio,
                                                         kQTMovieAudioExtractionAudioPropertyID_AudioChannelLayout,
                                                         layoutBytes, layout.data(), nullptr) == noErr)
            std::memcpy(&channels, layout.data() + kAudioChannelCountOffset, sizeof channels);
    }
    m_quickTime->MovieAudioExtractionGetProperty(extraction, kQTPropertyClass_MovieAudioExtraction_Audio,
                                                 kQTMovieAudioExtractionAudioPropertyID_AudioStreamBasicDescription,
                                                 sizeof m_audioFormat, &m_audioFormat, nullptr);
    // Signed 16-bit packed PCM at 48000 Hz, in the movie's channels.
    m_audioFormat.mFormatID = kAudioFormatLinearPCM;
    m_audioFormat.mFormatFlags = kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked;
    m_audioFormat.mBitsPerChannel = kExtractedBitsPerChannel;
    m_audioFormat.mChannelsPerFrame = channels;
    m_audioFormat.mBytesPerFrame = channels * kExtractedBytesPerSample;
    m_audioFormat.mBytesPerPacket = m_audioFormat.mBytesPerFrame;
    m_audioFormat.mSampleRate = channels >= 1 ? kExtractedSampleRate : 0.0;
    TimeRecord duration;
    if (m_quickTime->MovieAudioExtractionGetProperty(extraction, kQTPropertyClass_MovieAudioExtraction_Audio,
                                                     kQTMovieAudioExtractionMoviePropertyID_Duration,
                                                     sizeof duration, &duration, nullptr) == noErr &&
        duration.scale > 0)
        m_audioSampleCount = duration.valueLow;
    m_quickTime->MovieAudioExtractionSetProperty(extraction, kQTPropertyClass_MovieAudioExtraction_Audio,
                                                 kQTMovieAudioExtractionAudioPropertyID_AudioStreamBasicDescription,
                                                 sizeof m_audioFormat, &m_audioFormat);
    m_quickTime->MovieAudioExtractionEnd(extraction);
    return S_OK;
}

HRESULT CQtInProc::ApplyAudioFormat(MovieAudioExtractionRef extraction)
{
    if (!extraction)
        return E_POINTER;
    if (!m_quickTime)
        return E_NOTIMPL;
    const OSStatus set = m_quickTime->MovieAudioExtractionSetProperty(
        extraction, kQTPropertyClass_MovieAudioExtraction_Audio,
        kQTMovieAudioExtractionAudioPropertyID_AudioStreamBasicDescription, sizeof m_audioFormat, &m_audioFormat);
    return set == noErr ? S_OK : IQuickTime::GetErrorHResult(static_cast<OSErr>(set));
}

HRESULT CQtInProc::ExtractAudio(CAudioBlock&)
{
    return S_FALSE;
}

HRESULT CQtInProc::GetNextFrameTime(TimeValue from, TimeValue* next)
{
    if (!m_quickTime)
        return E_NOTIMPL;
    const OSType types[] = {FourCharCode("vide")};
    const auto flags = static_cast<int16_t>(from < 0 ? (nextTimeMediaSample | nextTimeEdgeOK) : nextTimeStep);
    m_quickTime->GetMovieNextInterestingTime(m_movie, flags, 1, types, from < 0 ? 0 : from, kFixedOne, next);
    return LastResult();
}

HRESULT CQtInProc::GetPosition(TimeValue* time)
{
    if (!m_quickTime)
        return E_NOTIMPL;
    *time = m_quickTime->GetMovieTime(m_movie);
    return LastResult();
}

HRESULT CQtInProc::Seek(TimeValue time)
{
    if (!m_quickTime)
        return E_NOTIMPL;
    m_quickTime->SetMovieTimeValue(m_movie, time);
    return LastResult();
}

HRESULT CQtInProc::SetCurrentFrame(int32_t frame)
{
    if (!m_quickTime)
        return E_NOTIMPL;
    int32_t reached = m_currentFrame;
    if (reached == frame)
        return S_OK;
    TimeValue time = 0;
    int32_t steps = 0;
    HRESULT found = S_OK;
    if (reached >= 0 && reached < frame) {
        steps = frame - reached;
        found = GetPosition(&time);
    } else {
        // Backwards (or from nowhere): from the first video sample.
        found = GetNextFrameTime(-1, &time);
        reached = 0;
        steps = frame > 0 ? frame : 0;
    }
    if (Failed(found))
        return found;
    for (int32_t i = 0; i < steps; ++i) {
        TimeValue next = 0;
        if (Failed(GetNextFrameTime(time, &next)))
            break;
        ++m_steps;
        time = next;
        ++reached;
    }
    const HRESULT sought = Seek(time);
    if (Succeeded(sought))
        m_currentFrame = reached;
    return sought;
}

HRESULT CQtInProc::SeekFrame(int32_t frame)
{
    QuickTimeSequence sequence(*m_quickTime);
    return SetCurrentFrame(frame);
}

HRESULT CQtInProc::RunTask()
{
    if (!m_quickTime)
        return E_NOTIMPL;
    if (!m_movie)
        return E_POINTER;
    m_quickTime->MoviesTask(m_movie, 0);
    return LastResult();
}

HRESULT CQtInProc::DecodeFrame(int32_t frame)
{
    const HRESULT positioned = SetCurrentFrame(frame);
    return Failed(positioned) ? positioned : RunTask();
}

OSErr CQtInProc::Preroll()
{
    if (!m_quickTime || !m_movie)
        return paramErr;
    // The preroll rate is the normal rate, 1.0 in 16.16.
    return m_quickTime->PrerollMovie(m_movie, 0, kFixedOne);
}

HRESULT CQtInProc::Fetch(int32_t frame, void** pixels)
{
    if (!pixels)
        return E_INVALIDARG;
    if (!m_quickTime)
        return E_NOTIMPL;
    if (m_ring.IsCreated()) {
        const int32_t ready = m_ring.GetFrame(frame);
        if (ready >= 0) {
            *pixels = m_ring.GetBuffer(ready)->GetMemory();
            return S_OK;
        }
    }
    QuickTimeSequence sequence(*m_quickTime);
    // With a ring the frame goes into a slot of its own: the prefetch thread
    // redraws the world, never a slot the fetcher holds.
    const int32_t slot = m_ring.IsCreated() ? m_ring.GetFrame(frame) : -1;
    if (slot >= 0) {
        *pixels = m_ring.GetBuffer(slot)->GetMemory();
        return S_OK;
    }
    const HRESULT decoded = DecodeFrame(frame);
    if (Failed(decoded))
        return decoded;
    const int32_t own = m_ring.IsCreated() ? m_ring.GetEmpty(0) : -1;
    if (own >= 0) {
        if (!m_ring.Write(own, m_world.GetBaseAddress(), 0)) {
            m_ring.PutEmpty(own);
            return E_FAIL;
        }
        m_ring.GetBuffer(own)->SetFrameTag(frame);
        m_ring.SetCurrent(own);
        *pixels = m_ring.GetBuffer(own)->GetMemory();
        return decoded;
    }
    *pixels = m_world.GetBaseAddress();
    return decoded;
}

HRESULT CQtInProc::Release()
{
    return Succeeded(m_ring.SetCurrent(-1)) ? S_OK : E_FAIL;
}

HRESULT CQtInProc::Prefetch(int32_t count)
{
    if (!m_quickTime)
        return E_NOTIMPL;
    if (count < 1)
        return E_INVALIDARG;
    const uint32_t bytes = FrameBytes();
    if (bytes == 0)
        return E_FAIL;
    Stop();
    m_ring.SetCurrent(-1);
    return m_ring.Create(bytes, 0, count);
}

HRESULT CQtInProc::Start()
{
    if (!m_quickTime)
        return E_NOTIMPL;
    if (IsRunning())
        return S_FALSE;
    {
        // At the first sample, with nothing drawn yet: the thread's first
        // frame is frame 0.
        QuickTimeSequence sequence(*m_quickTime);
        SetCurrentFrame(-1);
        m_currentFrame = -1;
    }
    // A decoder started again after a Stop must not end at once.
    m_stopRequested = false;
    try {
        m_thread = std::thread([this] {
            while (!m_stopRequested.load())
                PrefetchFrame();
        });
    } catch (const std::system_error&) {
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CQtInProc::Stop()
{
    if (!IsRunning())
        return S_FALSE;
    m_stopRequested = true;
    m_thread.join();
    m_ring.DiscardFull();
    return S_OK;
}

HRESULT CQtInProc::PrefetchFrame()
{
    const int32_t slot = m_ring.GetEmpty(kPrefetchWaitMs);
    if (slot < 0)
        return E_ABORT;
    QuickTimeSequence sequence(*m_quickTime);
    const int32_t frame = m_currentFrame + 1;
    m_ring.GetBuffer(slot)->SetFrameTag(frame);
    const HRESULT decoded = DecodeFrame(frame);
    // The world holds the frame only when the movie reached it.
    if (Succeeded(decoded) && m_currentFrame == frame && m_world.GetBaseAddress() &&
        m_ring.Write(slot, m_world.GetBaseAddress(), 0)) {
        m_ring.PutFull(slot, CRingBuffer::kWaitForever);
        return decoded;
    }
    m_ring.PutEmpty(slot);
    // Past the end there is nothing to prefetch until a fetch goes back.
    std::this_thread::sleep_for(std::chrono::milliseconds(kPrefetchWaitMs));
    return Failed(decoded) ? decoded : E_FAIL;
}

HRESULT CQtInProc::Wait(int32_t timeoutMs)
{
    return m_ring.WaitFull(timeoutMs < 0 ? CRingBuffer::kWaitForever : static_cast<uint32_t>(timeoutMs)) ? S_OK
                                                                                                         : E_ABORT;
}

} // namespace orvia::qt
