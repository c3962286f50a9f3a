// CLeitchRenderer: the device, the rings and the render side's hand-over.

#include "output/effectsboard/pipeline/LeitchRenderer.h"

#include "media/ipc/FastMemCopy.h"
#include "output/effectsboard/EffectsBoardVocabulary.h"
#include "output/effectsboard/pipeline/LeitchRendererPrivate.h"
#include "core/types/TimeCodeValue.h"
#include "platform/log/Logger.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace orvia {

namespace {

struct LtvThreadHandle
{
    const CLeitchRenderer* renderer = nullptr;
    LtvDevice handle = nullptr;
};

thread_local LtvThreadHandle t_ltvThreadHandle;

constexpr int32_t kLeitchRenderFormat = 0;
constexpr int32_t kLeitchFillFormat = 513;
constexpr int32_t kLeitchKeyFormat = 512;
constexpr int32_t kLeitchHdFillFormat = 16;
constexpr int32_t kLeitchHdKeyFormat = 261;
constexpr int32_t kLeitchHdRenderFormat = 17;
constexpr int32_t kLeitchDisplayFramestores = 3;
constexpr int32_t kLeitchHdDisplayFramestores = 4;

bool LeitchIsHd(int32_t code)
{
    VexoStandardInfo info;
    return GetVexoStandardInfo(code, &info) && info.hd;
}

void LeitchLog(int32_t level, const char* channel, const std::string& text)
{
    CLogger::Instance().LogToChannel(text, channel, level);
}

std::string LeitchHex(HRESULT value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

} // namespace

void LeitchSetThreadHandle(const CLeitchRenderer* renderer, LtvDevice handle)
{
    t_ltvThreadHandle = LtvThreadHandle{renderer, handle};
}

int32_t LeitchWaitFull(CRingBuffer& ring, const std::atomic<bool>& stop)
{
    while (!stop.load()) {
        const int32_t slot = ring.GetFull(CLeitchRenderer::kStepMs);
        if (slot >= 0)
            return slot;
        if (!ring.IsCreated())
            return -1;
    }
    return -1;
}

int32_t LeitchWaitEmpty(CRingBuffer& ring, const std::atomic<bool>& stop)
{
    while (!stop.load()) {
        const int32_t slot = ring.GetEmpty(CLeitchRenderer::kStepMs);
        if (slot >= 0)
            return slot;
        if (!ring.IsCreated())
            return -1;
    }
    return -1;
}

HRESULT LeitchPutFull(CRingBuffer& ring, int32_t slot, const std::atomic<bool>& stop)
{
    for (;;) {
        const HRESULT result = ring.PutFull(slot, CLeitchRenderer::kStepMs);
        if (result != E_ABORT)
            return result;
        if (stop.load()) {
            ring.PutEmpty(slot);
            return E_ABORT;
        }
    }
}

CLeitchRenderer::CLeitchRenderer(const CLtvDdrEntries& entries, std::shared_ptr<IEffectsBoardClock> clock)
    : m_state(std::make_unique<LeitchRendererState>(entries, clock ? std::move(clock) : MakeSteadyEffectsBoardClock()))
{
}

CLeitchRenderer::~CLeitchRenderer()
{
    CloseDevice();
}

void CLeitchRenderer::SetOwner(ILeitchRendererOwner* owner)
{
    m_state->owner = owner;
}

void CLeitchRenderer::UseJitLibrary(const LtvJitEntries& jit)
{
    m_state->jit = jit;
    m_state->usesJit = jit.putBuffer != nullptr;
}

bool CLeitchRenderer::UsesJitLibrary() const
{
    return m_state->usesJit;
}

int32_t CLeitchRenderer::DeviceIndex() const
{
    return m_state->deviceIndex;
}

std::string CLeitchRenderer::Name() const
{
    return "FB" + std::to_string(m_state->owner ? m_state->owner->OwnerNumber() : -1);
}

const CLtvDdrEntries& CLeitchRenderer::Entries() const
{
    return m_state->entries;
}

LtvDevice CLeitchRenderer::Handle() const
{
    if (t_ltvThreadHandle.renderer == this && t_ltvThreadHandle.handle)
        return t_ltvThreadHandle.handle;
    return m_state->handles.empty() ? nullptr : m_state->handles.front();
}

bool CLeitchRenderer::IsOpen() const
{
    return !m_state->handles.empty();
}

HRESULT CLeitchRenderer::OpenDevice(int32_t index, int32_t handles)
{
    LeitchRendererState& s = *m_state;
    if (IsOpen())
        return S_OK;
    std::vector<LtvDevice> opened(static_cast<size_t>(std::max(handles, 1)), nullptr);
    for (LtvDevice& handle : opened) {
        const HRESULT result = s.entries.OpenDevice(index, &handle);
        if (Failed(result)) {
            for (LtvDevice other : opened)
                if (other)
                    s.entries.ObjDereference(other);
            return result;
        }
    }
    s.handles = std::move(opened);
    s.deviceIndex = index;
    LeitchSetThreadHandle(this, s.handles.front());
    if (s.owner) {
        std::lock_guard lock(s.parkLock);
        for (int32_t stage = 0; stage < kStageCount; ++stage) {
            LeitchStageThread& thread = s.stages[static_cast<size_t>(stage)];
            if (thread.thread.joinable() || !LeitchRendererStages::StageApplies(s, static_cast<LeitchStage>(stage)))
                continue;
            thread.resume = false;
            thread.exit = false;
            thread.thread = std::thread(&LeitchRendererStages::Run, this, static_cast<LeitchStage>(stage));
        }
    }
    ClearFramestore(nullptr);
    return S_OK;
}

HRESULT CLeitchRenderer::CloseDevice()
{
    LeitchRendererState& s = *m_state;
    const HRESULT killed = KillPipelineThreads(kCloseWaitMs);
    if (Failed(killed))
        LeitchLog(7, "FB", "Cannot kill pipeline threads. Error: " + LeitchHex(killed) + "\n");
    DeleteRings();
    s.transfer.reset();
    for (LtvDevice handle : s.handles)
        s.entries.ObjDereference(handle);
    s.handles.clear();
    s.deviceIndex = -1;
    if (t_ltvThreadHandle.renderer == this)
        t_ltvThreadHandle = LtvThreadHandle();
    SetCallback({});
    return S_OK;
}

HRESULT CLeitchRenderer::SetGraphicsChannel(int32_t channel)
{
    const int32_t count = GraphicsChannelCount();
    if (count <= 0)
        return E_INVALIDARG;
    int32_t next = m_state->channel.load();
    if (channel < 0)
        next += -channel;
    else if (channel >= 1 && channel - 1 < count)
        next = channel - 1;
    else
        return E_INVALIDARG;
    next %= count;
    if (next == m_state->channel.load())
        return S_FALSE;
    m_state->channel.store(next);
    DeleteRings();
    return S_OK;
}

int32_t CLeitchRenderer::GraphicsChannel() const
{
    return m_state->channel.load();
}

int32_t CLeitchRenderer::GraphicsChannelCount() const
{
    LtvDeviceCaps caps{};
    caps.size = sizeof caps;
    if (Failed(m_state->entries.QueryDeviceCaps(Handle(), &caps)))
        return 0;
    return caps.graphicsChannels;
}

bool CLeitchRenderer::IsVexo2() const
{
    int32_t count = 0;
    return Succeeded(m_state->entries.QueryNumStreams(Handle(), LTV_STREAM_SECOND_MODEL, &count)) && count != 0;
}

int32_t CLeitchRenderer::GetPipelineDelay() const
{
    // The JIT graphics library holds four frames; the pipeline's own threads eight.
    return m_state->usesJit ? 4 : 8;
}

HRESULT CLeitchRenderer::StartPipeline(uint32_t flags, int32_t count, int32_t standard)
{
    LeitchRendererState& s = *m_state;
    if (!IsOpen())
        return E_HANDLE;
    if (!(flags & kAnimation) && !(flags & kTransferOnly))
        return E_INVALIDARG;
    if (standard == 0 && Failed(GetVideoStandard(&standard)))
        return E_FAIL;
    const bool hd = LeitchIsHd(standard);
    const bool vexo2 = IsVexo2();
    int32_t renderFormat = kLeitchRenderFormat;
    int32_t fillFormat = kLeitchFillFormat;
    int32_t keyFormat = kLeitchKeyFormat;
    if (hd && s.owner) {
        if (s.owner->OwnerOption(37))
            renderFormat = kLeitchHdRenderFormat;
        if (s.owner->OwnerOption(35))
            fillFormat = kLeitchHdFillFormat;
        if (s.owner->OwnerOption(36))
            keyFormat = kLeitchHdKeyFormat;
    }
    const std::string name = Name();
    if (!(flags & kAnimation)) {
        if (!s.transfer)
            s.transfer = std::make_unique<CLtvPixelRingBuffer>();
        const std::vector<int32_t> formats = hd ? std::vector<int32_t>{renderFormat, renderFormat, fillFormat, keyFormat}
                                                : std::vector<int32_t>{renderFormat, renderFormat};
        if (!s.transfer->Create(standard, CPixelBuffer::kOwnMemory, std::max(count, 1), formats))
            return E_FAIL;
        s.transfer->SetName(name + " Transfer Buffer");
        return S_OK;
    }
    // Buffer objects need a context on the play thread; the rings here use system memory.
    uint32_t animateFlags = (flags & ~(CPixelBuffer::kBufferObject | kAnimation | kTransferOnly)) | CPixelBuffer::kOwnMemory;
    // The JIT library takes the frame in two halves.
    std::vector<int32_t> animateFormats{renderFormat};
    if (s.usesJit) {
        animateFlags |= CLtvPixelRingBuffer::kSplitStreams;
        animateFormats.push_back(renderFormat);
    }
    if (!s.animate)
        s.animate = std::make_unique<CLtvPixelRingBuffer>();
    if (!s.animate->Create(standard, animateFlags, std::max(count, 1), animateFormats)) {
        LeitchLog(7, "FB", "Cannot create Render ring buffer\n");
        return E_FAIL;
    }
    s.animate->SetName(name + " Animate Buffer");
    s.prerollCount = s.usesJit ? 0 : (vexo2 || !s.owner) ? 5 : (hd ? 4 : 5);
    if (!s.sharedCopy)
        s.sharedCopy = std::make_unique<CLtvPixelRingBuffer>();
    if (!s.sharedCopy->Create(standard, CPixelBuffer::kOwnMemory, s.prerollCount + 1, {renderFormat})) {
        LeitchLog(7, "FB", "Cannot create Shared Copy ring buffer\n");
        return E_FAIL;
    }
    s.sharedCopy->SetName(name + " Shared Copy Buffer");
    if (hd && !vexo2 && !s.usesJit) {
        if (!s.transcode)
            s.transcode = std::make_unique<CLtvPixelRingBuffer>();
        if (!s.transcode->Create(standard, CPixelBuffer::kOwnMemory, std::max(count, 1), {fillFormat, keyFormat})) {
            LeitchLog(7, "FB", "Cannot create Transcode ring buffer\n");
            return E_FAIL;
        }
        s.transcode->SetName(name + " Transcode Buffer");
    } else {
        s.transcode.reset();
    }
    if (!s.display)
        s.display = std::make_unique<CGfxRingBuffer>(
            [this](const CGfxBuffer& record) { return ClearFramestore(&record.address); });
    const int32_t framestores = hd && !vexo2 ? kLeitchHdDisplayFramestores : kLeitchDisplayFramestores;
    if (!s.display->Create(standard, 0, framestores)) {
        LeitchLog(7, "FB", "Cannot create Display ring buffer\n");
        return E_FAIL;
    }
    s.display->SetName(name + " Display Buffer");
    s.standard = standard;
    LtvFramestore current{};
    current.size = sizeof current;
    GfxFramestoreAddress onAir;
    onAir.channel = static_cast<uint8_t>(s.channel.load());
    if (Succeeded(s.entries.GfxGetFramestore(Handle(), s.channel.load(), &current))) {
        onAir.framestore = static_cast<uint8_t>(std::max(current.shown, 0) % framestores);
        onAir.firstLine = static_cast<uint16_t>(current.firstLine);
    }
    s.display->SelectOnAir(onAir);
    if (s.clearPending.load() && !s.usesJit)
        ClearHiddenFramestores();
    if (s.usesJit) {
        if (!s.events)
            s.events = std::make_unique<CEventRingBuffer>();
        if (!s.events->Create(std::max(kMinEventSlots, count), 0)) {
            LeitchLog(7, "FB", "Cannot create Event ring buffer\n");
            return E_FAIL;
        }
        s.events->SetName(name + " Event Buffer");
        s.jitLastFrame.store(kEndFrame);
        s.jitLastPosted.store(-1);
        s.jitEndSent.store(false);
    }
    // Resume the threads.
    s.stop.store(false);
    {
        std::lock_guard lock(s.startLock);
        s.startSignalled = false;
    }
    constexpr uint32_t kStageBits[kStageCount] = {kSharedCopyRunning, kTranscodeRunning, kTransferRunning,
                                                  kDisplayRunning,    kJitRunning,       kNotifyRunning};
    std::lock_guard lock(s.parkLock);
    bool anyThread = false;
    for (int32_t stage = 0; stage < kStageCount; ++stage) {
        if ((stage == kStageTranscode && !s.transcode) ||
            !LeitchRendererStages::StageApplies(s, static_cast<LeitchStage>(stage)))
            continue;
        LeitchStageThread& thread = s.stages[static_cast<size_t>(stage)];
        if (!thread.thread.joinable())
            continue;
        thread.resume = true;
        anyThread = true;
        std::lock_guard stateLock(s.stateLock);
        s.stateWord |= kStageBits[stage];
    }
    s.parkChanged.notify_all();
    if (!anyThread && s.owner) {
        LeitchLog(7, "FB", "Cannot resume animation pipeline threads. Error: " + LeitchHex(E_HANDLE) + "\n");
        return E_HANDLE;
    }
    return S_OK;
}

HRESULT CLeitchRenderer::DeleteRings()
{
    LeitchRendererState& s = *m_state;
    s.sharedCopy.reset();
    s.animate.reset();
    s.transcode.reset();
    s.display.reset();
    s.events.reset();
    return S_OK;
}

bool CLeitchRenderer::HasAnimateRing() const
{
    return m_state->animate && m_state->animate->IsCreated();
}

bool CLeitchRenderer::HasTranscodeRing() const
{
    return m_state->transcode && m_state->transcode->IsCreated();
}

int32_t CLeitchRenderer::AnimateSlots() const
{
    return m_state->animate ? m_state->animate->GetSlotCount() : 0;
}

int32_t CLeitchRenderer::SharedCopySlots() const
{
    return m_state->sharedCopy ? m_state->sharedCopy->GetSlotCount() : 0;
}

int32_t CLeitchRenderer::DisplaySlots() const
{
    return m_state->display ? m_state->display->GetSlotCount() : 0;
}

int32_t CLeitchRenderer::EventSlots() const
{
    return m_state->events ? m_state->events->GetSlotCount() : 0;
}

int32_t CLeitchRenderer::AnimateStreams() const
{
    return m_state->animate ? m_state->animate->StreamCount() : 0;
}

uint32_t CLeitchRenderer::PipelineState() const
{
    std::lock_guard lock(m_state->stateLock);
    return m_state->stateWord;
}

CLtvPixelBuffer* CLeitchRenderer::GetEmptyAnimateBuffer(int32_t timeoutMs)
{
    LeitchRendererState& s = *m_state;
    if (!s.animate)
        return nullptr;
    int32_t slot = -1;
    if (timeoutMs == kWaitForever) {
        // Ends on the stop event or the abort as well: a play that is stopped never hangs here.
        while (slot < 0 && !s.stop.load() && !s.abort.load())
            slot = s.animate->GetEmpty(kStepMs);
    } else {
        slot = s.animate->GetEmpty(static_cast<uint32_t>(std::max(timeoutMs, 0)));
    }
    return slot < 0 ? nullptr : s.animate->GetBuffer(slot, 0);
}

HRESULT CLeitchRenderer::PutAnimationFrame(CLtvPixelBuffer* buffer, bool copy)
{
    LeitchRendererState& s = *m_state;
    if (!buffer || !s.animate)
        return E_POINTER;
    if (copy) {
        if (CLtvPixelBuffer* frame = GetTransferFrame())
            if (buffer->GetMemory() && frame->GetMemory())
                FastMemCopy(frame->GetMemory(), buffer->GetMemory(), std::min(frame->GetSize(), buffer->GetSize()));
    }
    return LeitchPutFull(*s.animate, buffer->Slot(), s.stop);
}

HRESULT CLeitchRenderer::SendFinalFrame()
{
    LeitchRendererState& s = *m_state;
    s.abort.store(false);
    if (s.stop.load()) {
        for (CRingBuffer* ring : std::initializer_list<CRingBuffer*>{s.animate.get(), s.sharedCopy.get(),
                                                                    s.transcode.get(), s.display.get(),
                                                                    s.events.get()})
            if (ring)
                ring->Flush();
        return S_FALSE;
    }
    if (!s.animate) {
        LeitchLog(7, "Vexo", "No animation buffer free. Cannot send final frame. Suspending pipeline");
        s.stop.store(true);
        return E_POINTER;
    }
    const int32_t slot = LeitchWaitEmpty(*s.animate, s.stop);
    if (slot < 0)
        return E_ABORT;
    s.animate->GetBuffer(slot, 0)->SetFrameTag(kEndFrame);
    return LeitchPutFull(*s.animate, slot, s.stop);
}

CLtvPixelBuffer* CLeitchRenderer::GetTransferFrame()
{
    LeitchRendererState& s = *m_state;
    if (!s.transfer || !s.transfer->IsCreated())
        if (Failed(StartPipeline(kTransferOnly, 1, 0)))
            return nullptr;
    return s.transfer ? s.transfer->GetBuffer(0, 0) : nullptr;
}

HRESULT CLeitchRenderer::ClearFramestore(const GfxFramestoreAddress* address)
{
    CLtvPixelBuffer* frame = GetTransferFrame();
    if (!frame || !frame->GetMemory())
        return E_POINTER;
    std::memset(frame->GetMemory(), 0, frame->GetSize());
    if (m_state->usesJit)
        return LeitchPutJitImmediate(*this, frame->GetMemory(), frame->GetSize(), frame->Format(), -1);
    GfxFramestoreAddress place;
    if (address) {
        place = *address;
    } else {
        LtvFramestore current{};
        current.size = sizeof current;
        const HRESULT read = m_state->entries.GfxGetFramestore(Handle(), GraphicsChannel(), &current);
        if (Failed(read))
            return read;
        place.channel = static_cast<uint8_t>(GraphicsChannel());
        place.framestore = static_cast<uint8_t>(std::max(current.shown, 0));
        place.firstLine = static_cast<uint16_t>(current.firstLine);
    }
    return LeitchWriteFramestore(*this, place, frame, nullptr, -1);
}

HRESULT CLeitchRenderer::ClearHiddenFramestores()
{
    LeitchRendererState& s = *m_state;
    if (!s.display)
        return E_POINTER;
    const HRESULT result = s.display->ClearHidden();
    s.clearPending.store(Failed(result));
    return result;
}

HRESULT CLeitchRenderer::WriteFrameNow(const uint8_t* pixels, size_t bytes, int32_t frame)
{
    LeitchRendererState& s = *m_state;
    CLtvPixelBuffer* transfer = GetTransferFrame();
    if (!transfer || !transfer->GetMemory() || !pixels)
        return E_POINTER;
    FastMemCopy(transfer->GetMemory(), pixels, std::min(bytes, transfer->GetSize()));
    if (s.usesJit)
        return LeitchPutJitImmediate(*this, transfer->GetMemory(), transfer->GetSize(), transfer->Format(), frame);
    int32_t standard = 0;
    if (Failed(GetVideoStandard(&standard)))
        return E_FAIL;
    LtvFramestore current{};
    current.size = sizeof current;
    const HRESULT read = s.entries.GfxGetFramestore(Handle(), GraphicsChannel(), &current);
    if (Failed(read))
        return read;
    VexoStandardInfo info;
    GetVexoStandardInfo(standard, &info);
    const int32_t framestores = info.hd && !IsVexo2() ? kLeitchHdDisplayFramestores : kLeitchDisplayFramestores;
    GfxFramestoreAddress next;
    next.channel = static_cast<uint8_t>(GraphicsChannel());
    const int32_t number = (std::max(current.shown, 0) + 1) % framestores;
    next.framestore = static_cast<uint8_t>(number);
    next.firstLine = static_cast<uint16_t>(number == 0 && current.firstLine != 0 ? info.height : current.firstLine);
    const HRESULT written = LeitchWriteFramestore(*this, next, transfer, nullptr, frame);
    if (Failed(written))
        return written;
    return LeitchShowFramestore(*this, next);
}

HRESULT CLeitchRenderer::CaptureVideo(uint8_t* buffer, size_t bytes, uint32_t flags)
{
    int32_t standard = 0;
    if (!buffer || Failed(GetVideoStandard(&standard)))
        return E_POINTER;
    VexoStandardInfo info;
    GetVexoStandardInfo(standard, &info);
    LtvCaptureRequest request{};
    request.size = sizeof request;
    request.data = buffer;
    request.bytes = static_cast<int32_t>(bytes);
    request.width = info.width;
    request.height = info.height;
    request.pixelFormat = info.hd && IsVexo2() ? kLeitchHdRenderFormat : kLeitchRenderFormat;
    (void)flags;
    const HRESULT result = m_state->entries.VideoCaptureImage(Handle(), &request);
    if (Failed(result))
        LeitchLog(7, "FB", "Error: " + LeitchHex(result) + " reading fill from graphics framestore\n");
    return result;
}

void CLeitchRenderer::StartDisplay()
{
    std::lock_guard lock(m_state->startLock);
    m_state->startSignalled = true;
    m_state->startChanged.notify_all();
}

HRESULT CLeitchRenderer::WaitOneField()
{
    return Entries().WaitForTopOfField(Handle());
}

void CLeitchRenderer::StopPipeline()
{
    m_state->stop.store(true);
    m_state->startChanged.notify_all();
}

void CLeitchRenderer::AbortPipeline()
{
    LeitchLog(3, "FB", "Aborting pipeline threads");
    if (m_state->owner)
        m_state->owner->OwnerSetAbort(true);
    else
        SetAbortEvent(true);
    StopPipeline();
}

void CLeitchRenderer::SetAbortEvent(bool on)
{
    m_state->abort.store(on);
}

bool CLeitchRenderer::IsStopping() const
{
    return m_state->stop.load();
}

bool CLeitchRenderer::IsAborted() const
{
    return m_state->abort.load();
}

HRESULT CLeitchRenderer::WaitPipelineIdle(int32_t timeoutMs)
{
    if (timeoutMs == 0)
        return PipelineState() == 0 ? S_OK : E_ABORT;
    std::unique_lock lock(m_state->stateLock);
    const bool idle = m_state->idleChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                                    [this] { return m_state->stateWord == 0; });
    return idle ? S_OK : E_ABORT;
}

HRESULT CLeitchRenderer::WaitPipelineIdleOrStop()
{
    std::unique_lock lock(m_state->stateLock);
    while (m_state->stateWord != 0) {
        if (m_state->stop.load() || m_state->abort.load())
            return E_ABORT;
        m_state->idleChanged.wait_for(lock, std::chrono::milliseconds(kStepMs));
    }
    return S_OK;
}

HRESULT CLeitchRenderer::KillPipelineThreads(int32_t timeoutMs)
{
    LeitchRendererState& s = *m_state;
    bool any = false;
    for (const LeitchStageThread& thread : s.stages)
        any = any || thread.thread.joinable();
    if (!any)
        return S_OK;
    AbortPipeline();
    const HRESULT idle = WaitPipelineIdle(timeoutMs);
    {
        std::lock_guard lock(s.parkLock);
        for (LeitchStageThread& thread : s.stages)
            thread.exit = true;
        s.parkChanged.notify_all();
    }
    for (LeitchStageThread& thread : s.stages)
        if (thread.thread.joinable())
            thread.thread.join();
    {
        std::lock_guard lock(s.stateLock);
        s.stateWord = 0;
    }
    s.abort.store(false);
    return idle;
}

CLeitchRenderer::Callback CLeitchRenderer::SetCallback(Callback callback)
{
    std::lock_guard lock(m_state->callbackLock);
    std::swap(m_state->callback, callback);
    return callback;
}

HRESULT CLeitchRenderer::NotifyFrame(int32_t frame, int32_t code)
{
    LeitchRendererState& s = *m_state;
    if (frame < 0)
        return E_INVALIDARG;
    if (s.usesJit) {
        // Through the event ring to the Notify thread; never waits for a free record.
        const int32_t slot = s.events ? s.events->GetEmpty(0) : -1;
        if (slot < 0) {
            CLogger::Instance().Log(3, "FB", "NotifyFrame: No Event buffers free. Dropped event: %X at frame %d\n",
                                    static_cast<unsigned>(code), frame);
            return E_FAIL;
        }
        CEventBuffer* record = s.events->GetBuffer(slot);
        record->frame = frame;
        record->code = code;
        if (s.owner && frame != kEndFrame)
            s.owner->OwnerFrameNotified(frame);
        return LeitchPutFull(*s.events, slot, s.stop);
    }
    if (m_state->owner)
        m_state->owner->OwnerFrameNotified(frame);
    Callback callback;
    {
        std::lock_guard lock(m_state->callbackLock);
        callback = m_state->callback;
    }
    return callback ? callback(frame, code) : E_POINTER;
}

HRESULT CLeitchRenderer::GetVideoStandard(int32_t* code) const
{
    return m_state->entries.VideoGetStandard(Handle(), code);
}

} // namespace orvia

namespace orvia {

HRESULT CLeitchRenderer::GraphicsPostCallback(int32_t frame)
{
    LeitchRendererState& s = *m_state;
    const HRESULT sent = NotifyFrame(frame, kFrameOnAir);
    if (Failed(sent))
        CLogger::Instance().Log(7, "Vexo", "GraphicsPostCallback: Cannot send Frame %d to NotifyProc. Error: %X", frame,
                                static_cast<unsigned>(sent));
    CLogger::Instance().Log(1, "Pipeline", "GraphicsPostCallback: Frame %d", frame);
    int32_t posted = s.jitLastPosted.load();
    while (frame > posted && !s.jitLastPosted.compare_exchange_weak(posted, frame)) {
    }
    const int32_t last = s.jitLastFrame.load();
    if (last != kEndFrame && frame >= last && !(PipelineState() & kJitRunning))
        LeitchRendererStages::SendJitEnd(*this);
    return sent;
}

HRESULT CLeitchRenderer::StreamErrorCallback(int32_t objectType, int32_t objectIndex, int32_t frame)
{
    if (objectType == kJitGraphicsObject)
        return NotifyFrame(frame, kStreamError);
    int32_t code = 0;
    VexoStandardInfo info;
    std::string when;
    if (Succeeded(GetVideoStandard(&code)) && GetVexoStandardInfo(code, &info) && info.frameRate > 0) {
        TimeCodeValue value;
        value.rate = WholeFrameRate(static_cast<float>(info.frameRate));
        value.total = frame;
        when = FormatTimeCode(value, true);
    } else {
        when = "Frame " + std::to_string(frame);
    }
    const std::string text = GetVexoObjectName(objectType).toStdString() + " " + std::to_string(objectIndex + 1) +
                             ": " + when + ": STREAM ERROR";
    if (m_state->owner)
        m_state->owner->OwnerErrorMessage(text);
    return S_OK;
}

} // namespace orvia
