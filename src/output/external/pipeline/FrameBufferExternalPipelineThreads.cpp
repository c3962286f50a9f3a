// The pipeline's copy and output threads: made parked, woken for each play,
// each pass one play, ended by StopThreads.

#include "output/external/pipeline/FrameBufferExternalPipeline.h"

#include "media/ipc/FastMemCopy.h"
#include "output/external/pipeline/ExternalPipelineOwner.h"
#include "output/external/pipeline/FrameBufferExternalPipelinePrivate.h"
#include "platform/log/Logger.h"
#include "platform/threads/ThreadPriority.h"

#include <chrono>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr const char* kPipelineLogChannel = "External";

// The calling worker at time-critical priority (SCHED_FIFO where allowed,
// else a nice level; the choice is logged once by the priority layer).
void RaiseWorkerPriority(const char* name)
{
    ::pthread_setname_np(::pthread_self(), name);
    const int32_t tid = static_cast<int32_t>(::syscall(SYS_gettid));
    if (!ApplyThreadPriority(::pthread_self(), tid, ThreadPriority::TimeCritical))
        CLogger::Instance().Log(3, kPipelineLogChannel, "%s runs at normal priority", name);
}

// Parks the worker until it is woken for a play (true) or its handle goes (false).
bool ParkWorker(PipelineWorker& worker)
{
    std::unique_lock hold(worker.parkLock);
    worker.wake.wait(hold, [&worker] { return worker.resumed || !worker.handle; });
    return worker.handle;
}

void SuspendWorker(PipelineWorker& worker)
{
    std::lock_guard hold(worker.parkLock);
    worker.resumed = false;
}

void ResumeWorker(PipelineWorker& worker)
{
    {
        std::lock_guard hold(worker.parkLock);
        worker.resumed = true;
    }
    worker.wake.notify_all();
}

bool IsParked(PipelineWorker& worker)
{
    std::lock_guard hold(worker.parkLock);
    return worker.handle && !worker.resumed;
}

} // namespace

HRESULT CFrameBufferExternalPipeline::CreateThreads()
{
    Data& d = *m_data;
    // Texture output hands each frame over on the playout thread itself.
    if (d.owner.HasPipelineFeature(11) || d.threadsMade)
        return S_OK;
    try {
        d.copy.handle = true;
        d.copy.ended = false;
        d.copy.thread = std::thread([this] { CopyThreadProc(); });
        d.out.handle = true;
        d.out.ended = false;
        d.out.thread = std::thread([this] { OutputThreadProc(); });
    } catch (const std::system_error& error) {
        CLogger::Instance().Log(7, kPipelineLogChannel, "FB%d output threads not made: %s",
                                d.owner.GetPipelineBoardNumber(), error.what());
        StopThreads(kDefaultStopTimeoutMs);
        return E_FAIL;
    }
    d.threadsMade = true;
    return S_OK;
}

bool CFrameBufferExternalPipeline::HasThreads() const
{
    return m_data->threadsMade;
}

HRESULT CFrameBufferExternalPipeline::ResumeThreads()
{
    Data& d = *m_data;
    if (!d.threadsMade)
        return S_OK;
    d.stop.Reset();
    if (d.sharedCopy)
        ResumeWorker(d.copy);
    ResumeWorker(d.out);
    return S_OK;
}

void CFrameBufferExternalPipeline::SignalStart()
{
    m_data->start.Set();
}

void CFrameBufferExternalPipeline::SetStop(bool on)
{
    on ? m_data->stop.Set() : m_data->stop.Reset();
}

void CFrameBufferExternalPipeline::SetAbort(bool on)
{
    on ? m_data->abort.Set() : m_data->abort.Reset();
}

HRESULT CFrameBufferExternalPipeline::WaitUntilIdle(uint32_t timeoutMs)
{
    if (timeoutMs == 0)
        return E_ABORT;
    Data& d = *m_data;
    uint32_t left = timeoutMs;
    for (;;) {
        {
            std::lock_guard hold(d.busyLock);
            // A worker that has ended (or parked) is busy no more.
            if ((d.busy & kOutputBusy) && (d.out.ended || IsParked(d.out)))
                d.busy &= ~kOutputBusy;
            if ((d.busy & kCopyBusy) && (d.copy.ended || IsParked(d.copy)))
                d.busy &= ~kCopyBusy;
            if (d.busy == 0)
                return S_OK;
        }
        const uint32_t step = std::min(left, kWaitStepMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(step));
        if (left != kNoLimit)
            left -= step;
        if (left == 0)
            return E_ABORT;
    }
}

HRESULT CFrameBufferExternalPipeline::StopThreads(uint32_t timeoutMs)
{
    Data& d = *m_data;
    d.abort.Set();
    d.stop.Set();
    const HRESULT idle = WaitUntilIdle(timeoutMs);
    for (PipelineWorker* worker : {&d.copy, &d.out}) {
        {
            std::lock_guard hold(worker->parkLock);
            worker->handle = false;
        }
        worker->wake.notify_all();
    }
    for (PipelineWorker* worker : {&d.copy, &d.out}) {
        if (!worker->thread.joinable())
            continue;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!worker->ended && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(kWaitStepMs));
        if (!worker->ended)
            CLogger::Instance().Log(7, kPipelineLogChannel, "FB%d output thread still in the device: waiting",
                                    d.owner.GetPipelineBoardNumber());
        worker->thread.join();
    }
    {
        std::lock_guard hold(d.busyLock);
        d.busy = 0;
    }
    d.threadsMade = false;
    d.stop.Reset();
    d.abort.Reset();
    return idle;
}

void CFrameBufferExternalPipeline::CopyThreadProc()
{
    RaiseWorkerPriority("orvia-ext-copy");
    while (ParkWorker(m_data->copy)) {
        CopyPass();
        SuspendWorker(m_data->copy);
    }
    m_data->copy.ended = true;
}

void CFrameBufferExternalPipeline::CopyPass()
{
    Data& d = *m_data;
    const bool bottomUp = d.owner.HasPipelineFeature(10);
    {
        std::lock_guard hold(d.busyLock);
        d.busy |= kCopyBusy;
    }
    bool ended = false;
    while (!ended && !d.stop.IsSet() && d.animate && d.sharedCopy) {
        int32_t from = -1;
        while ((from = d.animate->GetFull(kWaitStepMs)) < 0) {
            if (d.stop.IsSet())
                break;
        }
        if (from < 0)
            break;
        int32_t to = -1;
        while ((to = d.sharedCopy->GetEmpty(kWaitStepMs)) < 0) {
            if (d.stop.IsSet())
                break;
        }
        if (to < 0) {
            d.animate->PutEmpty(from);
            break;
        }
        CPixelBufferExternal* source = d.animate->GetBuffer(from);
        CPixelBufferExternal* target = d.sharedCopy->GetBuffer(to);
        target->SetFrameTag(source->GetFrameTag());
        target->SetAudioBuffer(source->GetAudioBuffer());
        target->AddFlags(source->TakeFlags());
        if (source->GetFrameTag() == kEndMarker || !source->GetPixels() || !target->GetPixels()) {
            target->SetFrameTag(kEndMarker);
            ended = true;
        } else if (bottomUp) {
            const CPixelBufferExternal::Format& format = source->GetFormat();
            const uint32_t height = format.height;
            for (uint32_t row = 0; row < height; ++row)
                FastMemCopy(target->GetPixels() + static_cast<size_t>(height - 1 - row) * format.pitch,
                            source->GetPixels() + static_cast<size_t>(row) * format.pitch, format.pitch);
            target->SetFormat(format.width, format.height, format.format);
        } else {
            const CPixelBufferExternal::Format& format = source->GetFormat();
            FastMemCopy(target->GetPixels(), source->GetPixels(),
                        std::min(source->GetSize(), target->GetSize()));
            target->SetFormat(format.width, format.height, format.format);
        }
        HRESULT put = E_ABORT;
        do {
            put = d.sharedCopy->PutFull(to, kWaitStepMs);
        } while (put == E_ABORT && !d.stop.IsSet());
        d.animate->PutEmpty(from);
    }
    std::lock_guard hold(d.busyLock);
    d.busy &= ~kCopyBusy;
}

void CFrameBufferExternalPipeline::OutputThreadProc()
{
    RaiseWorkerPriority("orvia-ext-out");
    while (ParkWorker(m_data->out)) {
        OutputPass();
        SuspendWorker(m_data->out);
    }
    m_data->out.ended = true;
}

void CFrameBufferExternalPipeline::OutputPass()
{
    Data& d = *m_data;
    {
        std::lock_guard hold(d.busyLock);
        d.busy |= kOutputBusy;
    }
    while (!d.start.Wait(kWaitStepMs)) {
        if (d.stop.IsSet())
            break;
    }
    bool playing = !d.stop.IsSet() && d.sharedCopy;
    bool first = true;
    while (playing) {
        const int32_t slot = d.sharedCopy->GetFull(kWaitStepMs);
        if (slot < 0) {
            playing = !d.stop.IsSet();
            continue;
        }
        CPixelBufferExternal* buffer = d.sharedCopy->GetBuffer(slot);
        if (first) {
            d.owner.BeginPlayout();
            first = false;
        }
        const int32_t frame = buffer->GetFrameTag();
        if (frame == kEndMarker) {
            d.owner.OutputFrame(nullptr);
            playing = false;
        } else {
            d.owner.OnDeviceFrameEvent(frame, 1);
            if (d.owner.OutputFrame(buffer) == S_FALSE)
                d.owner.OnDeviceFrameEvent(frame, 2);
            playing = !d.stop.IsSet();
        }
        d.sharedCopy->PutEmpty(slot);
    }
    // Whatever is still queued goes back unshown.
    if (d.sharedCopy) {
        for (int32_t slot; (slot = d.sharedCopy->GetFull(kWaitStepMs)) >= 0;)
            d.sharedCopy->PutEmpty(slot);
    }
    std::lock_guard hold(d.busyLock);
    d.busy &= ~kOutputBusy;
}

} // namespace orvia
