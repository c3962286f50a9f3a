// CLeitchRenderer: the pipeline threads. Each parks until StartPipeline
// resumes it, runs one play until the end marker or the stop event, and
// parks again; it leaves when its exit flag is set.

#include "output/effectsboard/EffectsBoardVocabulary.h"
#include "output/effectsboard/pipeline/LeitchRendererPrivate.h"
#include "media/ipc/FastMemCopy.h"
#include "output/ports/OutputPluginEvents.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <deque>
#include <optional>
#include <string>

namespace orvia {

namespace {

constexpr uint32_t kLeitchStageBits[kStageCount] = {CLeitchRenderer::kSharedCopyRunning,
                                                    CLeitchRenderer::kTranscodeRunning,
                                                    CLeitchRenderer::kTransferRunning,
                                                    CLeitchRenderer::kDisplayRunning,
                                                    CLeitchRenderer::kJitRunning,
                                                    CLeitchRenderer::kNotifyRunning};

// The frame event of a frame copied into shared slot n: 100 + n.
constexpr int32_t kLeitchSharedFrameEvent = 100;

int32_t LeitchFrameOf(CLtvPixelRingBuffer& ring, int32_t slot)
{
    CLtvPixelBuffer* buffer = ring.GetBuffer(slot, 0);
    return buffer ? buffer->GetFrameTag() : CLeitchRenderer::kEndFrame;
}

void LeitchStageLog(LeitchStage stage, const char* what)
{
    // The JIT thread's lines carry no thread id.
    if (stage == kStageJit)
        CLogger::Instance().Log(1, "FB", "%s JIT thread", what);
    else
        CLogger::Instance().Log(1, "FB", "%s %s thread %d", what, LeitchStageName(stage), static_cast<int>(::gettid()));
}

void LeitchVexoLog(int32_t level, const std::string& text)
{
    CLogger::Instance().LogToChannel(text, "Vexo", level);
}

void LeitchFrameLog(const std::string& name, const char* stage, int32_t frame)
{
    CLogger::Instance().Log(1, "Pipeline", "%s %s: Frame %d", name.c_str(), stage, frame);
}

// The input of a stage that runs a few frames behind its input: before the
// first frame it takes `depth` frames (or up to the end marker), then one
// new frame for each frame it hands on, always handing on the oldest.
class CLeitchPrerollInput
{
public:
    CLeitchPrerollInput(CLtvPixelRingBuffer& ring, int32_t depth, const std::atomic<bool>& stop)
        : m_ring(ring), m_depth(std::max(depth, 1)), m_stop(stop)
    {
    }
    ~CLeitchPrerollInput()
    {
        // Slots still held when the play is stopped go back.
        for (int32_t slot : m_queue)
            m_ring.PutEmpty(slot);
    }

    // The next slot to hand on, -1 on the stop event.
    int32_t Next()
    {
        // Before the first frame: fill the queue; after it: one new frame per frame handed on.
        const int32_t wanted = m_started ? static_cast<int32_t>(m_queue.size()) + 1 : m_depth;
        while (!m_ended && static_cast<int32_t>(m_queue.size()) < wanted) {
            const int32_t slot = LeitchWaitFull(m_ring, m_stop);
            if (slot < 0)
                return -1;
            m_queue.push_back(slot);
            m_ended = LeitchFrameOf(m_ring, slot) == CLeitchRenderer::kEndFrame;
        }
        m_started = true;
        if (m_queue.empty())
            return -1;
        const int32_t slot = m_queue.front();
        m_queue.pop_front();
        return slot;
    }

private:
    CLtvPixelRingBuffer& m_ring;
    const int32_t m_depth;
    const std::atomic<bool>& m_stop;
    std::deque<int32_t> m_queue;
    bool m_started = false;
    bool m_ended = false;
};

// A stage's pace: the time since its last input and its last output, each
// logged on "Timing" when it exceeds one frame period (a frame the stage
// may hand on late: a potential stream error).
class CLeitchStageTiming
{
public:
    CLeitchStageTiming(std::string name, const char* stage, int32_t standard) : m_name(std::move(name)), m_stage(stage)
    {
        VexoStandardInfo info;
        if (GetVexoStandardInfo(standard, &info) && info.frameRate > 0)
            m_periodMs = 1000.0 / info.frameRate;
    }
    void Input(int32_t frame) { Check(m_lastInput, frame, "input"); }
    void Output(int32_t frame) { Check(m_lastOutput, frame, "output"); }

private:
    using Clock = std::chrono::steady_clock;
    void Check(std::optional<Clock::time_point>& last, int32_t frame, const char* what)
    {
        const Clock::time_point now = Clock::now();
        if (last && m_periodMs > 0 && frame != CLeitchRenderer::kEndFrame) {
            const double ms = std::chrono::duration<double, std::milli>(now - *last).count();
            if (ms > m_periodMs)
                CLogger::Instance().Log(3, "Timing", "%s %s: Potential stream error @ frame %d. Last %s %g ms ago",
                                        m_name.c_str(), m_stage, frame, what, ms);
        }
        last = now;
    }

    const std::string m_name;
    const char* m_stage;
    double m_periodMs = 0.0;
    std::optional<Clock::time_point> m_lastInput;
    std::optional<Clock::time_point> m_lastOutput;
};

} // namespace

LtvJitRequest LeitchJitRequest(const CLeitchRenderer& renderer, const VexoStandardInfo& info, const void* data,
                               size_t bytes, int32_t lines, int32_t format, int32_t frame)
{
    LtvJitRequest request{};
    request.size = sizeof request;
    request.device = renderer.DeviceIndex();
    request.channel = renderer.GraphicsChannel();
    request.frame = frame;
    request.data = data;
    request.width = info.width;
    request.lines = lines;
    request.bytesPerLine = lines > 0 ? static_cast<int32_t>(bytes / static_cast<size_t>(lines)) : 0;
    request.pixelFormat = format;
    request.standardDefinition = info.hd ? 0 : 1;
    request.not720 = info.height == 720 ? 0 : 1;
    return request;
}

const char* LeitchStageName(LeitchStage stage)
{
    switch (stage) {
    case kStageSharedCopy: return "Shared Copy";
    case kStageTranscode: return "Transcode";
    case kStageTransfer: return "Transfer";
    case kStageDisplay: return "Display";
    case kStageJit: return "JIT";
    case kStageNotify: return "Notify";
    default: return "Pipeline";
    }
}

void LeitchRendererStages::Run(CLeitchRenderer* renderer, LeitchStage stage)
{
    LeitchRendererState& s = State(*renderer);
    const bool ownHandle = stage == kStageTransfer && s.handles.size() > 1;
    LeitchSetThreadHandle(renderer, s.handles.empty() ? nullptr : s.handles[ownHandle ? 1 : 0]);
    LeitchStageLog(stage, "Created");
    LeitchStageThread& thread = s.stages[static_cast<size_t>(stage)];
    for (;;) {
        {
            std::unique_lock lock(s.parkLock);
            s.parkChanged.wait(lock, [&thread] { return thread.resume || thread.exit; });
            if (thread.exit) {
                LeitchStageLog(stage, "Exiting");
                return;
            }
            thread.resume = false;
        }
        LeitchStageLog(stage, "Resuming");
        Play(*renderer, stage);
        LeitchStageLog(stage, "Suspending");
        std::lock_guard lock(s.stateLock);
        s.stateWord &= ~kLeitchStageBits[stage];
        s.idleChanged.notify_all();
    }
}

void LeitchRendererStages::Play(CLeitchRenderer& renderer, LeitchStage stage)
{
    switch (stage) {
    case kStageSharedCopy: SharedCopy(renderer); break;
    case kStageTranscode: Transcode(renderer); break;
    case kStageTransfer: Transfer(renderer); break;
    case kStageDisplay: Display(renderer); break;
    case kStageJit: Jit(renderer); break;
    case kStageNotify: Notify(renderer); break;
    default: break;
    }
}

bool LeitchRendererStages::StageApplies(const LeitchRendererState& state, LeitchStage stage)
{
    switch (stage) {
    case kStageSharedCopy: return true;
    case kStageJit:
    case kStageNotify: return state.usesJit;
    default: return !state.usesJit;
    }
}

void LeitchRendererStages::SendJitEnd(CLeitchRenderer& renderer)
{
    LeitchRendererState& s = State(renderer);
    if (s.jitEndSent.exchange(true))
        return;
    const HRESULT sent = renderer.NotifyFrame(CLeitchRenderer::kEndFrame, CLeitchRenderer::kFrameOnAir);
    if (Failed(sent))
        CLogger::Instance().Log(7, "Vexo", "GraphicsPostCallback: Cannot send final frame to NotifyProc. Error: %X",
                                static_cast<unsigned>(sent));
}

HRESULT LeitchRendererStages::PutJitFrame(CLeitchRenderer& renderer, CLtvPixelRingBuffer& ring, int32_t slot,
                                          int32_t frame)
{
    LeitchRendererState& s = State(renderer);
    VexoStandardInfo info;
    GetVexoStandardInfo(ring.Standard(), &info);
    const int32_t parts = std::max(ring.StreamCount(), 1);
    const int32_t lines = info.height / parts;
    if (!s.jit.putBuffer || lines <= 0)
        return E_NOTIMPL;
    for (int32_t part = 0; part < parts; ++part) {
        CLtvPixelBuffer* buffer = ring.GetBuffer(slot, part);
        if (!buffer || !buffer->GetMemory())
            return E_POINTER;
        LtvJitRequest request = LeitchJitRequest(renderer, info, buffer->GetMemory(), buffer->GetSize(), lines,
                                                 buffer->Format(), frame);
        request.firstLine = part * lines;
        request.lastPart = part + 1 == parts ? 1 : 0;
        const HRESULT result = s.jit.putBuffer(&request);
        if (Failed(result))
            return result;
    }
    return S_OK;
}

void LeitchRendererStages::Jit(CLeitchRenderer& renderer)
{
    LeitchRendererState& s = State(renderer);
    if (!s.sharedCopy)
        return;
    CLtvPixelRingBuffer& input = *s.sharedCopy;
    const std::string name = renderer.Name();
    CLeitchStageTiming timing(name, "JIT", input.Standard());
    s.jitLastFrame.store(CLeitchRenderer::kEndFrame);
    for (;;) {
        const int32_t in = LeitchWaitFull(input, s.stop);
        if (in < 0) {
            LeitchVexoLog(3, "Jit Thread: Abandoning wait for full animate buffer");
            LeitchVexoLog(3, "Jit Thread: No full animate buffers available");
            return;
        }
        const int32_t frame = LeitchFrameOf(input, in);
        timing.Input(frame);
        CLtvPixelBuffer* buffer = input.GetBuffer(in, 0);
        const bool end = frame == CLeitchRenderer::kEndFrame || !buffer || !buffer->GetMemory();
        if (!end) {
            timing.Output(frame);
            s.jitLastFrame.store(frame);
            const HRESULT put = PutJitFrame(renderer, input, in, frame);
            if (Failed(put))
                CLogger::Instance().Log(7, "Vexo", "Jit Thread: Cannot Put frame %d. Error: %X", frame,
                                        static_cast<unsigned>(put));
            LeitchFrameLog(name, "JIT", frame);
        }
        input.PutEmpty(in);
        if (end) {
            LeitchVexoLog(1, "Jit Thread: Final frame processed");
            const int32_t last = s.jitLastFrame.load();
            {
                // Finished: a frame the library posts from now on may be the last one.
                std::lock_guard lock(s.stateLock);
                s.stateWord &= ~CLeitchRenderer::kJitRunning;
                s.idleChanged.notify_all();
            }
            if (last == CLeitchRenderer::kEndFrame || s.jitLastPosted.load() >= last)
                SendJitEnd(renderer);
            return;
        }
        if (s.stop.load())
            return;
    }
}

void LeitchRendererStages::Notify(CLeitchRenderer& renderer)
{
    LeitchRendererState& s = State(renderer);
    if (!s.events)
        return;
    CEventRingBuffer& events = *s.events;
    for (;;) {
        const int64_t started = s.clock->Milliseconds();
        int32_t slot = -1;
        while (slot < 0) {
            if (s.stop.load()) {
                LeitchVexoLog(3, "NotifyProc: Abandoning wait for full event buffer");
                LeitchVexoLog(3, "NotifyProc: No full event buffer available");
                return;
            }
            slot = events.GetFull(CLeitchRenderer::kStepMs);
            if (slot >= 0)
                break;
            if (!events.IsCreated())
                return;
            const bool jitRunning = (renderer.PipelineState() & CLeitchRenderer::kJitRunning) != 0;
            if (!jitRunning && s.clock->Milliseconds() - started > CLeitchRenderer::kHungJitMs) {
                LeitchVexoLog(7, "NotifyProc: Abandoning wait for full event buffer. JIT appears to be hung");
                LeitchVexoLog(7, "NotifyProc: No full event buffer available");
                return;
            }
        }
        const CEventBuffer record = *events.GetBuffer(slot);
        events.PutEmpty(slot);
        if (record.frame < 0 || record.frame == CLeitchRenderer::kEndFrame) {
            LeitchVexoLog(1, "NotifyProc: Final frame processed");
            return;
        }
        CLeitchRenderer::Callback callback;
        {
            std::lock_guard lock(s.callbackLock);
            callback = s.callback;
        }
        const HRESULT result = callback ? callback(record.frame, record.code) : E_POINTER;
        if (Failed(result))
            CLogger::Instance().Log(7, "Vexo", "NotifyProc: Cannot notify Frame %d Event %d. Error: %X", record.frame,
                                    record.code, static_cast<unsigned>(result));
        if (s.stop.load()) {
            LeitchVexoLog(1, "Cancelling Notify thread");
            return;
        }
    }
}

void LeitchRendererStages::SharedCopy(CLeitchRenderer& renderer)
{
    LeitchRendererState& s = State(renderer);
    if (!s.animate || !s.sharedCopy)
        return;
    CLtvPixelRingBuffer& input = *s.animate;
    CLtvPixelRingBuffer& output = *s.sharedCopy;
    const std::string name = renderer.Name();
    CLeitchStageTiming timing(name, "SharedCopy", input.Standard());
    for (;;) {
        const int32_t in = LeitchWaitFull(input, s.stop);
        if (in < 0)
            return;
        timing.Input(LeitchFrameOf(input, in));
        const int32_t out = LeitchWaitEmpty(output, s.stop);
        if (out < 0) {
            input.PutEmpty(in);
            return;
        }
        const int32_t frame = LeitchFrameOf(input, in);
        CLtvPixelBuffer* target = output.GetBuffer(out, 0);
        size_t copied = 0;
        if (frame != CLeitchRenderer::kEndFrame) {
            for (CLtvPixelBuffer* source = input.GetBuffer(in, 0); source; source = source->NextStream()) {
                if (!source->GetMemory() || copied >= target->GetSize())
                    continue;
                const size_t bytes = std::min(source->GetSize(), target->GetSize() - copied);
                FastMemCopy(target->GetMemory() + copied, source->GetMemory(), bytes);
                copied += bytes;
            }
        }
        const bool end = copied == 0;
        target->SetFrameTag(end ? CLeitchRenderer::kEndFrame : frame);
        if (!end) {
            timing.Output(frame);
            LeitchFrameLog(name, "SharedCopy", frame);
            // The plug-ins hear which shared slot holds the frame.
            if (IOutputPluginEvents* events = Service<IOutputPluginEvents>(); events && s.owner)
                events->FireFrameEvent(s.owner->OwnerNumber(), frame, kLeitchSharedFrameEvent + out, 0);
        }
        LeitchPutFull(output, out, s.stop);
        input.PutEmpty(in);
        if (end || s.stop.load())
            return;
    }
}

void LeitchRendererStages::Transcode(CLeitchRenderer& renderer)
{
    LeitchRendererState& s = State(renderer);
    if (!s.sharedCopy || !s.transcode)
        return;
    CLtvPixelRingBuffer& output = *s.transcode;
    CLeitchPrerollInput input(*s.sharedCopy, s.prerollCount - 2, s.stop);
    const std::string name = renderer.Name();
    VexoStandardInfo info;
    GetVexoStandardInfo(s.standard, &info);
    const int32_t offset = s.owner ? s.owner->OwnerLineOffset() : 0;
    CLeitchStageTiming timing(name, "Transcode", s.standard);
    for (;;) {
        const int32_t in = input.Next();
        if (in < 0)
            return;
        const int32_t out = LeitchWaitEmpty(output, s.stop);
        if (out < 0) {
            s.sharedCopy->PutEmpty(in);
            return;
        }
        CLtvPixelBuffer* source = s.sharedCopy->GetBuffer(in, 0);
        const int32_t frame = source->GetFrameTag();
        timing.Input(frame);
        CLtvPixelBuffer* fill = output.GetBuffer(out, 0);
        CLtvPixelBuffer* key = output.GetBuffer(out, 1);
        const bool end = frame == CLeitchRenderer::kEndFrame || !source->GetMemory();
        if (end) {
            fill->SetFrameTag(CLeitchRenderer::kEndFrame);
            key->SetFrameTag(CLeitchRenderer::kEndFrame);
        } else {
            LtvTranscodeRequest request{};
            request.size = sizeof request;
            request.source = source->GetMemory() + (offset > 0 ? static_cast<size_t>(offset) * 4u * info.width : 0u);
            request.width = info.width;
            request.height = info.height - std::abs(offset);
            request.sourceFormat = source->Format();
            for (CLtvPixelBuffer* target : {fill, key}) {
                request.target = target->GetMemory();
                request.targetFormat = target->Format();
                const HRESULT result = renderer.Entries().GfxTransCodeImage(&request);
                if (Failed(result))
                    CLogger::Instance().Log(7, "FB", "Error: %X transcoding fill for frame %d\n",
                                            static_cast<unsigned>(result), frame);
                target->SetFrameTag(frame);
            }
            timing.Output(frame);
            LeitchFrameLog(name, "Transcode", frame);
        }
        LeitchPutFull(output, out, s.stop);
        s.sharedCopy->PutEmpty(in);
        if (end || s.stop.load())
            return;
    }
}

void LeitchRendererStages::Transfer(CLeitchRenderer& renderer)
{
    LeitchRendererState& s = State(renderer);
    if (!s.display || !s.sharedCopy)
        return;
    CLtvPixelRingBuffer& source = s.transcode ? *s.transcode : *s.sharedCopy;
    // Only the shared-copy input is run behind; the transcode stage ran behind already.
    CLeitchPrerollInput input(source, s.transcode ? 1 : s.prerollCount - 2, s.stop);
    const std::string name = renderer.Name();
    CLeitchStageTiming timing(name, "Transfer", source.Standard());
    for (;;) {
        const int32_t in = input.Next();
        if (in < 0)
            return;
        const int32_t out = LeitchWaitEmpty(*s.display, s.stop);
        if (out < 0) {
            source.PutEmpty(in);
            return;
        }
        const int32_t frame = LeitchFrameOf(source, in);
        timing.Input(frame);
        CGfxBuffer* place = s.display->GetBuffer(out);
        if (frame != CLeitchRenderer::kEndFrame) {
            CLtvPixelBuffer* fill = source.GetBuffer(in, 0);
            LeitchWriteFramestore(renderer, place->address, fill, fill->StreamBuffer(1), frame);
            timing.Output(frame);
            LeitchFrameLog(name, "Transfer", frame);
        }
        place->frame = frame;
        LeitchPutFull(*s.display, out, s.stop);
        source.PutEmpty(in);
        if (frame == CLeitchRenderer::kEndFrame || s.stop.load())
            return;
    }
}

void LeitchRendererStages::Display(CLeitchRenderer& renderer)
{
    LeitchRendererState& s = State(renderer);
    {
        std::unique_lock lock(s.startLock);
        while (!s.startSignalled && !s.stop.load())
            s.startChanged.wait_for(lock, std::chrono::milliseconds(CLeitchRenderer::kStepMs));
        s.startSignalled = false;
    }
    if (!s.display || s.stop.load())
        return;
    CGfxRingBuffer& ring = *s.display;
    VexoStandardInfo info;
    GetVexoStandardInfo(s.standard, &info);
    const bool is720 = info.height == 720;
    const std::string name = renderer.Name();
    CGfxBuffer* current = ring.GetOnAir();
    if (current)
        current->frame = -1;
    std::deque<CGfxBuffer*> queue; // null: a field without a new frame
    bool ended = false;
    int64_t previousCount = -1;
    const int64_t fieldsPerFrame = info.interlaced ? 2 : 1;
    int64_t field = 0;
    for (;;) {
        renderer.Entries().WaitForTopOfField(renderer.Handle());
        int64_t count = 0;
        if (Succeeded(renderer.Entries().ClockGetVbiCount(renderer.Handle(), &count))) {
            if (previousCount > 0 && count - previousCount > 2 && current && current->frame >= 0) {
                renderer.NotifyFrame(current->frame, CLeitchRenderer::kStreamError);
                CLogger::Instance().Log(7, "Main", "%s: Stream error @ frame %d. VBI advanced past next frame",
                                        name.c_str(), current->frame);
            }
            previousCount = count;
        }
        // The render side hands on whole frames: an interlaced frame stays for both of its fields.
        const bool frameField = (field++ % fieldsPerFrame) == 0;
        if (!frameField && !s.stop.load())
            continue;
        if (!queue.empty()) {
            CGfxBuffer* next = queue.front();
            queue.pop_front();
            if (next) {
                if (current && current != next)
                    ring.PutEmpty(current->slot);
                current = next;
                ring.SetOnAir(current);
            }
        }
        if (ended || s.stop.load()) {
            if (ended)
                s.stop.store(true);
            for (CGfxBuffer* queued : queue)
                if (queued)
                    ring.PutEmpty(queued->slot);
            return;
        }
        if (is720 && queue.empty())
            queue.push_back(nullptr);
        const int32_t slot = ring.GetFull(0);
        if (slot < 0) {
            if (current && current->frame >= 0) {
                renderer.NotifyFrame(current->frame, CLeitchRenderer::kStreamError);
                CLogger::Instance().Log(7, "Main", "%s: Stream error @ frame %d. No frame available for display",
                                        name.c_str(), current->frame);
            }
            queue.push_back(nullptr);
            continue;
        }
        CGfxBuffer* record = ring.GetBuffer(slot);
        if (record->frame == CLeitchRenderer::kEndFrame) {
            ring.PutEmpty(slot);
            ended = true;
            continue;
        }
        renderer.NotifyFrame(record->frame, CLeitchRenderer::kFrameOnAir);
        LeitchFrameLog(name, "Display", record->frame);
        LeitchShowFramestore(renderer, record->address);
        queue.push_back(record);
    }
}

HRESULT LeitchWriteFramestore(CLeitchRenderer& renderer, const GfxFramestoreAddress& address, CLtvPixelBuffer* fill,
                              CLtvPixelBuffer* key, int32_t frame)
{
    if (!fill || !fill->GetMemory())
        return E_POINTER;
    int32_t code = fill->Standard();
    VexoStandardInfo info;
    if (!GetVexoStandardInfo(code, &info))
        return E_INVALIDARG;
    const bool vexo2 = renderer.IsVexo2();
    const LeitchRendererState& s = LeitchRendererStages::State(renderer);
    const int32_t offset = s.owner ? s.owner->OwnerLineOffset() : 0;
    LtvGfxRequest request{};
    request.size = sizeof request;
    request.width = info.width;
    request.height = info.height - std::abs(offset);
    request.firstLine = address.firstLine + std::max(offset, 0);
    request.frame = frame;
    if (info.hd && !vexo2)
        request.flags = LTV_WRITE_HD_LAYOUT;
    else if (vexo2 || IsVexoNativeFormat(fill->Format()))
        request.flags = LTV_WRITE_AS_IS;
    if (key)
        request.flags |= LTV_WRITE_KEY_FOLLOWS;
    auto write = [&](CLtvPixelBuffer* buffer, uint32_t extra) {
        size_t skip = 0;
        if (!info.hd && offset > 0)
            skip = std::min(buffer->GetSize(), static_cast<size_t>(offset) * VexoBytesPerPixel(buffer->Format()) *
                                                   static_cast<size_t>(info.width));
        request.data = buffer->GetMemory() + skip;
        request.bytes = static_cast<int32_t>(buffer->GetSize() - skip);
        request.pixelFormat = buffer->Format();
        request.flags |= extra;
        return renderer.Entries().GfxWrite(renderer.Handle(), address.channel, address.framestore, &request);
    };
    const HRESULT filled = write(fill, 0);
    if (Failed(filled) || !key)
        return filled;
    const HRESULT keyed = write(key, LTV_WRITE_KEY);
    if (Failed(keyed))
        CLogger::Instance().Log(7, "FB", "Error: %X transferring key for frame %d to buffer %d\n",
                                static_cast<unsigned>(keyed), frame, address.framestore);
    return keyed;
}

HRESULT LeitchShowFramestore(CLeitchRenderer& renderer, const GfxFramestoreAddress& address)
{
    LtvFramestore record{};
    record.size = sizeof record;
    record.shown = address.framestore;
    record.firstLine = address.firstLine;
    record.flags = LTV_FRAMESTORE_SHOW;
    return renderer.Entries().GfxSetFramestore(renderer.Handle(), address.channel, &record);
}

} // namespace orvia

namespace orvia {

HRESULT LeitchPutJitImmediate(CLeitchRenderer& renderer, const uint8_t* pixels, size_t bytes, int32_t format,
                              int32_t frame)
{
    const LeitchRendererState& s = LeitchRendererStages::State(renderer);
    if (!s.jit.putBufferImmediate)
        return E_NOTIMPL;
    int32_t code = 0;
    VexoStandardInfo info;
    if (!pixels || Failed(renderer.GetVideoStandard(&code)) || !GetVexoStandardInfo(code, &info) || info.height <= 0)
        return E_POINTER;
    LtvJitRequest request = LeitchJitRequest(renderer, info, pixels, bytes, info.height, format, frame);
    request.lastPart = 1;
    return s.jit.putBufferImmediate(&request);
}

} // namespace orvia
