#pragma once

// CQtInProc: a movie decoded through the QuickTime interface in this
// process. QuickTime draws the frame at the movie's time into an offscreen
// world the decoder owns (CQtGWorldBuffer); the decoder positions the movie
// frame by frame by stepping from one video sample time to the next (a step
// back starts again from the first sample), and hands out the world's pixels
// or, with Prefetch and Start, frames a background thread copied into a ring
// (CAvRingBuffer). Every decode runs under the interface's lock, so no two
// decodes of the process overlap and the world is not redrawn while the
// thread copies it; a frame fetched from the ring stays the fetcher's until
// Release or the next Fetch.
//
// Every operation that needs QuickTime answers E_NOTIMPL until SetQuickTime;
// QuickTime codes come back as HRESULTs (IQuickTime::GetErrorHResult). The
// sound is not extracted here (ExtractAudio: S_FALSE): its user extracts it
// through its own extraction of the movie, in the output format PrepareAudio
// chose (signed 16-bit PCM at 48000 Hz in the movie's channels; opening by a
// wide path prepares it) and ApplyAudioFormat sets on that extraction. The
// audio getters answer that format (all 0 before it is prepared, and for a
// movie without sound).

#include "media/decoders/AvRingBuffer.h"
#include "media/decoders/AvService.h"
#include "media/quicktime/QtGWorldBuffer.h"
#include "media/quicktime/QuickTimeAtomic.h"

#include <atomic>
#include <string>
#include <thread>

namespace orvia::qt {

class CQtInProc : public IAvService
{
public:
    CQtInProc() = default;
    ~CQtInProc() override;
    CQtInProc(const CQtInProc&) = delete;
    CQtInProc& operator=(const CQtInProc&) = delete;

    void SetQuickTime(IQuickTimeAtomic* quickTime);
    // When set, Initialize and Shutdown start and end QuickTime themselves.
    void SetOwnsQuickTime(bool owns) { m_ownsQuickTime = owns; }

    HRESULT Initialize() override;
    HRESULT Uninitialize() override;
    HRESULT Open(const char* path) override;
    // Opens by a UTF-16 path through a data reference (the movie object's
    // way); E_INVALIDARG when the path gives no reference or no movie.
    HRESULT OpenFromPath(const std::u16string& path);
    HRESULT Close() override;
    HRESULT Prefetch(int32_t count) override;
    HRESULT Start() override;
    HRESULT Stop() override;
    HRESULT Fetch(int32_t frame, void** pixels) override;
    HRESULT Shutdown() override;
    HRESULT Wait(int32_t timeoutMs) override;
    HRESULT SeekFrame(int32_t frame) override;
    HRESULT Release() override;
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
    HRESULT GetAudioBitsPerChannel(uint32_t* bits);
    // Chooses the output format of the movie's audio extraction from the
    // movie's channel layout, and reads its length in samples. E_POINTER
    // without the interface, E_FAIL when the movie gives no extraction.
    HRESULT PrepareAudio();
    // Sets the chosen format on the caller's own extraction of the movie.
    HRESULT ApplyAudioFormat(MovieAudioExtractionRef extraction);
    Movie GetMovie() const { return m_movie; }

    bool IsRunning() const { return m_thread.joinable(); }
    bool IsStopRequested() const { return m_stopRequested.load(); }
    // The frame drawn in the world now (-1 before any).
    int32_t GetCurrentFrame() const { return m_currentFrame; }
    // Positions the movie at frame `frame` (before 0: the first sample).
    HRESULT SetCurrentFrame(int32_t frame);
    // The next video sample time after `from` (before 0: the first one).
    HRESULT GetNextFrameTime(TimeValue from, TimeValue* next);
    HRESULT GetPosition(TimeValue* time);
    HRESULT Seek(TimeValue time);
    // QuickTime's own code (0 on success), not an HRESULT.
    OSErr Preroll();
    // How many sample steps positioning has taken since Open.
    int64_t GetSteps() const { return m_steps.load(); }

private:
    // The first media of type "vide", or null.
    Media FindVideoMedia();
    int32_t StreamWidth();
    int32_t StreamHeight();
    int32_t StreamDepth();
    uint32_t FrameBytes();
    HRESULT DecodeFrame(int32_t frame);
    HRESULT RunTask();
    HRESULT PrefetchFrame();
    HRESULT LastResult();
    // The world in the movie's size, locked, attached and current.
    HRESULT AttachWorld(int32_t depth);

    IQuickTimeAtomic* m_quickTime = nullptr;
    bool m_ownsQuickTime = false;
    CQtGWorldBuffer m_world;
    Movie m_movie = nullptr;
    std::string m_name;
    AudioStreamBasicDescription m_audioFormat;
    uint32_t m_audioSampleCount = 0;
    int32_t m_currentFrame = -1; // under the interface's lock
    std::atomic<int64_t> m_steps{0};
    CAvRingBuffer m_ring;
    std::thread m_thread;
    std::atomic<bool> m_stopRequested{false};
};

} // namespace orvia::qt
