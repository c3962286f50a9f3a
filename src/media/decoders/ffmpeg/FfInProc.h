#pragma once

// CFfInProc: a movie decoded with FFmpeg in this process. It opens the file
// (local files only: the "file" protocol is the only one allowed), takes the
// first video and the first audio stream, converts every picture to BGR24,
// or to BGRA when the picture's format carries alpha (and, when asked, an
// opaque picture to BGRA with every alpha byte 255: SetOpaqueInWords), and
// hands frames out
// by number. Frames close after the last one (up to ten on) are read on
// from where the decoder stands; any other frame is reached by a seek to the
// key frame before it.
//
// With Prefetch and Start a read-ahead thread decodes the frames after the
// last one into a ring (CAvRingBuffer); Fetch then mostly takes a ready
// frame. FetchIfReady never waits for the read-ahead thread: a frame it is
// decoding, or will reach soon in the play's order, is not waited for; the
// newest frame read ahead before it is given instead, or nothing (the
// caller keeps showing what it shows). A seek it asks for while the thread
// decodes is handed to the thread rather than waited for. A fetched frame stays the fetcher's
// until Release or the next Fetch: the read-ahead thread never draws into
// it. The frame after one is the next in the read-ahead range
// (SetReadAheadRange): after its last frame the range's loop frame, or
// nothing without a loop. A fetch of a frame the
// ring does not hold (a seek) and a change of the range drop what was read
// ahead and read on from there.
//
// The sound is extracted whole (ExtractAudio) through a demuxer and a decoder
// of its own, so it may run while the pictures are being decoded, resampled
// to 48000 Hz signed 16-bit.
//
// The decoder lock guards the demuxer, the video decoder, the conversion and
// the output picture (the read-ahead thread's step, Fetch's own decode, the
// getters); the ring has its own lock. Fetch looks in the ring first without
// the decoder lock, then again under it. The read-ahead range and the next
// frame to read ahead have a lock of their own (the range lock, taken after
// the decoder lock where both are), so that a new range never waits for the
// decode in progress (the first frames of a frame-threaded decoder take
// tens of milliseconds; the range comes from the thread that reads the
// message or draws the movie): a frame whose decode began under an older
// range is dropped, not queued.

#include "media/decoders/AvRingBuffer.h"
#include "media/decoders/AvService.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orvia {

struct FfVideoState;

class CFfInProc : public IAvService
{
public:
    // How many frames after the decoder's position are reached by reading on.
    static constexpr int32_t kReadOnFrames = 10;
    // Sound and picture outputs.
    static constexpr uint32_t kAudioSampleRate = 48000;

    // What the decoder has done since Open, for the service's log and for
    // checks that a frame was not decoded twice.
    struct Counters
    {
        int64_t pictures = 0; // pictures the video decoder produced
        int64_t seeks = 0;    // seeks by the index
        int64_t conversions = 0;
        int64_t fetchDecodes = 0; // frames a fetch decoded itself (not read ahead): the fetcher waited
        int64_t dropped = 0;      // frames read ahead and dropped by a seek or a change of the range
        int64_t firstAlone = 0;   // first pictures decoded alone, by a decoder of their own (FfInProcDecode.cpp)
    };

    CFfInProc();
    ~CFfInProc() override;
    CFfInProc(const CFfInProc&) = delete;
    CFfInProc& operator=(const CFfInProc&) = delete;

    HRESULT Initialize() override;
    HRESULT Uninitialize() override;
    HRESULT Open(const char* path) override;
    HRESULT Close() override;
    HRESULT Prefetch(int32_t count) override;
    HRESULT Start() override;
    HRESULT Stop() override;
    HRESULT Fetch(int32_t frame, void** pixels) override;
    HRESULT FetchIfReady(int32_t frame, void** pixels, int32_t* given) override;
    HRESULT Shutdown() override;
    HRESULT Wait(int32_t timeoutMs) override;
    HRESULT SeekFrame(int32_t frame) override;
    HRESULT Release() override;
    HRESULT SetReadAheadRange(int32_t first, int32_t last, int32_t loopTo) override;
    HRESULT ExtractAudio(CAudioBlock& block) override;
    HRESULT GetWidth(uint32_t* width) override;
    HRESULT GetHeight(uint32_t* height) override;
    HRESULT GetBitDepth(uint32_t* depth) override;
    HRESULT GetFrameCount(uint32_t* count) override;
    HRESULT GetFrameRate(float* rate) override;
    HRESULT GetCodecTag(uint32_t* tag) override;
    HRESULT GetAudioChannels(uint32_t* channels) override;
    HRESULT GetAudioSampleRate(uint32_t* rate) override;
    HRESULT GetAudioSampleCount(uint32_t* count) override;

    // From the next Open on: a picture without alpha comes as BGRA with
    // every alpha byte 255 (4 bytes a pixel) rather than BGR. Its depth
    // stays 24: only its layout changes. A renderer that draws on the CPU
    // stores a picture texture 4 bytes a pixel, so a BGRA frame goes into
    // it as a copy, where a BGR one is converted a pixel at a time on the
    // thread that uploads it (about 4 ms of a 1080 frame).
    void SetOpaqueInWords(bool on) { m_opaqueInWords = on; }
    // Bytes a pixel of the frames handed out: 3 or 4; 0 before an Open.
    uint32_t GetPixelBytes() const;

    bool IsRunning() const { return m_thread.joinable(); }
    bool IsStopRequested() const { return m_stopRequested.load(); }
    bool IsPrefetched() const { return m_ring.IsCreated(); }
    // Bytes of one converted frame: rows padded to 4 bytes, times the height.
    uint32_t GetFrameSize() const;
    // Stream time units of one frame (1 when the stream gives no usable rate).
    int64_t GetTicksPerFrame() const;
    // As of the last decode step that ended: never waits for one in progress.
    Counters GetCounters() const;
    const std::string& GetName() const { return m_path; }
    // Called by the read-ahead thread inside each decode, with the decoder
    // lock held (tests hold a decode there; null for none). Set while the
    // read-ahead is stopped.
    void SetReadAheadDecodeHook(std::function<void(int32_t frame)> hook) { m_readAheadDecodeHook = std::move(hook); }

private:
    // Decodes frame `frame` and converts it into `target` (the output picture
    // or a ring slot). S_FALSE when `target` is the output picture and already
    // holds that frame. Under m_decoderLock.
    HRESULT DecodeInto(int32_t frame, uint8_t* target);
    void RunReadAhead();
    // The counters with the frames a change of the range dropped; under m_decoderLock.
    Counters CountersUnderLock() const;
    // The frame the play asks for after `frame`: the next one, the range's
    // loop frame after its last, or m_readAheadLimit when none follows.
    // Under m_rangeLock.
    int32_t FrameAfter(int32_t frame) const;
    // Whether the read-ahead thread decodes `frame` now or reaches it within
    // kReadOnFrames frames of the play's order. Under m_rangeLock.
    bool IsComing(int32_t frame) const;
    // One step of the read-ahead thread: the next frame into an empty slot.
    bool ReadAheadOne();
    // Fetch's decode of a frame the ring does not hold (or the output
    // picture's), under m_decoderLock.
    HRESULT FetchUnderLock(int32_t frame, void** pixels);
    // FetchIfReady's frame when the read-ahead thread is not on its way to
    // it: from the ring, or a seek decoded here when the decoder is free;
    // kNotYetDecoded when the thread is inside a decode (it reads ahead
    // from the frame sought next, and nothing is waited for).
    HRESULT FetchOutOfTheWay(int32_t frame, void** pixels);
    // Copies the counters for GetCounters; under m_decoderLock.
    void PublishCounters();

    std::string m_path;
    mutable std::mutex m_decoderLock; // the demuxer, decoder, conversion, output picture and position
    std::unique_ptr<FfVideoState> m_video;
    CAvRingBuffer m_ring;
    std::thread m_thread;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_readingAhead{false}; // the read-ahead thread runs (set by Start, cleared by Stop)
    std::atomic<int32_t> m_nextReadAhead{0}; // written under m_rangeLock
    int32_t m_readAheadLimit = 0; // the frame count, set before the thread starts
    mutable std::mutex m_rangeLock; // the read-ahead range, its generation and the next frame to read ahead
    // The read-ahead range: last < 0 is the whole movie. Each change, and
    // each seek handed to the read-ahead thread, counts a generation more.
    int32_t m_rangeFirst = 0;
    int32_t m_rangeLast = -1;
    int32_t m_rangeLoopTo = -1;
    uint64_t m_rangeGeneration = 0;
    std::atomic<int64_t> m_rangeDropped{0}; // frames read ahead and dropped by a change of the range
    std::atomic<int32_t> m_lastFetched{-1};
    std::function<void(int32_t frame)> m_readAheadDecodeHook;
    // The counters as of the last step under the decoder lock, so that
    // GetCounters never waits for a decode in progress.
    mutable std::mutex m_countersLock; // m_publishedCounters
    Counters m_publishedCounters;
    bool m_opaqueInWords = false; // read by Open
};

} // namespace orvia
