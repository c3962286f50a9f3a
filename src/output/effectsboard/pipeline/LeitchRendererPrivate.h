#pragma once

// The state of CLeitchRenderer, for its own files only.

#include "output/effectsboard/EffectsBoardClock.h"
#include "output/effectsboard/pipeline/LeitchRenderer.h"
#include "output/effectsboard/rings/EventRingBuffer.h"
#include "output/effectsboard/rings/GfxRingBuffer.h"
#include "output/effectsboard/rings/LtvPixelRingBuffer.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvia {

enum LeitchStage : int32_t
{
    kStageSharedCopy,
    kStageTranscode,
    kStageTransfer,
    kStageDisplay,
    kStageJit,
    kStageNotify,
    kStageCount
};

struct LeitchStageThread
{
    std::thread thread;
    bool resume = false; // guarded by parkLock
    bool exit = false;   // guarded by parkLock
};

struct LtvSavedMux
{
    LtvMux program{};
    LtvMux preview{};
    LtvMux output1{};
    LtvMux output2{};
};

struct LeitchRendererState
{
    const CLtvDdrEntries& entries;
    std::shared_ptr<IEffectsBoardClock> clock;
    ILeitchRendererOwner* owner = nullptr;

    int32_t deviceIndex = -1;
    std::vector<LtvDevice> handles;
    std::atomic<int32_t> channel{0};
    std::atomic<bool> clearPending{false};

    mutable std::mutex stateLock; // guards the state word
    uint32_t stateWord = 0;
    std::condition_variable idleChanged;

    // Rings: made by StartPipeline (UI or play thread) while the threads are parked.
    std::unique_ptr<CLtvPixelRingBuffer> sharedCopy;
    std::unique_ptr<CLtvPixelRingBuffer> transfer;
    std::unique_ptr<CLtvPixelRingBuffer> animate;
    std::unique_ptr<CLtvPixelRingBuffer> transcode;
    std::unique_ptr<CGfxRingBuffer> display;
    std::unique_ptr<CEventRingBuffer> events; // with the JIT library
    int32_t standard = 0;   // of the rings
    int32_t prerollCount = 5;

    std::mutex parkLock; // guards the threads' resume and exit flags
    std::condition_variable parkChanged;
    std::array<LeitchStageThread, kStageCount> stages;

    std::mutex startLock; // guards startSignalled
    std::condition_variable startChanged;
    bool startSignalled = false;
    std::atomic<bool> stop{false};
    std::atomic<bool> abort{false};

    std::mutex callbackLock; // guards callback
    CLeitchRenderer::Callback callback;

    bool usesJit = false;
    LtvJitEntries jit;
    std::atomic<int32_t> jitLastFrame{CLeitchRenderer::kEndFrame}; // the last frame the JIT thread handed on
    std::atomic<int32_t> jitLastPosted{-1};                         // the last frame the library put on air
    std::atomic<bool> jitEndSent{false};                            // the end marker went to the Notify thread

    bool savedRouting = false;
    LtvSavedMux savedMux;

    LeitchRendererState(const CLtvDdrEntries& e, std::shared_ptr<IEffectsBoardClock> c)
        : entries(e), clock(std::move(c))
    {
    }
};

// The thread procedures (LeitchRendererStages.cpp).
struct LeitchRendererStages
{
    static void Run(CLeitchRenderer* renderer, LeitchStage stage);
    static void Play(CLeitchRenderer& renderer, LeitchStage stage);
    static void SharedCopy(CLeitchRenderer& renderer);
    static void Transcode(CLeitchRenderer& renderer);
    static void Transfer(CLeitchRenderer& renderer);
    static void Display(CLeitchRenderer& renderer);
    static void Jit(CLeitchRenderer& renderer);
    static void Notify(CLeitchRenderer& renderer);
    // Whether a stage runs with (or without) the JIT library.
    static bool StageApplies(const LeitchRendererState& state, LeitchStage stage);
    // The end marker to the Notify thread, once per play.
    static void SendJitEnd(CLeitchRenderer& renderer);
    // One frame to the JIT library, a request per stream buffer of the slot.
    static HRESULT PutJitFrame(CLeitchRenderer& renderer, CLtvPixelRingBuffer& ring, int32_t slot, int32_t frame);
    static LeitchRendererState& State(CLeitchRenderer& renderer) { return *renderer.m_state; }
};

// Waits on a ring in 16 ms steps until a slot comes or the stop event (-1).
int32_t LeitchWaitFull(CRingBuffer& ring, const std::atomic<bool>& stop);
int32_t LeitchWaitEmpty(CRingBuffer& ring, const std::atomic<bool>& stop);
// Queues a held slot full, retrying the single-full wait until the stop event.
HRESULT LeitchPutFull(CRingBuffer& ring, int32_t slot, const std::atomic<bool>& stop);
// The stage names of the log lines.
const char* LeitchStageName(LeitchStage stage);

} // namespace orvia

namespace orvia {

// Chooses the calling thread's device handle for `renderer`.
void LeitchSetThreadHandle(const CLeitchRenderer* renderer, LtvDevice handle);
// Writes the fill (and key, when given) of frame `frame` into the framestore
// place; S_OK only when every write succeeded.
HRESULT LeitchWriteFramestore(CLeitchRenderer& renderer, const GfxFramestoreAddress& address, CLtvPixelBuffer* fill,
                              CLtvPixelBuffer* key, int32_t frame);
// Shows the framestore place at the next top of field.
HRESULT LeitchShowFramestore(CLeitchRenderer& renderer, const GfxFramestoreAddress& address);
struct VexoStandardInfo;
// A request to the JIT library for `lines` lines of `frame` (the first line and the last-part mark left 0).
LtvJitRequest LeitchJitRequest(const CLeitchRenderer& renderer, const VexoStandardInfo& info, const void* data,
                               size_t bytes, int32_t lines, int32_t format, int32_t frame);
// A whole picture to the JIT library, shown at once.
HRESULT LeitchPutJitImmediate(CLeitchRenderer& renderer, const uint8_t* pixels, size_t bytes, int32_t format,
                              int32_t frame);

} // namespace orvia
