#pragma once

// CFrameBufferExternalPipeline: carries the frames a device-library output
// renders to its device at video rate. The playout thread renders each frame
// into a free buffer of the Animate ring (with the next audio buffer of the
// audio ring attached) and queues it; the copy thread moves it into the
// Shared Copy ring, whose slots are the output's shared frames; the output
// thread hands each of those to the device's OutputFrame and reports the
// frame shown or missed. Still frames and the last output frame have
// one-slot rings of their own. A play ends with the end marker (frame
// 0x7FFFFFFF), which passes both threads so that each ends its pass after
// the last real frame; the Animate and Shared Copy rings are single-full,
// so no stage runs more than one frame ahead of the next.
//
// The two workers are made when the pipeline is (unless the owner takes
// texture output), run time-critical (SCHED_FIFO where the process may,
// else the highest nice level it may take; logged), park on a condition
// variable between plays and are woken for each play by SetupRings. Every
// wait is cut into 16 ms steps and ends when the stop or abort event is set
// (then the frame is dropped), so no wait outlasts a stop.
//
// Threads: the owner's playout thread calls everything here; the copy and
// output threads are the pipeline's own. The rings are the only data the
// stages share (each guards its queues); the busy bits change under
// `m_busyLock`. Lock order: a ring's lock is never held while m_busyLock
// is taken, and the reverse.

#include "platform/dispatch/HResult.h"

#include <cstdint>
#include <memory>

namespace orvia {

class CFrameBufferSharedMemory;
class CPixelBufferExternal;
class IExternalPipelineOwner;

class CFrameBufferExternalPipeline
{
public:
    static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;
    static constexpr uint32_t kWaitStepMs = 16;
    static constexpr int32_t kEndMarker = 0x7FFFFFFF;
    // SetupRings flags.
    static constexpr uint32_t kAnimatePath = 0x08, kTransferRings = 0x10;
    // Busy bits.
    static constexpr uint32_t kOutputBusy = 0x1, kCopyBusy = 0x2;
    static constexpr int32_t kDefaultStopTimeoutMs = 5000;

    explicit CFrameBufferExternalPipeline(IExternalPipelineOwner& owner);
    virtual ~CFrameBufferExternalPipeline();
    CFrameBufferExternalPipeline(const CFrameBufferExternalPipeline&) = delete;
    CFrameBufferExternalPipeline& operator=(const CFrameBufferExternalPipeline&) = delete;

    virtual CPixelBufferExternal* GetRenderBuffer(uint32_t timeoutMs);
    virtual CPixelBufferExternal* PeekSharedBuffer();
    virtual CPixelBufferExternal* GetStillBuffer();
    virtual CPixelBufferExternal* GetLastFrameBuffer();
    virtual CPixelBufferExternal* GetFlipBuffer();
    virtual HRESULT QueueRenderBuffer(CPixelBufferExternal* buffer);
    virtual HRESULT ShowBuffer(CPixelBufferExternal* buffer);
    virtual HRESULT CopyToLastFrame(const uint8_t* pixels, size_t bytes);
    virtual void SetSharedMemory(CFrameBufferSharedMemory* block);

    HRESULT SetupRings(uint32_t flags, int32_t count, uint32_t audioFrames, uint32_t standard);
    HRESULT SetupAudioRing(uint32_t frames);
    uint64_t GetAudioSampleCount(int64_t lastFrame, uint32_t frameCount) const;
    void SignalStart();
    void SetStop(bool on);
    void SetAbort(bool on);
    HRESULT SendEndMarker();
    HRESULT WaitUntilIdle(uint32_t timeoutMs);
    HRESULT StopThreads(uint32_t timeoutMs);
    void DeleteAnimateRing();
    void DestroyRings();
    bool HasAudioRing() const;
    // The render buffers are pixel-pack buffer objects of the calling thread's context.
    bool RendersIntoBufferObjects() const;
    bool HasThreads() const;

    // frame rate code (1 to 8) and scan kind -> the frame rate as a fraction.
    static bool GetFrameRateFraction(uint32_t scan, uint32_t code, uint32_t* numerator, uint32_t* denominator);

private:
    struct Data;
    HRESULT CreateThreads();
    HRESULT ResumeThreads();
    HRESULT MakeTransferRings(int32_t count, uint32_t frameBytes);
    void CopyThreadProc();
    void OutputThreadProc();
    void CopyPass();
    void OutputPass();

    std::unique_ptr<Data> m_data;
};

} // namespace orvia
