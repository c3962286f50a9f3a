#pragma once

// The state of CFrameBufferExternalPipeline; included only by its own
// folder.

#include "output/external/AudioBufferRing.h"
#include "output/external/PixelRingBufferExternal.h"
#include "output/external/pipeline/FrameBufferExternalPipeline.h"
#include "platform/threads/ThreadEvent.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvia {

class IExternalPipelineOwner;

// One worker thread: parked until woken for a play, gone once its handle is
// cleared and it is woken again.
struct PipelineWorker
{
    std::thread thread;
    std::mutex parkLock; // guards `resumed` and `handle`
    std::condition_variable wake;
    bool resumed = false; // woken for a play
    bool handle = false;  // the thread exists for the pipeline
    std::atomic<bool> ended{false};
};

struct CFrameBufferExternalPipeline::Data
{
    explicit Data(IExternalPipelineOwner& o) : owner(o) {}

    IExternalPipelineOwner& owner;
    std::mutex busyLock; // guards `busy`
    uint32_t busy = 0;
    ThreadEvent start{ThreadEvent::ResetMode::Automatic};
    ThreadEvent stop{ThreadEvent::ResetMode::Manual};
    ThreadEvent abort{ThreadEvent::ResetMode::Manual};
    std::unique_ptr<CPixelRingBufferExternal> transfer;
    std::unique_ptr<CPixelRingBufferExternal> output;
    std::unique_ptr<CPixelRingBufferExternal> transferTranscode;
    std::unique_ptr<CPixelRingBufferExternal> animate;
    std::unique_ptr<CPixelRingBufferExternal> sharedCopy;
    CFrameBufferSharedMemory* shared = nullptr;
    std::unique_ptr<AudioBufferRing<short>> audio;
    PipelineWorker copy;
    PipelineWorker out;
    bool threadsMade = false;
};

} // namespace orvia
