#pragma once

// CLeitchRenderer: the pipeline of one effects board. It carries rendered
// frames from the render side (the animate ring) to the board's graphics
// framestores and shows them there field by field, through pipeline
// threads that hand frames from ring to ring:
//   Shared Copy: animate ring -> shared-copy ring;
//   Transcode (HD on a first-model board only): shared-copy ring -> transcode ring (fill and key);
//   Transfer: transcode or shared-copy ring -> display ring (writes the framestore);
//   Display: shows one display slot per frame (both fields of an interlaced one) and reports the frames on air.
// With the JIT graphics library (UseJitLibrary before OpenDevice) the last
// three are replaced by two threads:
//   JIT: shared-copy ring (one slot) -> the library, frame by frame;
//   Notify: the frames the library reports on air (GraphicsPostCallback),
//   through the event ring, to the callback. It leaves a library that stays
//   silent for 5000 ms after the JIT thread finished.
// Frame 2147483647 marks the end of an animation in every ring.
//
// The threads are made parked when the device opens, resumed by each
// StartPipeline and park again at the end marker or the stop event; every
// wait on a ring is cut into 16 ms steps that test the stop event. Each
// thread writes through its own device handle (thread_local): the Transfer
// thread through the second handle when two are open.
//
// Results are HRESULTs: E_NOTIMPL for a missing library entry, E_POINTER
// for a missing ring or argument, E_HANDLE without a device, E_ABORT for an
// elapsed wait, E_FAIL for a ring that cannot be made.

#include "output/effectsboard/LtvDdrEntries.h"
#include "platform/dispatch/HResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvia {

class CLtvPixelBuffer;
class IEffectsBoardClock;
struct GfxFramestoreAddress;
struct LeitchRendererState;

// What the renderer asks of the frame buffer that owns it.
class ILeitchRendererOwner
{
public:
    virtual ~ILeitchRendererOwner() = default;
    virtual int32_t OwnerNumber() const = 0;
    virtual bool OwnerOption(int32_t option) const = 0;
    virtual int32_t OwnerLineOffset() const = 0;
    virtual void OwnerSetAbort(bool on) = 0;
    virtual void OwnerFrameNotified(int32_t frame) = 0;
    // A stream error the JIT library reported, as the operator reads it.
    virtual void OwnerErrorMessage(const std::string& text) = 0;
};

class CLeitchRenderer
{
public:
    static constexpr int32_t kEndFrame = 2147483647;
    static constexpr uint32_t kAnimation = 0x08;
    static constexpr uint32_t kTransferOnly = 0x10;
    // State bits: which threads are running a play.
    static constexpr uint32_t kTranscodeRunning = 0x01, kTransferRunning = 0x02, kDisplayRunning = 0x04,
                              kNotifyRunning = 0x08, kSharedCopyRunning = 0x10, kJitRunning = 0x40;
    // Notification codes.
    static constexpr int32_t kFrameOnAir = 1, kStreamError = 2;
    static constexpr int32_t kWaitForever = -1;
    static constexpr int32_t kStepMs = 16;
    static constexpr int32_t kStandardSettleMs = 1000;
    static constexpr int32_t kKeyerSettleMs = 100;
    static constexpr int32_t kRoutingSettleMs = 50;
    static constexpr int32_t kCloseWaitMs = 5000;
    static constexpr int32_t kHungJitMs = 5000;
    static constexpr int32_t kMinEventSlots = 30;
    // The stream-error callback's object type of a graphics stream.
    static constexpr int32_t kJitGraphicsObject = 3;

    using Callback = std::function<HRESULT(int32_t frame, int32_t code)>;

    CLeitchRenderer(const CLtvDdrEntries& entries, std::shared_ptr<IEffectsBoardClock> clock);
    ~CLeitchRenderer();
    CLeitchRenderer(const CLeitchRenderer&) = delete;
    CLeitchRenderer& operator=(const CLeitchRenderer&) = delete;

    void SetOwner(ILeitchRendererOwner* owner);
    // The JIT graphics library hands frames to the board: before OpenDevice.
    void UseJitLibrary(const LtvJitEntries& jit);
    bool UsesJitLibrary() const;
    int32_t DeviceIndex() const;
    HRESULT OpenDevice(int32_t index, int32_t handles);
    HRESULT CloseDevice();
    bool IsOpen() const;
    // 1-based channel, or negative to move by -n: 0 changed (rings deleted),
    // 1 unchanged, E_INVALIDARG out of range.
    HRESULT SetGraphicsChannel(int32_t channel);
    int32_t GraphicsChannel() const;
    int32_t GraphicsChannelCount() const;
    bool IsVexo2() const;
    int32_t GetPipelineDelay() const;
    HRESULT StartPipeline(uint32_t flags, int32_t count, int32_t standard);
    HRESULT DeleteRings();
    // Which rings exist (for the play's checks and the tests).
    bool HasAnimateRing() const;
    bool HasTranscodeRing() const;
    int32_t AnimateSlots() const;
    int32_t SharedCopySlots() const;
    int32_t DisplaySlots() const;
    int32_t EventSlots() const;
    int32_t AnimateStreams() const;
    uint32_t PipelineState() const;

    // ---- the render side ----
    // An empty animate buffer (stream 0): 0 tries once; kWaitForever waits
    // in 16 ms steps until one comes, the stop event or the abort; null then.
    CLtvPixelBuffer* GetEmptyAnimateBuffer(int32_t timeoutMs);
    // Puts the buffer's slot full (16 ms steps, until stop); with `copy` also into the transfer frame.
    HRESULT PutAnimationFrame(CLtvPixelBuffer* buffer, bool copy);
    // The end marker into the animate ring (1 when the pipeline is stopping).
    HRESULT SendFinalFrame();
    // The transfer ring's first buffer (made on demand).
    CLtvPixelBuffer* GetTransferFrame();
    // Writes BGRA pixels to the next framestore and shows it, outside a play.
    HRESULT WriteFrameNow(const uint8_t* pixels, size_t bytes, int32_t frame);
    HRESULT ClearFramestore(const GfxFramestoreAddress* address);
    HRESULT ClearHiddenFramestores();
    // The board's video input into `buffer` (BGRA).
    HRESULT CaptureVideo(uint8_t* buffer, size_t bytes, uint32_t flags);

    void StartDisplay();
    // Waits for the board's next top of field (a pre-roll frame's pace).
    HRESULT WaitOneField();
    void StopPipeline();
    void AbortPipeline();
    void SetAbortEvent(bool on);
    bool IsStopping() const;
    bool IsAborted() const;
    // E_ABORT when a thread still runs after the time-out (0: at once).
    HRESULT WaitPipelineIdle(int32_t timeoutMs);
    // Waits until idle, or the stop event or the abort ends the wait.
    HRESULT WaitPipelineIdleOrStop();
    HRESULT KillPipelineThreads(int32_t timeoutMs);
    Callback SetCallback(Callback callback);
    HRESULT NotifyFrame(int32_t frame, int32_t code);
    // The JIT library's callbacks, through the board map: a frame on air;
    // lost fields of a board object (a graphics stream's: a stream error of
    // the frame, any other's: the frame buffer's error message).
    HRESULT GraphicsPostCallback(int32_t frame);
    HRESULT StreamErrorCallback(int32_t objectType, int32_t objectIndex, int32_t frame);

    // ---- the board ----
    HRESULT EnableKeyer(bool on);
    HRESULT ResetVideo(int32_t code);
    HRESULT SetVideoStandard(int32_t code);
    HRESULT GetVideoStandard(int32_t* code) const;
    HRESULT SetInputRouting(bool on);
    const CLtvDdrEntries& Entries() const;
    // The calling thread's device handle: its own, else the first, else null.
    LtvDevice Handle() const;
    std::string Name() const; // "FB%d" of the owner

private:
    friend struct LeitchRendererStages;
    std::unique_ptr<LeitchRendererState> m_state;
};

} // namespace orvia
