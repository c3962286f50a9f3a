#include "output/virtual/FrameBufferVirtual.h"

#include "gl/PBufferContext.h"
#include "output/OutputChannel.h"
#include "output/masks/FrameBufferMasks.h"
#include "output/preview/FrameBufferPreview.h"
#include "output/virtual/ComposedBand.h"
#include "output/virtual/FirstFrameWarmUp.h"
#include "output/compositor/RenderOutputItems.h"
#include "output/ports/OverlayLayer.h"
#include "output/ports/StreamingInputs.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "media/ipc/FastMemCopy.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/virtual/OutputFrameSink.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLEntries.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

#include <algorithm>
#include <ctime>

namespace orvia {

namespace {

constexpr uint32_t kWaitStepMs = 100;
// How long a prepare waits for the runs of the last play to end.
constexpr uint32_t kIdleWaitMs = 10000;
// The capture slots the renderer and the copy run share.
constexpr int32_t kCaptureSlots = 2;

// Copies the rows of `band` (`stride` bytes each) from `source` except those
// of `read`, which the read-back is about to write.
void CopyBandOutside(uint8_t* target, const uint8_t* source, size_t stride, const COutputDamage::RowSpan& band,
                     const COutputDamage::RowSpan& read)
{
    const auto copyRows = [&](int32_t from, int32_t to) {
        if (to > from)
            FastMemCopy(target + static_cast<size_t>(from) * stride, source + static_cast<size_t>(from) * stride,
                        static_cast<size_t>(to - from) * stride);
    };
    const int32_t bandTop = band.y + band.rows;
    if (read.rows <= 0) {
        copyRows(band.y, bandTop);
        return;
    }
    copyRows(band.y, std::min(bandTop, read.y));
    copyRows(std::max(band.y, read.y + read.rows), bandTop);
}

} // namespace

CFrameBufferVirtual::CFrameBufferVirtual(IFrameBufferManager* manager, int32_t standard)
    : CFrameBufferWindow(manager), m_contexts(GetNumber())
{
    // Each frame of a play begins and ends here (BeginOutputFrame).
    OutputChannel().UseTarget(this);
    // The window takes each shown frame before any attached sink.
    OutputConsumers().SetOwn(this);
    CreateRunEvents();
    m_damageTracking.store(
        orvia::ServiceOrDefault<CRegistryStore>().GetDword(QStringLiteral("Preference"), QStringLiteral("DAMAGE TRACKING"), 1) != 0);
    m_composeInMemory.store(
        orvia::ServiceOrDefault<CRegistryStore>().GetDword(QStringLiteral("Preference"), QStringLiteral("COMPOSE IN MEMORY"), 1) != 0);
    SetVideoRes(standard);
    // Mask resources of a thread without a context are deleted in the
    // primary one.
    GetMasks().SetContextHooks(
        [this] { return m_contexts.GetPrimary() && m_contexts.GetPrimary()->MakeCurrent(true); },
        [this] { m_contexts.ReleaseCurrent(); });
    // What follows the output's size (the effect target and its defaults,
    // the feature target) is made again when the primary context is sized.
    m_contexts.SetResizeHandler([this](const CS& raster, bool force) {
        ResizeOutputDependents(raster, force, raster.width > 0 && raster.height > 0);
    });
    // The touch overlay layer the touch subsystem makes for this output.
    if (IOverlayLayerFactory* overlays = Service<IOverlayLayerFactory>())
        SetOverlayLayer(overlays->CreateOverlayLayer(GetNumber()));
}

void CFrameBufferVirtual::CreateRunEvents()
{
    const auto created = static_cast<long>(std::clock());
    m_playCompleteName = QStringLiteral("Play Complete DVI FB%1 (%2)").arg(GetNumber()).arg(created).toStdString();
    m_cueCompleteName = QStringLiteral("Cue Complete DVI FB%1 (%2)").arg(GetNumber()).arg(created).toStdString();
    // Local to this process: no other program waits on them. A name that
    // another buffer made at the same clock already holds is never shared
    // (its waits would end on the other's frames): the event goes unnamed.
    for (auto [event, name] : {std::pair{&m_playComplete, &m_playCompleteName},
                               std::pair{&m_cueComplete, &m_cueCompleteName}}) {
        if (!event->CreateLocal(*name, false, false) || event->AlreadyExisted()) {
            event->Close();
            event->CreateLocal(std::string(), false, false);
        }
    }
    m_playComplete.Reset();
    m_cueComplete.Reset();
}

bool CFrameBufferVirtual::WaitForRunEvent(NamedEvent& event)
{
    while (event.Wait(static_cast<int>(kWaitStepMs)) != IpcStatus::Ok) {
        if (m_displayWorker.IsIdle())
            return false;
    }
    return true;
}

CFrameBufferVirtual::~CFrameBufferVirtual()
{
    // The play threads go first (they call the slots), then the workers are
    // woken and joined, then what they used.
    StopPlayThreads();
    AbortRuns();
    m_copyWorker.Quit();
    m_displayWorker.Quit();
    SettleParkedFrame();
    OutputConsumers().DetachAll();
    GetMasks().SetContextHooks({}, {});
    if (m_contexts.GetPrimary() && m_contexts.GetPrimary()->MakeCurrent(true)) {
        ReleaseMaskingData();
        m_capture.Destroy();
        m_contexts.ReleaseCurrent();
    }
    m_sharedRing.reset();
    m_captureRing.reset();
}

bool CFrameBufferVirtual::IsVirtualOutputAvailable()
{
    // Frame-buffer objects and pixel-pack buffers are entry points of the
    // process's OpenGL; without a display there is no OpenGL at all.
    return EglContext::Root() != nullptr && ProcessGL().GenFramebuffers && ProcessGL().MapBuffer;
}

bool CFrameBufferVirtual::Open(int32_t mode, int32_t, int32_t)
{
    if (mode != 1)
        return false;
    CreateOutputWindow(nullptr, 0);
    AttachStreamingInputs();
    return true;
}

void CFrameBufferVirtual::Close()
{
    DetachStreamingInputs();
}

void CFrameBufferVirtual::AttachStreamingInputs()
{
    if (m_attachedInputs.load() > 0)
        return;
    if (IStreamingInputs* inputs = Service<IStreamingInputs>())
        m_attachedInputs.store(std::max(inputs->AttachInputs(GetNumber()), 0));
}

void CFrameBufferVirtual::DetachStreamingInputs()
{
    if (m_attachedInputs.exchange(0) == 0)
        return;
    if (IStreamingInputs* inputs = Service<IStreamingInputs>())
        inputs->DetachInputs(GetNumber());
}

bool CFrameBufferVirtual::IsInterlaced() const
{
    return (m_outputState.load() & kStateInterlaced) ? CFrameBuffer::IsInterlaced() : false;
}

bool CFrameBufferVirtual::SetOption(int32_t number, int32_t value)
{
    CFrameBuffer::SetOption(number, value);
    if (number != 2 && number != 3)
        return false;
    if (CVirtualOutputWnd* window = GetOutputWindow())
        window->SetDisplayFlag(number == 3);
    return true;
}

void CFrameBufferVirtual::SetNumber(int32_t number)
{
    CFrameBuffer::SetNumber(number);
    m_contexts.SetNumber(number);
    if (CVirtualOutputWnd* window = GetOutputWindow())
        window->SetTitle(QStringLiteral("Frame Buffer %1").arg(number));
}

void CFrameBufferVirtual::CreatePreviewClone(int32_t number)
{
    CFrameBufferWindow::CreatePreviewClone(number);
    GetPreview().RenameClone(number);
}

void CFrameBufferVirtual::SetStopRequested(bool on)
{
    CFrameBuffer::SetStopRequested(on);
    if (on)
        AbortRuns();
}

void CFrameBufferVirtual::AbortRuns()
{
    m_abort.store(true);
    m_lead.Stop();
    if (m_captureRing)
        m_captureRing->Abort();
    if (m_sharedRing)
        m_sharedRing->Abort();
}

uint32_t CFrameBufferVirtual::PeriodMs() const
{
    const double rate = GetFrameRate();
    return rate > 0.0 ? std::max<uint32_t>(1, static_cast<uint32_t>(1000.0 / rate)) : 33;
}

double CFrameBufferVirtual::GetFrameRate() const
{
    const double override = m_rateOverride.load();
    if (override > 0.0)
        return override;
    CS raster;
    CS own;
    const int32_t number = RasterNumber(&own);
    if (CFrameBufferContexts::StandardRaster(number, own, &raster) && raster.frameRate > 0.0f)
        return raster.frameRate;
    return 29.97;
}

int32_t CFrameBufferVirtual::RasterNumber(CS* own) const
{
    std::lock_guard lock(m_rasterLock);
    if (own)
        *own = m_ownRaster;
    return m_standardNumber;
}

bool CFrameBufferVirtual::SetVideoRes(int32_t standard)
{
    if (IsRunning())
        return false;
    CS own;
    GetCS(&own);
    CS raster;
    if (!CFrameBufferContexts::StandardRaster(standard, own, &raster) || raster.width <= 0 || raster.height <= 0)
        return false;
    CFrameBuffer::SetResolution(raster);
    return TakeRaster(standard, raster);
}

bool CFrameBufferVirtual::SetResolution(const CS& standard)
{
    CFrameBuffer::SetResolution(standard);
    // A record without a raster (GetCS passes such over) leaves the picture.
    if (standard.width < 1 || standard.height <= 1)
        return true;
    if (IsRunning() || IsPlaying()) {
        // The play's contexts, rings and shared frames stay as they are; the
        // next record handed in while the output rests resizes it (a new
        // message's transfer hands its board record in again).
        if (standard.width != GetWidth() || standard.height != GetHeight())
            CLogger::Instance().Log(3, "FB", "FB%d plays: its picture stays %d x %d (its record: %d x %d)", GetNumber(),
                                    GetWidth(), GetHeight(), standard.width, standard.height);
        return true;
    }
    return TakeRaster(RasterNumberFor(standard), standard);
}

int32_t CFrameBufferVirtual::RasterNumberFor(const CS& standard) const
{
    const auto fits = [&standard](int32_t number) {
        CS raster;
        return number != kOwnRaster && CFrameBufferContexts::StandardRaster(number, CS(), &raster) &&
               raster.width == standard.width && raster.height == standard.height &&
               (standard.frameRate <= 0.0f || raster.frameRate == standard.frameRate);
    };
    // The standard the output has, when the record is its raster; else the
    // first built-in one of the record's size and rate; else the record
    // itself as the output's own raster.
    const int32_t current = RasterNumber(nullptr);
    if (fits(current))
        return current;
    for (int32_t number = 0; number < kRasterCount; ++number) {
        if (fits(number))
            return number;
    }
    return kOwnRaster;
}

bool CFrameBufferVirtual::TakeRaster(int32_t standard, const CS& raster)
{
    {
        std::lock_guard lock(m_rasterLock);
        m_standardNumber = standard;
        m_ownRaster = raster;
    }
    const bool sameSize = HasPixelBuffer() && raster.width == GetWidth() && raster.height == GetHeight();
    if (sameSize)
        return true;
    // Readers of the shared memory find frames of the new size at once (its
    // index gives the size): frames that were published are made again now,
    // not at the next play.
    const bool published = HasSharedFrames();
    DeleteSharedMemory();
    SetPictureSize(raster.width, raster.height);
    PixelBuffer().assign(static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) * 4, 0);
    if (published && !PrepareSharedFrames())
        CLogger::Instance().Log(7, "FB", "FB%d: no shared frames of %d x %d", GetNumber(), raster.width, raster.height);
    return CFrameBuffer::SetVideoRes(standard);
}

void CFrameBufferVirtual::DeleteSharedMemory()
{
    // The copy run writes into the shared frames: a play that loses them is
    // ended (never left copying into memory that is gone).
    const bool playing = (m_copyWorker.IsStarted() && !m_copyWorker.IsIdle()) ||
                         (m_displayWorker.IsStarted() && !m_displayWorker.IsIdle());
    if (playing)
        FailRun("the shared frames were deleted", false);
    AbortRuns();
    m_copyWorker.WaitIdle(kIdleWaitMs);
    m_displayWorker.WaitIdle(kIdleWaitMs);
    SettleParkedFrame();
    m_sharedRing.reset();
    CFrameBuffer::DeleteSharedMemory();
}

bool CFrameBufferVirtual::ParkedFrameStays(int32_t count)
{
    std::lock_guard lock(m_parkedLock);
    if (m_parkedSlot < 0)
        return true;
    CPixelBuffer* slot = m_sharedRing ? m_sharedRing->GetBuffer(m_parkedSlot) : nullptr;
    const CFrameBufferSharedMemory* shared = GetSharedMemory();
    return slot && count > 1 && m_parkedSlot < count && SharedMemoryFits(count) && shared &&
           shared->GetFrame(m_parkedSlot) == slot->GetMemory();
}

bool CFrameBufferVirtual::CreateSharedMemory(int32_t depth)
{
    // Two capture slots at least: the renderer fills one while the copy run
    // copies the other out (with one, each waited for the other every
    // frame). The ring stays one deep: the renderer runs a frame ahead at most.
    const int32_t depthSlots = std::clamp(depth, GetMinBufferDepth(), GetMaxBufferDepth());
    const int32_t slots = std::max(kCaptureSlots, depthSlots);
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const size_t frameBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (!m_captureRing || m_captureRing->GetSlotSize() != frameBytes || m_captureRing->GetSlotCount() != slots) {
        auto ring = std::make_unique<CPixelRingBuffer>();
        if (Failed(ring->Create(frameBytes, CPixelRingBuffer::kOneDeep, slots))) {
            CLogger::Instance().Log(7, "FB", "Cannot create Capture ring buffer for Virtual Output\n");
            return false;
        }
        m_captureRing = std::move(ring);
        m_captureHeld.assign(static_cast<size_t>(slots), -1);
    }
    const auto preference = static_cast<int32_t>(std::min<uint32_t>(
        orvia::ServiceOrDefault<CRegistryStore>().GetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16),
        1000));
    const int32_t count = std::min(preference >= 1 ? preference : depthSlots, kMaxSharedFrames);
    // The frame the window kept from the last play stays where it lies
    // when the shared frames do (and a ring of one has no slot to spare).
    if (!ParkedFrameStays(count))
        SettleParkedFrame();
    m_sharedRing.reset();
    // Frames kept (pixels and all) hold what was written before; frames
    // made now hold zero bytes.
    const bool keptFrames = SharedMemoryFits(count);
    // Refused shared frames (another writer has the names) leave the play
    // its own memory: the output's window, stills and sinks still show air,
    // and each play says that nothing is published (PrepareOutputBuffers).
    CFrameBufferSharedMemory* shared = CFrameBuffer::CreateSharedMemory(count) ? GetSharedMemory() : nullptr;
    auto ring = std::make_unique<CPixelRingBuffer>();
    // Every shared frame can wait for the display: that is the back-pressure
    // the renderer has before it waits (the capture ring stays one deep).
    const HRESULT made = shared ? ring->CreateShared(*shared, 0) : ring->Create(frameBytes, 0, count);
    if (Failed(made)) {
        CLogger::Instance().Log(7, "FB", "Cannot create Shared Copy ring buffer for Virtual Output\n");
        return false;
    }
    m_sharedRing = std::move(ring);
    // New shared frames hold no frame known.
    m_sharedHeld.assign(static_cast<size_t>(m_sharedRing->GetSlotCount()), -1);
    m_sharedPublished.assign(m_sharedHeld.size(), 0);
    KeepOrForgetPaintedRows(shared, keptFrames);
    m_newestShared = -1;
    HoldParkedSlot();
    return StartWorkers();
}

void CFrameBufferVirtual::KeepOrForgetPaintedRows(const CFrameBufferSharedMemory* shared, bool keptFrames)
{
    const size_t slots = m_sharedHeld.size();
    // The same frames, which nothing but this output wrote since it last
    // did: their painted rows still hold (a play does not look them through
    // again). Anything else writing them, or making them again, counts.
    if (shared && keptFrames && m_painted.Slots() == slots && shared->WriteCount() == m_ownSharedWrites) {
        m_painted.ForgetFrame();
        return;
    }
    m_painted.Reset(slots);
    // Frames just made anew are transparent black: their painted rows are
    // known (none).
    if (shared && !keptFrames && shared->MadeEmpty())
        m_painted.SetAllEmpty();
    m_ownSharedWrites = shared ? shared->WriteCount() : 0;
}

bool CFrameBufferVirtual::PrepareSharedFrames()
{
    if (IsRunning() || (m_copyWorker.IsStarted() && !m_copyWorker.IsIdle()) ||
        (m_displayWorker.IsStarted() && !m_displayWorker.IsIdle()))
        return false;
    return CreateSharedMemory(GetMinBufferDepth());
}

bool CFrameBufferVirtual::WarmUpPictureUploads()
{
    if (IsRunning() || (m_displayWorker.IsStarted() && !m_displayWorker.IsIdle()))
        return false;
    CS own;
    const int32_t number = RasterNumber(&own);
    FollowAntialias();
    if (!m_contexts.SizePBufferContext(number, own, false))
        return false;
    // The smallest pictures that still have levels below them, in the
    // formats the picture uploads use (TextureUploader).
    constexpr int32_t kSide = 4;
    static constexpr uint8_t kTexels[kSide * kSide * 4] = {};
    struct Kind
    {
        GLint internalFormat;
        GLenum format;
    };
    static constexpr Kind kKinds[] = {{GL_RGBA8, GL_BGRA}, {GL_RGB8, GL_BGR}};
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool made = true;
    for (const Kind& kind : kKinds) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexImage2D(GL_TEXTURE_2D, 0, kind.internalFormat, kSide, kSide, 0, kind.format, GL_UNSIGNED_BYTE, kTexels);
        made = glGetError() == GL_NO_ERROR && made;
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        glDeleteTextures(1, &texture);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    made = EnsureCaptureTarget() && DrawWarmUpFrame() && made;
    // The compiled drawing is kept by the context; the uploads end here.
    glFinish();
    m_contexts.ReleaseCurrent();
    return made;
}

bool CFrameBufferVirtual::DrawWarmUpFrame()
{
    if (!m_capture.BeginFrame())
        return false;
    SetRenderingMarks(true);
    const bool drawn = DrawWarmUpPicture(*this);
    SetRenderingMarks(false);
    // Nothing is read: the frame only has the renderer compile its drawing.
    m_capture.EndFrameInto(nullptr, 0);
    return drawn;
}

bool CFrameBufferVirtual::EnsureCaptureTarget()
{
    if (m_capture.Create(GetWidth(), GetHeight(), m_contexts.GetAntialias() > 0 ? 4 : 0, GetPixelFormat()))
        return true;
    CLogger::Instance().Log(7, "FB", "FB%d: no capture target; frames are not drawn", GetNumber());
    return false;
}

bool CFrameBufferVirtual::HasSharedFrames() const
{
    const CFrameBufferSharedMemory* shared = GetSharedMemory();
    return shared && shared->IsValid();
}

bool CFrameBufferVirtual::StartWorkers()
{
    if (!m_copyWorker.IsStarted() &&
        !m_copyWorker.Start("FB copy", [this] { return CopyFrames(); }))
        return false;
    if (!m_displayWorker.IsStarted() && !m_displayWorker.Start("FB display", [this] {
            m_playComplete.Reset();
            const bool shown = DisplayFrames();
            m_playComplete.Set();
            // The end of a display run also ends the copy run.
            AbortRuns();
            return shown;
        }))
        return false;
    return true;
}

bool CFrameBufferVirtual::PrepareOutputBuffers(int32_t depth)
{
    // The runs of the last play end before anything is rebuilt.
    AbortRuns();
    if (!m_copyWorker.WaitIdle(kIdleWaitMs) || !m_displayWorker.WaitIdle(kIdleWaitMs)) {
        CLogger::Instance().Log(7, "FB", "FB%d: the last play's output runs did not end", GetNumber());
        return false;
    }
    if (!CreateSharedMemory(depth))
        return false;
    if (!HasSharedFrames()) {
        const CFrameBufferSharedMemory* shared = GetSharedMemory();
        const QString why = shared ? shared->LastError() : QStringLiteral("none were made");
        CLogger::Instance().Log(7, "FB", "FB%d plays without shared frames: nothing is published for other programs (%s)",
                                GetNumber(), qPrintable(why));
        SetErrorMessage(QStringLiteral("FB%1: NO SHARED FRAMES (%2)").arg(GetNumber()).arg(why));
    }
    // The playout thread owns the render context for the play.
    CS own;
    const int32_t number = RasterNumber(&own);
    FollowAntialias();
    if (m_contexts.SizePBufferContext(number, own, false))
        EnsureCaptureTarget();
    // The masks draw beside the capture target: the same sample count (not
    // the antialias mode's number).
    GetMasks().SetAntialiasSamples(m_capture.IsValid() ? m_capture.GetSamples() : 0);
    m_capture.Discard();
    m_captureRing->Reset();
    m_sharedRing->Reset();
    HoldParkedSlot();
    // The workers are idle: the frames each slot holds are forgotten and the
    // first frame is whole.
    std::fill(m_captureHeld.begin(), m_captureHeld.end(), -1);
    std::fill(m_sharedHeld.begin(), m_sharedHeld.end(), -1);
    m_newestShared = -1;
    // The shared frames' painted rows stay known: they are about pixels,
    // not frame numbers, and nothing wrote the frames between plays.
    m_painted.ForgetFrame();
    m_damage.Reset(GetWidth(), GetHeight());
    m_damage.SetEnabled(m_damageTracking.load());
    m_capture.SetComposeInMemory(m_damageTracking.load() && m_composeInMemory.load() && m_capture.PrefersDirectReads());
    // The frames rendered ahead already carry their sound.
    m_audio.Begin(GetFrameRate());
    m_delivered.store(0);
    m_limitedFrames.store(0);
    m_readRows.store(0);
    m_composedFrames.store(0);
    m_lastShown.store(-1);
    m_frameLimit.store(kNoLimit);
    m_abort.store(false);
    m_copyWorker.Resume();
    return true;
}

bool CFrameBufferVirtual::StartOutput(int32_t limit)
{
    m_frameLimit.store(limit < 0 ? kNoLimit : limit);
    m_cueComplete.Reset();
    // A stop asked for before the start stands.
    m_abort.store(IsStopRequested());
    // Frames rendered ahead go to the copy now, so the first one can be shown.
    DeliverCaptured(true);
    m_displayWorker.Resume();
    if (m_delivered.load() == 0)
        return true; // nothing to show yet: the display run cues on its first frame
    // The display run sets the event on its first frame, on a stop and at its
    // end; the wait also ends when the run is over.
    WaitForRunEvent(m_cueComplete);
    return true;
}

namespace {

// The marks of one output frame: the busy flag, the transport mode (0 for a
// frame that keeps the transport, 3 for one that moves it on, the field
// passes of an interlaced frame) and the render mark; when the frame ends or
// its drawing throws the busy flag and the mark are cleared and the
// transport mode is 0 again, so that nothing drawn between frames takes the
// last pass's field.
void SetFrameMarks(CFrameBuffer& buffer, bool keepTransport)
{
    buffer.SetBusy(true);
    buffer.SetTransportMode(keepTransport ? 0 : 3);
    buffer.SetRenderMark(!keepTransport);
}

void ClearFrameMarks(CFrameBuffer& buffer)
{
    buffer.SetBusy(false);
    buffer.SetTransportMode(0);
    buffer.SetRenderMark(false);
}

} // namespace

bool CFrameBufferVirtual::GetVersion(QString* text) const
{
    if (text)
        *text = QStringLiteral("1.0");
    return true;
}

bool CFrameBufferVirtual::GetModeMask(uint32_t* mask) const
{
    if (!mask)
        return false;
    *mask = 4095;
    return true;
}

FrameStart CFrameBufferVirtual::BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target)
{
    SetFrameMarks(*this, step.progressive);
    // Without a list (the software play), what the output scene manager's
    // play map holds, taken before the frame step begins.
    if (!step.items) {
        m_softwarePlayItems.clear();
        if (CSceneManager* output = GetOutputSceneManager())
            output->GetPlayMapItems(m_softwarePlayItems);
        step.items = &m_softwarePlayItems;
    }
    PlayAudioClips(*step.items, m_audio);
    SetRenderRequest(0);
    m_frameCaptured = false;
    if (IsStopRequested() || m_abort.load())
        return FrameStart::kEnd;
    if (!m_captureRing)
        return FrameStart::kSkip;
    m_frameCaptured = true;
    return BeginTarget(step.frame, *step.items, target) ? FrameStart::kDraw : FrameStart::kSkip;
}

int32_t CFrameBufferVirtual::EndOutputFrame(const OutputFrameStep& step, FrameStart start, bool finished)
{
    const int32_t result = m_frameCaptured ? EndTarget(step.frame, start == FrameStart::kDraw, finished)
                                           : (start == FrameStart::kEnd ? kOutputFrameEnded : 0);
    if ((result & kOutputFrameRendered) != 0)
        m_audio.EndFrame();
    else
        m_audio.DiscardFrame();
    ClearFrameMarks(*this);
    return result;
}

void CFrameBufferVirtual::AbandonOutputFrame()
{
    ClearFrameMarks(*this);
}

bool CFrameBufferVirtual::BeginTarget(int32_t, const std::vector<CPlayItem*>& items, CompositeTarget& target)
{
    const ScissorBox whole = m_damage.WholeBox();
    m_enabledScenes.clear();
    m_lastBox = m_capture.IsValid() ? PlanFrame(items) : whole;
    if (!m_capture.BeginFrame(m_lastBox == whole ? nullptr : &m_lastBox))
        return false;
    // With the box a composed frame left in the target.
    m_lastBox = m_capture.FrameBox();
    // The capture target is cleared (in the box) by BeginFrame.
    target = CompositeTarget{GetWidth(), GetHeight(), nullptr, GetPixelFormat(), CSceneManager::kRenderTargetCleared};
    return true;
}

int32_t CFrameBufferVirtual::EndTarget(int32_t frame, bool drawn, bool finished)
{
    // What the plan enabled serves this frame's draw only.
    m_enabledScenes.clear();
    int32_t result = 0;
    if (drawn) {
        if (m_damage.IsEnabled())
            m_damage.FinishFrame(frame, m_lastBox);
        bool queued = true;
        if (m_capture.PrefersDirectReads()) {
            // Read straight into a shared frame and published: no copy out of
            // a pixel-pack buffer, nor out of a capture slot by the copy run.
            queued = ReadIntoSharedFrame(frame, &result);
        } else {
            const COutputDamage::RowSpan rows = RowsToRefresh(m_capture.HeldByNextBuffer(), frame);
            if (m_capture.EndFrame(frame, rows.y, rows.rows))
                result = kOutputFrameRendered;
            m_readRows.fetch_add(m_capture.LastReadRows());
        }
        if (m_lastBox != m_damage.WholeBox())
            m_limitedFrames.fetch_add(1);
        if (!queued)
            return kOutputFrameEnded;
    }
    if (!DeliverCaptured(false))
        return kOutputFrameEnded;
    // The items have played to their end: the play ends after this frame.
    return result | (finished ? kOutputFrameEnded : 0);
}

ScissorBox CFrameBufferVirtual::PlanFrame(const std::vector<CPlayItem*>& items)
{
    if (!m_damage.IsEnabled())
        return m_damage.WholeBox();
    // The nodes take their enable state for the frame before they are
    // compared (the draw's own pass finds them so).
    for (CPlayItem* item : items) {
        if (CSceneGraph* scene = item ? item->GetScene() : nullptr) {
            PrepareOutputPass(*this, *scene, item->GetOutputFrame(), 0, GetWidth(), GetHeight(), OutputNodePass::kAll,
                              &m_cameraView);
            m_enabledScenes.emplace_back(scene, item->GetOutputFrame());
        }
    }
    return m_damage.Plan(*this, items);
}

COutputDamage::RowSpan CFrameBufferVirtual::RowsToRefresh(int32_t held, int32_t frame) const
{
    COutputDamage::RowSpan rows;
    if (!m_damage.IsEnabled() || !m_damage.RowsSince(held, frame, &rows))
        return m_damage.WholeRows();
    return rows;
}

bool CFrameBufferVirtual::RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass)
{
    if (CSceneGraph* scene = item.GetScene()) {
        // The damage plan enabled the nodes for this frame already: the
        // draw's first pass loads the camera's matrices that plan's camera
        // pass left and enables nothing twice.
        const auto planned = std::find(m_enabledScenes.begin(), m_enabledScenes.end(),
                                       std::pair<const CSceneGraph*, int32_t>{scene, item.GetOutputFrame()});
        const bool enabled = firstPass && field == 0 && planned != m_enabledScenes.end();
        if (enabled)
            m_enabledScenes.erase(planned);
        PrepareOutputPass(*this, *scene, item.GetOutputFrame(), field, GetWidth(), GetHeight(),
                          enabled ? OutputNodePass::kCameraOnly : OutputNodePass::kAll, enabled ? &m_cameraView : nullptr);
    }
    const bool finished = CFrameBufferWindow::RenderItem(item, frame, field, firstPass);
    // What the item's nodes cover as drawn, for the next frame's damage.
    if (firstPass && m_damage.IsEnabled())
        m_damage.Record(item);
    return finished;
}

int32_t CFrameBufferVirtual::WaitForEmptyCaptureSlot()
{
    int32_t index = -1;
    while (index < 0) {
        if (IsStopRequested() || m_abort.load())
            return -1;
        index = m_captureRing->GetEmpty(PeriodMs());
    }
    return index;
}

bool CFrameBufferVirtual::QueueCaptured(int32_t index, int32_t frame)
{
    CPixelBuffer* slot = m_captureRing->GetBuffer(index);
    slot->SetFrameTag(frame);
    FireFrameEventChain(frame, 4, 0);
    HRESULT queued = E_ABORT;
    while ((queued = m_captureRing->PutFull(index, PeriodMs())) == E_ABORT && !m_abort.load()) {
    }
    if (queued != S_OK)
        return false;
    m_delivered.fetch_add(1);
    return true;
}

int32_t CFrameBufferVirtual::WaitForEmptySharedFrame()
{
    int32_t index = -1;
    while (index < 0) {
        if (IsStopRequested() || m_abort.load())
            return -1;
        // Ahead of the display run by the most frames: the renderer waits
        // until it is nearly through them, then draws the next ones in a row.
        if (m_lead.WaitForRoom(LeadWaitMs()))
            index = m_sharedRing->GetEmpty(PeriodMs());
    }
    return index;
}

bool CFrameBufferVirtual::PlaysInTime() const
{
    // With a frame to spare ahead of the one the display run shows next, a
    // draw that waits (a movie frame still being decoded) is not late.
    return (m_outputState.load() & kStateUnpaced) == 0 && !m_lead.HasSpareFrame();
}

uint32_t CFrameBufferVirtual::LeadWaitMs() const
{
    // The time the display run takes to publish the frames a held renderer
    // waits for; a stop or the end of the run wakes it sooner.
    return PeriodMs() * static_cast<uint32_t>(CSharedFrameLead::kMostAhead - CSharedFrameLead::kResumeAt);
}

size_t CFrameBufferVirtual::SharedRowBytes() const
{
    return static_cast<size_t>(m_capture.Width()) * 4;
}

std::optional<COutputDamage::RowSpan> CFrameBufferVirtual::PaintedRowsOfFrame(int32_t frame)
{
    // A whole redraw's painted rows are known only once its pixels are
    // looked through (by the next frame, when it needs them).
    if (!m_damage.IsEnabled() || m_lastBox == m_damage.WholeBox())
        return std::nullopt;
    COutputDamage::RowSpan changed;
    const int32_t known = m_painted.KnownFrame();
    if (known >= 0 && m_damage.RowsSince(known, frame, &changed))
        return CPaintedRows::Unite(*m_painted.FrameRows(known), changed);
    // Else the newest shared frame's (looked through once) and the rows
    // changed since the frame it holds.
    const auto newest = static_cast<size_t>(m_newestShared);
    const int32_t newestFrame = m_newestShared >= 0 && newest < m_sharedHeld.size() ? m_sharedHeld[newest] : -1;
    const CPixelBuffer* source = newestFrame >= 0 ? m_sharedRing->GetBuffer(m_newestShared) : nullptr;
    const size_t bytes = SharedRowBytes() * static_cast<size_t>(m_capture.Height());
    if (!source || !source->GetMemory() || source->GetSize() < bytes || !m_damage.RowsSince(newestFrame, frame, &changed))
        return std::nullopt;
    const COutputDamage::RowSpan painted = m_painted.Of(newest, source->GetMemory(), SharedRowBytes(), m_capture.Height());
    return CPaintedRows::Unite(painted, changed);
}

COutputDamage::RowSpan CFrameBufferVirtual::RowsToReadInto(int32_t index, int32_t held, int32_t frame,
                                                           const std::optional<COutputDamage::RowSpan>& painted,
                                                           COutputDamage::ColumnSpan* columns)
{
    // Whole rows unless the held frame is known: the columns outside those
    // that changed since it are then right in the shared frame already.
    *columns = {0, m_capture.Width()};
    COutputDamage::RowSpan rows;
    if (m_damage.IsEnabled() && m_damage.RowsSince(held, frame, &rows, columns))
        return rows;
    *columns = {0, m_capture.Width()};
    // A shared frame that holds a frame not known here (each of the first
    // ones of a play): outside the rows painted in it or in the new frame
    // both are transparent black, so only those rows are brought up to date.
    CPixelBuffer* target = m_sharedRing->GetBuffer(index);
    const size_t stride = SharedRowBytes();
    const size_t bytes = stride * static_cast<size_t>(m_capture.Height());
    if (!painted || !target || !target->GetMemory() || target->GetSize() < bytes)
        return m_damage.WholeRows();
    const COutputDamage::RowSpan old = m_painted.Of(static_cast<size_t>(index), target->GetMemory(), stride,
                                                    m_capture.Height());
    const COutputDamage::RowSpan band = CPaintedRows::Unite(*painted, old);
    // Of those, the rows changed since the newest shared frame are read
    // back; the rest are the newest shared frame's, copied from it.
    const auto newest = static_cast<size_t>(m_newestShared);
    const int32_t newestFrame = m_newestShared >= 0 && m_newestShared != index && newest < m_sharedHeld.size()
                                    ? m_sharedHeld[newest]
                                    : -1;
    const CPixelBuffer* source = newestFrame >= 0 ? m_sharedRing->GetBuffer(m_newestShared) : nullptr;
    COutputDamage::RowSpan changed;
    if (!source || !source->GetMemory() || source->GetSize() < bytes ||
        !m_damage.RowsSince(newestFrame, frame, &changed))
        return band;
    CopyBandOutside(target->GetMemory(), source->GetMemory(), stride, band, changed);
    return changed;
}

bool CFrameBufferVirtual::ComposeIntoSharedFrame(CPixelBuffer& target, const COutputDamage::RowSpan& rows,
                                                 const COutputDamage::ColumnSpan& columns)
{
    if (!m_capture.ComposesInMemory() || !m_damage.IsEnabled())
        return false;
    // Only the frame's box is written: what the shared frame lacks must lie
    // in it (the rest of the shared frame is this frame's already).
    const ScissorBox& box = m_lastBox;
    const bool inside = rows.rows <= 0 || columns.columns <= 0
                        || (rows.y >= box[1] && rows.y + rows.rows <= box[1] + box[3] && columns.x >= box[0]
                            && columns.x + columns.columns <= box[0] + box[2]);
    const size_t stride = SharedRowBytes();
    if (!inside || !target.GetMemory() || target.GetSize() < stride * static_cast<size_t>(m_capture.Height()))
        return false;
    DeferredColour::Frame composed;
    if (!m_capture.TakeComposedFrame(&composed))
        return false;
    WriteComposedBand(target.GetMemory(), stride, m_capture.Height(), composed);
    m_composedFrames.fetch_add(1);
    return true;
}

bool CFrameBufferVirtual::ReadIntoSharedFrame(int32_t frame, int32_t* result)
{
    const int32_t index = m_sharedRing ? WaitForEmptySharedFrame() : -1;
    CPixelBuffer* target = index >= 0 ? m_sharedRing->GetBuffer(index) : nullptr;
    if (!target || !target->GetMemory()) {
        m_capture.EndFrameInto(nullptr, 0);
        if (target)
            m_sharedRing->PutEmpty(index);
        return false;
    }
    // Without shared frames (refused) the ring is the play's own memory and
    // nothing is published.
    CFrameBufferSharedMemory* memory = HasSharedFrames() ? GetSharedMemory() : nullptr;
    // The shared frame keeps the frame it held; only the rows changed since
    // then are read, while readers skip the frame.
    const auto slotIndex = static_cast<size_t>(index);
    const int32_t held = slotIndex < m_sharedHeld.size() ? m_sharedHeld[slotIndex] : -1;
    if (memory) {
        // Another path wrote the shared frames since this output last did
        // (a still drawn into frame 0, a plug-in's frames, the copy run):
        // what is known of their painted rows no longer holds.
        if (memory->WriteCount() != m_ownSharedWrites)
            m_painted.Reset(m_sharedHeld.size());
        memory->BeginWrite(index);
        m_ownSharedWrites = memory->WriteCount();
    }
    const std::optional<COutputDamage::RowSpan> painted = PaintedRowsOfFrame(frame);
    m_painted.SetFrame(frame, painted);
    COutputDamage::ColumnSpan columns;
    const COutputDamage::RowSpan rows = RowsToReadInto(index, held, frame, painted, &columns);
    bool read = ComposeIntoSharedFrame(*target, rows, columns);
    if (!read) {
        read = m_capture.EndFrameInto(target->GetMemory(), target->GetSize(), rows.y, rows.rows, columns.x,
                                      columns.columns);
        m_readRows.fetch_add(m_capture.LastReadRows());
    }
    if (slotIndex < m_sharedHeld.size())
        m_sharedHeld[slotIndex] = read ? frame : -1;
    m_painted.Set(slotIndex, read ? painted : std::nullopt);
    m_newestShared = read ? index : -1;
    target->SetFrameTag(read ? frame : -1);
    if (memory)
        memory->EndWrite(index, target->GetFrameTag());
    if (!read) {
        CLogger::Instance().Log(7, "FB", "FB%d: a frame could not be read back", GetNumber());
        m_sharedRing->PutEmpty(index);
        return true;
    }
    *result = kOutputFrameRendered;
    FireFrameEventChain(frame, 4, 0);
    m_delivered.fetch_add(1);
    return QueueSharedFrame(index);
}

bool CFrameBufferVirtual::DeliverCaptured(bool flush)
{
    if (!m_captureRing)
        return false;
    while (m_capture.HasCompleted(flush)) {
        const int32_t index = WaitForEmptyCaptureSlot();
        if (index < 0) {
            m_capture.Discard();
            return false;
        }
        m_currentSlot = m_captureRing->GetBuffer(index);
        uint8_t* address = nullptr;
        int32_t frame = -1;
        // The slot keeps the frame it held; only the rows changed since then
        // are copied.
        const auto slotIndex = static_cast<size_t>(index);
        const int32_t held = slotIndex < m_captureHeld.size() ? m_captureHeld[slotIndex] : -1;
        const COutputDamage::RowSpan rows = RowsToRefresh(held, m_capture.OldestQueuedFrame());
        if (Succeeded(GetCaptureTarget(0, &address)))
            frame = m_capture.TakeCompleted(address, m_currentSlot->GetSize(), rows.y, rows.rows);
        FinishCaptureStrip(0);
        if (slotIndex < m_captureHeld.size())
            m_captureHeld[slotIndex] = frame;
        m_currentSlot = nullptr;
        if (frame < 0) {
            CLogger::Instance().Log(7, "FB", "FB%d: a frame could not be read back", GetNumber());
            m_captureRing->PutEmpty(index);
            continue;
        }
        if (!QueueCaptured(index, frame))
            return false;
    }
    return true;
}

HRESULT CFrameBufferVirtual::GetCaptureTarget(int32_t, uint8_t** address)
{
    if (!m_currentSlot)
        return E_INVALIDARG;
    if (address)
        *address = m_currentSlot->GetMemory();
    return S_OK;
}

HRESULT CFrameBufferVirtual::FinishCaptureStrip(int32_t)
{
    return m_currentSlot ? S_OK : E_INVALIDARG;
}

bool CFrameBufferVirtual::FinishOutput(int32_t framesPlayed, uint32_t flags)
{
    DeliverCaptured(true);
    m_frameLimit.store(framesPlayed);
    if (flags & kFinishAfterShown) {
        WaitForRunEvent(m_playComplete);
        // The display run says its play is complete before it ends (and
        // ends the copy run): the play is over when it has ended, so that a
        // resize or a new play right after is never taken for a change under
        // a running play.
        m_displayWorker.WaitIdle(kIdleWaitMs);
        if (flags & kFinishCancelled)
            m_frameLimit.store(0);
    }
    // The playout thread's mask resources go with its context.
    ReleaseMaskingData();
    m_contexts.ReleaseCurrent();
    return true;
}

bool CFrameBufferVirtual::RedrawOutput(bool skipRender)
{
    if (IsRunning() || IsPlaying())
        return false;
    bool rendered = false;
    FitWindowPixels();
    if (!skipRender) {
        CS own;
        const int32_t number = RasterNumber(&own);
        FollowAntialias();
        if (m_contexts.SizePBufferContext(number, own, false)) {
            SetRenderingMarks(true);
            if (m_capture.Create(GetWidth(), GetHeight(), 0, GetPixelFormat()) && m_capture.BeginFrame()) {
                std::vector<CPlayItem*> items;
                if (CSceneManager* output = GetOutputSceneManager())
                    output->GetPlayMapItems(items);
                if (CSceneGraph* scene = GetScene())
                    scene->UpdatePlayableFlag(true);
                SetTransportMode(0);
                RenderOutputItems(*this, items);
                m_capture.EndFrame(GetCurrentFrame());
                rendered = m_capture.TakeCompleted(PixelBuffer().data(), PixelBuffer().size()) >= 0;
                m_capture.Discard();
            }
            ReportStreamError();
            SetRenderingMarks(false);
        }
        m_contexts.ReleaseCurrent();
    }
    DrawToWindow(GetPixelBuffer().data(), GetWidth(), GetHeight());
    return rendered;
}

bool CFrameBufferVirtual::RenderPreviewFrame(uint8_t* pixels, int32_t width, int32_t height, uint32_t format)
{
    if (!pixels || width != GetWidth() || height != GetHeight())
        return false;
    CS own;
    const int32_t number = RasterNumber(&own);
    // A running play holds the primary: its contexts follow at the next prepare.
    if (!IsRunning() && !IsPlaying())
        FollowAntialias();
    // The alternate context needs a primary one beside it.
    if (!m_contexts.GetPrimary()) {
        if (!m_contexts.SizePBufferContext(number, own, false))
            return false;
        m_contexts.ReleaseCurrent();
    }
    if (!m_contexts.SizePBufferContext(number, own, false, true))
        return false;
    std::vector<CPlayItem*> items;
    CSceneManager* canvas = GetCanvasSceneManager();
    if (CPlayItem* item = canvas ? canvas->GetCurrentItem() : nullptr)
        items.push_back(item);
    else if (CSceneManager* output = GetOutputSceneManager())
        output->GetPlayMapItems(items);
    bool rendered = false;
    {
        COutputFrameCapture capture;
        if (capture.Create(width, height, 0, format) && capture.BeginFrame()) {
            // Not through the compositor: a preview is read through its own capture, with no
            // field mask, overlay or input events.
            for (CPlayItem* item : items)
                RenderItem(*item, GetCueFrame(), 0, false);
            rendered = capture.EndFrame(GetCueFrame()) &&
                       capture.TakeCompleted(pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4) >= 0;
        }
        ReleaseMaskingData();
        capture.Destroy();
    }
    m_contexts.ReleaseCurrent();
    return rendered;
}

CPBufferContext* CFrameBufferVirtual::GetRenderContext(bool create)
{
    CS own;
    const int32_t number = RasterNumber(&own);
    return m_contexts.GetRenderContext(create, number, own);
}

int32_t CFrameBufferVirtual::DeletePBuffer()
{
    if (IsRunning() || IsPlaying())
        return kOutputBusy;
    if (CPBufferContext* primary = m_contexts.GetPrimary()) {
        if (!primary->MakeCurrent(true))
            return kOutputBusy;
        ReleaseMaskingData();
        m_capture.Destroy();
        m_contexts.ReleaseCurrent();
    }
    return m_contexts.DeletePBuffer();
}

void CFrameBufferVirtual::FollowAntialias()
{
    const int32_t mode = GetAntialiasSetting();
    if (mode == m_contexts.GetAntialias())
        return;
    if (CPBufferContext* primary = m_contexts.GetPrimary()) {
        // Held by another thread: the contexts follow at a later sizing.
        if (!primary->MakeCurrent(true))
            return;
        ReleaseMaskingData();
        m_capture.Destroy();
        m_contexts.ReleaseCurrent();
    }
    m_contexts.SetAntialias(mode);
}

const void* CFrameBufferVirtual::GetPreviewContext() const
{
    return m_contexts.GetAlternate();
}

bool CFrameBufferVirtual::ShowPicture(const uint8_t* pixels)
{
    if (IsRunning())
        return false;
    if (!pixels)
        return RedrawOutput(false);
    FitWindowPixels();
    std::vector<uint8_t>& picture = PixelBuffer();
    std::copy(pixels, pixels + picture.size(), picture.begin());
    DrawToWindow(picture.data(), GetWidth(), GetHeight());
    return true;
}

// The window's picture is the buffer's picture size; a size set apart from
// the video standard (SetPictureSize) is taken here, while nothing plays,
// so that a still or a redraw never reads or writes past either picture.
void CFrameBufferVirtual::FitWindowPixels()
{
    SizePixelBuffer(static_cast<size_t>(std::max(GetWidth(), 0)) * static_cast<size_t>(std::max(GetHeight(), 0)) * 4);
}

bool CFrameBufferVirtual::ReadOutputImage(uint8_t* pixels, size_t bytes)
{
    // What the output shows is what its window drew last: the last frame
    // of a play, a redraw or a still.
    const CVirtualOutputWnd* window = GetOutputWindow();
    const size_t own = static_cast<size_t>(std::max(GetWidth(), 0)) * static_cast<size_t>(std::max(GetHeight(), 0)) * 4;
    if (!window || !pixels || bytes == 0 || bytes != own)
        return false;
    return window->CopyFrame(pixels, GetWidth(), GetHeight());
}

int32_t CFrameBufferVirtual::ShowOutputWindow(int32_t command)
{
    if (IsHidden())
        return 0;
    CVirtualOutputWnd* window = GetOutputWindow();
    if (!window || !window->IsAlive())
        Open(1, 0, 0);
    return CFrameBufferWindow::ShowOutputWindow(command);
}

int32_t CFrameBufferVirtual::CreateOutputWindow(const QRect* rect, uint32_t flags)
{
    if (!GetOutputWindow())
        SetOutputWindow(std::make_unique<CVirtualOutputWnd>(QStringLiteral("Virtual Output"), this));
    CVirtualOutputWnd* window = GetOutputWindow();
    // A window made while frames are pushed into it (a play, a redraw)
    // leaves the painting to them.
    if ((flags & 1) || IsRunning() || HasRenderingMarks())
        window->SetSelfPaint(false);
    if (window->IsAlive())
        return 0;
    return window->Create(QStringLiteral("Frame Buffer %1").arg(GetNumber()), rect) ? 1 : 0;
}

void CFrameBufferVirtual::ToggleOutputWindow()
{
    if (!IsOutputWindowVisible()) {
        ShowOutputWindow(CVirtualOutputWnd::kShow);
        if (CVirtualOutputWnd* window = GetOutputWindow(); window && window->IsMinimized())
            window->Show(CVirtualOutputWnd::kRestore);
    } else {
        ShowOutputWindow(CVirtualOutputWnd::kHide);
    }
}

void CFrameBufferVirtual::SetOutputState(uint32_t word)
{
    m_outputState.store(word);
    if (CVirtualOutputWnd* window = GetOutputWindow())
        window->Show((word & kStateHidden) ? CVirtualOutputWnd::kHide : CVirtualOutputWnd::kShow);
}

void CFrameBufferVirtual::SetHidden(bool hidden)
{
    SetOutputState(hidden ? (m_outputState.load() | kStateHidden) : (m_outputState.load() & ~kStateHidden));
}

void CFrameBufferVirtual::AddFrameSink(IOutputFrameSink* sink)
{
    AddOutputConsumer(sink);
}

void CFrameBufferVirtual::RemoveFrameSink(IOutputFrameSink* sink)
{
    RemoveOutputConsumer(sink);
}

} // namespace orvia
