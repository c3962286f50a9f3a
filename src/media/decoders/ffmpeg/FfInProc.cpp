#include "media/decoders/ffmpeg/FfInProc.h"

#include "media/decoders/ffmpeg/FfInProcPrivate.h"
#include "media/decoders/ffmpeg/FfInput.h"
#include "platform/log/Logger.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace orvia {

namespace {

// The decoder's threads: one per core up to four. A frame-threaded decoder
// gives its first picture only once each thread has a frame of its own, so
// more threads make the first frame of a movie later (with 16, a 1080 H.264
// clip's first picture takes about twice as long as with 2) while four keep
// up with a 1080 movie's frames with room to spare.
constexpr unsigned kMostDecoderThreads = 4;

int DecoderThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, kMostDecoderThreads));
}
constexpr uint32_t kRowAlignment = 4;
// The scaler's vector stores run on past a row's end (a narrow picture's
// last row by more than a hundred bytes): every buffer a picture is
// converted into has this much spare after its frame.
constexpr size_t kScalerOverrun = 256;
constexpr uint32_t kDepthWithAlpha = 32;
constexpr uint32_t kDepthWithoutAlpha = 24;
constexpr uint32_t kReadAheadWaitMs = 16;
constexpr auto kReadAheadPause = std::chrono::milliseconds(1);
constexpr auto kReadAheadRetry = std::chrono::milliseconds(16);
// No frame follows (past the last frame without a loop).
constexpr int32_t kNoFrameAfter = INT32_MAX;

// Publishes the decoder's counters when a step under the decoder lock ends,
// whichever way it returns (declared after the lock, so it runs under it).
template <typename Publish>
struct FfCountersOnExit
{
    Publish publish;
    ~FfCountersOnExit() { publish(); }
};
template <typename Publish>
FfCountersOnExit(Publish) -> FfCountersOnExit<Publish>;

// The frame rate a stream is timed by: the average for H.264 (whose real
// base rate is often a field rate), the base rate for all others.
AVRational StreamRate(const AVStream* stream)
{
    return stream->codecpar->codec_id == AV_CODEC_ID_H264 ? stream->avg_frame_rate : stream->r_frame_rate;
}

int64_t TicksPerFrame(const AVStream* stream)
{
    const AVRational rate = StreamRate(stream);
    if (stream->time_base.num < 1 || rate.num < 1)
        return 1;
    const double ticks = static_cast<double>(stream->time_base.den) / stream->time_base.num *
                             static_cast<double>(rate.den) / rate.num +
                         0.5;
    return std::max<int64_t>(1, static_cast<int64_t>(ticks));
}

// The stream's length in its own time units: its own duration, else the
// container's; -1 when neither is known.
int64_t StreamDuration(const AVFormatContext* format, const AVStream* stream)
{
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return stream->duration;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        return av_rescale_q(format->duration, AV_TIME_BASE_Q, stream->time_base);
    return -1;
}

} // namespace

FfVideoState::~FfVideoState()
{
    sws_freeContext(scaler);
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
}

CFfInProc::CFfInProc() = default;

CFfInProc::~CFfInProc()
{
    Stop();
    Close();
    Shutdown();
    m_ring.Destroy();
}

HRESULT CFfInProc::Initialize()
{
    // FFmpeg registers its formats and codecs itself.
    return S_OK;
}

HRESULT CFfInProc::Uninitialize()
{
    Stop();
    Close();
    Shutdown();
    return S_OK;
}

HRESULT CFfInProc::Open(const char* path)
{
    if (!path || !*path)
        return E_INVALIDARG;
    Stop();
    Close();
    auto state = std::make_unique<FfVideoState>();
    state->format = OpenLocalMediaFile(path, StreamProbe::WhenHeaderFallsShort, &state->describedByHeader);
    if (!state->format)
        return E_FAIL;
    for (unsigned i = 0; i < state->format->nb_streams; ++i) {
        AVStream* stream = state->format->streams[i];
        if (!state->video && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0)
            state->video = stream;
        else if (!state->audio && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
                 avcodec_find_decoder(stream->codecpar->codec_id))
            state->audio = stream;
    }
    if (state->video) {
        state->decoder = OpenStreamDecoder(state->video, DecoderThreads());
        if (!state->decoder || state->decoder->width < 1 || state->decoder->height < 1)
            return E_FAIL;
        const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(state->decoder->pix_fmt);
        // Without the probe the format is known from the first picture on;
        // such a codec never carries alpha (HeaderDescribesPictures).
        state->alpha = descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
        state->words = state->alpha || m_opaqueInWords;
        const uint32_t bytesPerPixel = (state->words ? kDepthWithAlpha : kDepthWithoutAlpha) / 8;
        state->width = state->decoder->width;
        state->height = state->decoder->height;
        const uint32_t row = static_cast<uint32_t>(state->width) * bytesPerPixel;
        state->stride = (row + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
        state->ticksPerFrame = TicksPerFrame(state->video);
        state->startTime = state->video->start_time == AV_NOPTS_VALUE ? 0 : state->video->start_time;
        state->packet = av_packet_alloc();
        state->picture = av_frame_alloc();
        if (!state->packet || !state->picture ||
            !state->output.Allocate(static_cast<size_t>(state->stride) * static_cast<size_t>(state->height) +
                                    kScalerOverrun))
            return E_OUTOFMEMORY;
    } else if (!state->audio) {
        return E_FAIL;
    }
    std::lock_guard lock(m_decoderLock);
    m_video = std::move(state);
    m_path = path;
    PublishCounters();
    return S_OK;
}

HRESULT CFfInProc::Close()
{
    Stop();
    m_ring.SetCurrent(-1);
    std::lock_guard lock(m_decoderLock);
    if (m_video) {
        const Counters counters = CountersUnderLock();
        CLogger::Instance().Log(9, "FFmpeg",
                                "Closed %s: %lld pictures decoded, %lld seeks, %lld frames decoded by a fetch, "
                                "%lld read ahead and dropped",
                                m_path.c_str(), static_cast<long long>(counters.pictures),
                                static_cast<long long>(counters.seeks), static_cast<long long>(counters.fetchDecodes),
                                static_cast<long long>(counters.dropped));
    }
    m_video.reset();
    PublishCounters();
    m_path.clear();
    {
        std::lock_guard rangeLock(m_rangeLock);
        m_rangeFirst = 0;
        m_rangeLast = -1;
        m_rangeLoopTo = -1;
        ++m_rangeGeneration;
    }
    m_rangeDropped = 0;
    m_lastFetched = -1;
    return S_OK;
}

HRESULT CFfInProc::Prefetch(int32_t count)
{
    if (count < 1)
        return E_INVALIDARG;
    const uint32_t frameSize = GetFrameSize();
    if (frameSize == 0)
        return E_POINTER;
    Stop();
    m_ring.SetCurrent(-1);
    return m_ring.Create(frameSize + kScalerOverrun, 0, count);
}

HRESULT CFfInProc::Start()
{
    if (IsRunning())
        return S_FALSE;
    if (!m_ring.IsCreated())
        return E_INVALIDARG;
    uint32_t frames = 0;
    m_readAheadLimit = Succeeded(GetFrameCount(&frames)) ? static_cast<int32_t>(frames) : INT32_MAX;
    {
        std::lock_guard rangeLock(m_rangeLock);
        m_nextReadAhead = m_rangeFirst;
    }
    m_stopRequested = false;
    try {
        m_thread = std::thread([this] { RunReadAhead(); });
    } catch (const std::system_error&) {
        return E_FAIL;
    }
    m_readingAhead = true;
    return S_OK;
}

HRESULT CFfInProc::Stop()
{
    if (!IsRunning())
        return S_FALSE;
    // The thread waits for empty slots only briefly and never for room in
    // the full queue, so it sees the request within one wait. The frame the
    // fetcher holds stays its own.
    m_readingAhead = false;
    m_stopRequested = true;
    m_thread.join();
    m_stopRequested = false;
    return S_OK;
}

HRESULT CFfInProc::Shutdown()
{
    return S_OK;
}

HRESULT CFfInProc::Wait(int32_t timeoutMs)
{
    return m_ring.WaitFull(timeoutMs < 0 ? CRingBuffer::kWaitForever : static_cast<uint32_t>(timeoutMs)) ? S_OK
                                                                                                         : E_ABORT;
}

HRESULT CFfInProc::SeekFrame(int32_t frame)
{
    std::lock_guard lock(m_decoderLock);
    const FfCountersOnExit publish{[this] { PublishCounters(); }};
    if (!m_video || !m_video->video)
        return E_POINTER;
    const HRESULT decoded = DecodeInto(frame, m_video->output.Data());
    if (Failed(decoded))
        return decoded;
    // The play goes on from the frame sought: what was read ahead is
    // dropped, and reading ahead starts again at that frame, which the
    // fetcher asks for next.
    if (m_ring.IsCreated()) {
        std::lock_guard rangeLock(m_rangeLock);
        m_video->counters.dropped += m_ring.DiscardFull();
        m_nextReadAhead = frame;
    }
    return S_OK;
}

HRESULT CFfInProc::Release()
{
    return Succeeded(m_ring.SetCurrent(-1)) ? S_OK : E_FAIL;
}

HRESULT CFfInProc::SetReadAheadRange(int32_t first, int32_t last, int32_t loopTo)
{
    if (first < 0 || (last >= 0 && last < first))
        return E_INVALIDARG;
    const int32_t loopFrame = last >= 0 && loopTo >= 0 ? loopTo : -1;
    // Not the decoder lock: the decode in progress goes on, and its frame,
    // read for the old range, is dropped when it ends (ReadAheadOne).
    std::lock_guard rangeLock(m_rangeLock);
    if (first == m_rangeFirst && last == m_rangeLast && loopFrame == m_rangeLoopTo)
        return S_FALSE;
    m_rangeFirst = first;
    m_rangeLast = last;
    m_rangeLoopTo = loopFrame;
    ++m_rangeGeneration;
    // What was read ahead followed the old order; the frame the fetcher
    // holds stays its own.
    m_rangeDropped += m_ring.DiscardFull();
    const int32_t fetched = m_lastFetched.load();
    m_nextReadAhead = fetched >= 0 ? FrameAfter(fetched) : first;
    return S_OK;
}

int32_t CFfInProc::FrameAfter(int32_t frame) const
{
    if (m_rangeLast < 0)
        return frame + 1;
    if (frame < m_rangeFirst)
        return m_rangeFirst;
    if (frame < m_rangeLast)
        return frame + 1;
    return m_rangeLoopTo >= 0 ? m_rangeLoopTo : kNoFrameAfter;
}

HRESULT CFfInProc::Fetch(int32_t frame, void** pixels)
{
    if (!pixels)
        return E_INVALIDARG;
    if (frame < 0)
        return E_INVALIDARG;
    if (m_ring.IsCreated()) {
        const int32_t ready = m_ring.GetFrame(frame);
        if (ready >= 0) {
            m_lastFetched = frame;
            *pixels = m_ring.GetBuffer(ready)->GetMemory();
            return S_OK;
        }
    }
    std::lock_guard lock(m_decoderLock);
    return FetchUnderLock(frame, pixels);
}

HRESULT CFfInProc::FetchUnderLock(int32_t frame, void** pixels)
{
    const FfCountersOnExit publish{[this] { PublishCounters(); }};
    m_lastFetched = frame;
    if (!m_video || !m_video->video)
        return E_POINTER;
    if (m_ring.IsCreated()) {
        int32_t slot = m_ring.GetFrame(frame);
        if (slot < 0 && (slot = m_ring.GetEmpty(0)) >= 0) {
            const HRESULT decoded = DecodeInto(frame, m_ring.GetBuffer(slot)->GetMemory());
            ++m_video->counters.fetchDecodes;
            if (Failed(decoded)) {
                m_ring.PutEmpty(slot);
                return decoded;
            }
            m_ring.GetBuffer(slot)->SetFrameTag(frame);
            m_ring.SetCurrent(slot);
            std::lock_guard rangeLock(m_rangeLock);
            m_nextReadAhead = FrameAfter(frame);
        }
        if (slot >= 0) {
            *pixels = m_ring.GetBuffer(slot)->GetMemory();
            return S_OK;
        }
    }
    const bool held = m_video->outputFrame == frame;
    const HRESULT decoded = DecodeInto(frame, m_video->output.Data());
    if (Failed(decoded))
        return decoded;
    m_video->counters.fetchDecodes += held ? 0 : 1;
    m_video->outputFrame = frame;
    std::lock_guard rangeLock(m_rangeLock);
    m_nextReadAhead = FrameAfter(frame);
    *pixels = m_video->output.Data();
    return S_OK;
}

bool CFfInProc::IsComing(int32_t frame) const
{
    // While the thread decodes a frame, the next frame to read ahead is that
    // frame: it moves on once the frame is queued.
    int32_t next = m_nextReadAhead.load();
    for (int32_t step = 0; step <= kReadOnFrames && next < m_readAheadLimit; ++step) {
        if (next == frame)
            return true;
        next = FrameAfter(next);
    }
    return false;
}

HRESULT CFfInProc::FetchIfReady(int32_t frame, void** pixels, int32_t* given)
{
    if (!pixels || frame < 0)
        return E_INVALIDARG;
    bool coming = false;
    if (m_readingAhead.load() && m_ring.IsCreated()) {
        std::lock_guard rangeLock(m_rangeLock);
        coming = IsComing(frame);
    }
    if (!coming) {
        const HRESULT hr = FetchOutOfTheWay(frame, pixels);
        if (Succeeded(hr) && given)
            *given = frame;
        return hr;
    }
    // Not the decoder lock: the thread holds it for the whole decode of the
    // frame. The frame may have been queued since the check; otherwise the
    // newest frame read ahead before it is the one due now.
    bool exact = false;
    const int32_t slot = m_ring.GetFrameOrNewest(frame, exact);
    if (slot < 0)
        return kNotYetDecoded;
    const int32_t tag = m_ring.GetBuffer(slot)->GetFrameTag();
    m_lastFetched = tag;
    if (given)
        *given = tag;
    *pixels = m_ring.GetBuffer(slot)->GetMemory();
    return exact ? S_OK : S_FALSE;
}

HRESULT CFfInProc::FetchOutOfTheWay(int32_t frame, void** pixels)
{
    if (!m_readingAhead.load() || !m_ring.IsCreated() || m_ring.Holds(frame))
        return Fetch(frame, pixels);
    // A seek. The decoder is free (the read-ahead thread waits for room in
    // the ring, or a decode just ended): the frame is decoded here, as
    // Fetch does. Otherwise the thread is inside a decode, which is not
    // waited for: it reads ahead from the frame sought once that decode
    // ends (the frame it decodes now, of the old order, is dropped), and the
    // caller keeps what it shows until the frame is read ahead.
    std::unique_lock lock(m_decoderLock, std::try_to_lock);
    if (lock.owns_lock())
        return FetchUnderLock(frame, pixels);
    std::lock_guard rangeLock(m_rangeLock);
    ++m_rangeGeneration;
    m_rangeDropped += m_ring.DiscardFull();
    m_nextReadAhead = frame;
    return kNotYetDecoded;
}

void CFfInProc::PublishCounters()
{
    const Counters counters = m_video ? m_video->counters : Counters{};
    std::lock_guard countersLock(m_countersLock);
    m_publishedCounters = counters;
}

void CFfInProc::RunReadAhead()
{
    while (!m_stopRequested.load())
        std::this_thread::sleep_for(ReadAheadOne() ? kReadAheadPause : kReadAheadRetry);
    m_ring.DiscardFull();
}

bool CFfInProc::ReadAheadOne()
{
    // Past the last frame there is nothing to read ahead until a fetch goes back.
    if (m_nextReadAhead.load() >= m_readAheadLimit)
        return false;
    const int32_t slot = m_ring.GetEmpty(kReadAheadWaitMs);
    if (slot < 0)
        return false;
    std::lock_guard lock(m_decoderLock);
    const FfCountersOnExit publish{[this] { PublishCounters(); }};
    int32_t frame = 0;
    uint64_t generation = 0;
    {
        std::lock_guard rangeLock(m_rangeLock);
        frame = m_nextReadAhead.load();
        generation = m_rangeGeneration;
    }
    if (frame >= m_readAheadLimit) {
        // The range changed while the slot was being taken.
        m_ring.PutEmpty(slot);
        return false;
    }
    if (m_readAheadDecodeHook)
        m_readAheadDecodeHook(frame);
    const HRESULT decoded =
        m_video && m_video->video ? DecodeInto(frame, m_ring.GetBuffer(slot)->GetMemory()) : E_POINTER;
    if (Failed(decoded)) {
        m_ring.PutEmpty(slot);
        return false;
    }
    // Queued under the range lock, so that a new range either came before
    // or drops it from the ring after. A range that came during the decode
    // still takes the frame when it is the one it reads ahead first (the
    // play's trim handed over just after the open, say).
    std::lock_guard rangeLock(m_rangeLock);
    if (generation != m_rangeGeneration && frame != m_nextReadAhead.load()) {
        m_ring.PutEmpty(slot);
        ++m_rangeDropped;
        return true;
    }
    m_ring.GetBuffer(slot)->SetFrameTag(frame);
    m_nextReadAhead = FrameAfter(frame);
    if (m_ring.PutFull(slot, CRingBuffer::kWaitForever) != S_OK)
        m_ring.PutEmpty(slot);
    return true;
}

uint32_t CFfInProc::GetFrameSize() const
{
    std::lock_guard lock(m_decoderLock);
    if (!m_video || !m_video->decoder)
        return 0;
    return m_video->stride * static_cast<uint32_t>(m_video->height);
}

uint32_t CFfInProc::GetPixelBytes() const
{
    std::lock_guard lock(m_decoderLock);
    if (!m_video || !m_video->decoder)
        return 0;
    return (m_video->words ? kDepthWithAlpha : kDepthWithoutAlpha) / 8;
}

int64_t CFfInProc::GetTicksPerFrame() const
{
    std::lock_guard lock(m_decoderLock);
    return m_video && m_video->video ? m_video->ticksPerFrame : 1;
}

CFfInProc::Counters CFfInProc::GetCounters() const
{
    Counters counters;
    {
        std::lock_guard countersLock(m_countersLock);
        counters = m_publishedCounters;
    }
    counters.dropped += m_rangeDropped.load();
    return counters;
}

CFfInProc::Counters CFfInProc::CountersUnderLock() const
{
    Counters counters = m_video ? m_video->counters : Counters{};
    counters.dropped += m_rangeDropped.load();
    return counters;
}

HRESULT CFfInProc::GetWidth(uint32_t* width)
{
    std::lock_guard lock(m_decoderLock);
    if (!width)
        return E_INVALIDARG;
    if (!m_video || !m_video->decoder)
        return E_POINTER;
    *width = static_cast<uint32_t>(m_video->width);
    return S_OK;
}

HRESULT CFfInProc::GetHeight(uint32_t* height)
{
    std::lock_guard lock(m_decoderLock);
    if (!height)
        return E_INVALIDARG;
    if (!m_video || !m_video->decoder)
        return E_POINTER;
    *height = static_cast<uint32_t>(m_video->height);
    return S_OK;
}

HRESULT CFfInProc::GetBitDepth(uint32_t* depth)
{
    std::lock_guard lock(m_decoderLock);
    if (!depth)
        return E_INVALIDARG;
    if (!m_video || !m_video->decoder)
        return E_POINTER;
    *depth = m_video->alpha ? kDepthWithAlpha : kDepthWithoutAlpha;
    return S_OK;
}

HRESULT CFfInProc::GetFrameCount(uint32_t* count)
{
    std::lock_guard lock(m_decoderLock);
    if (!count)
        return E_INVALIDARG;
    if (!m_video || !m_video->video)
        return E_POINTER;
    const int64_t duration = StreamDuration(m_video->format, m_video->video);
    int64_t frames = duration >= 0 ? (duration + m_video->ticksPerFrame / 2) / m_video->ticksPerFrame
                                   : m_video->video->nb_frames;
    if (frames < 1)
        return E_FAIL;
    *count = static_cast<uint32_t>(std::min<int64_t>(frames, INT32_MAX));
    return S_OK;
}

HRESULT CFfInProc::GetFrameRate(float* rate)
{
    std::lock_guard lock(m_decoderLock);
    if (!rate)
        return E_INVALIDARG;
    if (!m_video || !m_video->video)
        return E_POINTER;
    const AVRational streamRate = StreamRate(m_video->video);
    if (streamRate.den == 0)
        return E_INVALIDARG;
    *rate = static_cast<float>(streamRate.num) / static_cast<float>(streamRate.den);
    return S_OK;
}

HRESULT CFfInProc::GetCodecTag(uint32_t* tag)
{
    std::lock_guard lock(m_decoderLock);
    if (!tag)
        return E_INVALIDARG;
    if (!m_video || !m_video->video)
        return E_POINTER;
    *tag = m_video->video->codecpar->codec_tag;
    return S_OK;
}

HRESULT CFfInProc::GetAudioChannels(uint32_t* channels)
{
    std::lock_guard lock(m_decoderLock);
    if (!channels)
        return E_INVALIDARG;
    if (!m_video || !m_video->audio)
        return E_POINTER;
    *channels = static_cast<uint32_t>(m_video->audio->codecpar->ch_layout.nb_channels);
    return S_OK;
}

HRESULT CFfInProc::GetAudioSampleRate(uint32_t* rate)
{
    std::lock_guard lock(m_decoderLock);
    if (!rate)
        return E_INVALIDARG;
    if (!m_video || !m_video->audio)
        return E_POINTER;
    *rate = kAudioSampleRate;
    return S_OK;
}

HRESULT CFfInProc::GetAudioSampleCount(uint32_t* count)
{
    std::lock_guard lock(m_decoderLock);
    if (!count)
        return E_INVALIDARG;
    if (!m_video || !m_video->audio)
        return E_POINTER;
    const int64_t duration = StreamDuration(m_video->format, m_video->audio);
    if (duration < 0)
        return E_FAIL;
    const int64_t samples = av_rescale_q_rnd(duration, m_video->audio->time_base,
                                             AVRational{1, static_cast<int>(kAudioSampleRate)}, AV_ROUND_UP);
    *count = static_cast<uint32_t>(std::min<int64_t>(samples, static_cast<int64_t>(CAudioBlock::kMaxFrames)));
    return S_OK;
}

} // namespace orvia
