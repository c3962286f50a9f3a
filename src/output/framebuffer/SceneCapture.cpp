#include "output/framebuffer/SceneCapture.h"

#include "media/playrange/PlayRangePixelRing.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"
#include "output/scenes/OutputPlayThread.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"

#include <chrono>
#include <vector>

namespace orvia {

namespace {

constexpr HRESULT kSceneCaptureRingBusy = static_cast<HRESULT>(0x80004004u); // E_ABORT
constexpr uint32_t kSceneCaptureDefaultWaitMs = 33;

// One frame period in whole milliseconds (a frame at 30 frames a second
// for a buffer without a rate).
uint32_t SceneCapturePeriodMs(double rate)
{
    return rate >= 1.0 ? static_cast<uint32_t>(1000.0 / rate) : kSceneCaptureDefaultWaitMs;
}

} // namespace

CSceneCapture::CSceneCapture(CFrameBuffer& buffer) : m_buffer(buffer) {}

CSceneCapture::~CSceneCapture()
{
    Stop();
}

bool CSceneCapture::IsCaptureSize(int32_t width, int32_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
}

int32_t CSceneCapture::TargetSide(int32_t size)
{
    return (size + kTargetStep - 1) / kTargetStep * kTargetStep;
}

bool CSceneCapture::Prepare(int32_t width, int32_t height, CPlayItem& item)
{
    if (!IsCaptureSize(width, height))
        return false;
    // A play still running belongs to the capture before: it ends first.
    RequestEnd(true);
    {
        std::lock_guard lock(m_threadLock);
        if (m_thread) {
            m_thread->Quit();
            m_thread.reset();
        }
    }
    m_item.store(nullptr);
    if (!m_ring)
        m_ring = std::make_unique<CPlayRangePixelRing>();
    if (!m_ring->Create(width, height, kBytesPerPixel, kRingMode, kRingSlots)) {
        CLogger::Instance().Log(7, "FB", "Cannot create ring buffer for PlayRange\n");
        m_ring.reset();
        return false;
    }
    m_width.store(width);
    m_height.store(height);
    m_item.store(&item);
    RequestEnd(false);
    return true;
}

IPlayRangeRing* CSceneCapture::Ring(const CPlayItem* item) const
{
    return item && m_item.load() == item ? m_ring.get() : nullptr;
}

bool CSceneCapture::Start()
{
    CPlayItem* item = m_item.load();
    if (!item || !item->GetScene() || !m_ring || m_running.load() || m_buffer.IsPlaying())
        return false;
    {
        std::lock_guard lock(m_targetLock);
        m_target = TargetState::Waiting;
    }
    m_endRequested.store(false);
    // The buffer plays from here until the play ends.
    m_running.store(true);
    m_buffer.SetPlaying(true);
    {
        std::lock_guard lock(m_threadLock);
        if (!m_thread)
            m_thread = std::make_unique<COutputPlayThread>([this](COutputPlayThread& thread) { RunPlay(thread); },
                                                           [] {}, ThreadPriority::Normal);
        m_thread->Resume();
    }
    std::unique_lock lock(m_targetLock);
    m_targetReported.wait_for(lock, std::chrono::milliseconds(kTargetWaitMs),
                              [this] { return m_target != TargetState::Waiting; });
    if (m_target == TargetState::Made)
        return true;
    // Not made in time: the play is told to end when it gets that far.
    m_endRequested.store(true);
    return false;
}

void CSceneCapture::RequestEnd(bool on)
{
    m_endRequested.store(on);
}

void CSceneCapture::Stop()
{
    RequestEnd(true);
    std::unique_ptr<COutputPlayThread> thread;
    {
        std::lock_guard lock(m_threadLock);
        thread = std::move(m_thread);
    }
    if (thread)
        thread->Quit();
    m_item.store(nullptr);
}

void CSceneCapture::ForgetItem(const CPlayItem* item)
{
    CPlayItem* expected = const_cast<CPlayItem*>(item);
    if (item && m_item.compare_exchange_strong(expected, nullptr))
        RequestEnd(true);
}

void CSceneCapture::ReportTarget(TargetState state)
{
    {
        std::lock_guard lock(m_targetLock);
        m_target = state;
    }
    m_targetReported.notify_all();
}

bool CSceneCapture::ShouldStop(const COutputPlayThread& thread) const
{
    return m_endRequested.load() || thread.IsQuitting();
}

void CSceneCapture::EndPlay()
{
    m_running.store(false);
    m_buffer.SetPlaying(false);
}

void CSceneCapture::RunPlay(COutputPlayThread& thread)
{
    // The item is touched only once BeginCaptureRender has claimed it.
    CPlayItem* item = m_item.load();
    // A play that cannot start has ended before Start hears of it.
    if (!item || ShouldStop(thread)) {
        EndPlay();
        ReportTarget(TargetState::Failed);
        return;
    }
    const int32_t width = m_width.load();
    const int32_t height = m_height.load();
    CFrameBufferObject raster(QStringLiteral("Scene capture"));
    CFrameBufferObject scaled(QStringLiteral("Scene capture scaled"));
    const SceneCaptureTargets target{raster, scaled};
    if (!m_buffer.m_state->BeginCaptureRender(*item, target, TargetSide(width), TargetSide(height))) {
        CLogger::Instance().Log(7, "FB", "FB%d: no render target of %d x %d for a capture", m_buffer.GetNumber(),
                                TargetSide(width), TargetSide(height));
        m_buffer.m_state->EndCaptureRender(*item, target);
        EndPlay();
        ReportTarget(TargetState::Failed);
        return;
    }
    ReportTarget(TargetState::Made);
    try {
        PlayFrames(thread, *item, target);
    } catch (...) {
        CLogger::Instance().Log(15, "FB", "FB%d: the capture play caught an exception", m_buffer.GetNumber());
    }
    m_buffer.m_state->EndCaptureRender(*item, target);
    EndPlay();
}

void CSceneCapture::PlayFrames(COutputPlayThread& thread, CPlayItem& item, const SceneCaptureTargets& target)
{
    CSceneGraph& scene = *item.GetScene();
    const int32_t width = m_width.load();
    const int32_t height = m_height.load();
    const uint32_t wait = SceneCapturePeriodMs(m_buffer.GetFrameRate());
    const int32_t field = m_buffer.GetFieldWord();
    // With the capture options the positions run through the scene's
    // playback table, else they are the scene's own frames.
    const bool mapped = scene.GetCaptureOptions();
    const int32_t mappedLength = mapped ? scene.GetCaptureLength() : 0;
    const int32_t end = mappedLength > 0 ? mappedLength : scene.GetMaxEndFrame() + 1;
    const int32_t first = mapped ? scene.GetCapturePosition() : m_buffer.GetCurrentFrame();
    for (int32_t position = first; position < end && !ShouldStop(thread); ++position) {
        uint8_t* slot = nullptr;
        while (!slot && !ShouldStop(thread))
            slot = m_ring->GetEmpty(wait);
        if (!slot)
            break;
        const int32_t frame = mapped ? scene.MapCaptureFrame(position, nullptr) : position;
        if (!m_buffer.m_state->RenderCaptureFrame(item, frame, target, width, height, slot)) {
            // A frame that cannot be drawn ends the play: the client's wait
            // sees the buffer stop and reports the stream error.
            CLogger::Instance().Log(7, "FB", "FB%d: capture frame %d not drawn", m_buffer.GetNumber(), frame);
            m_ring->PutEmpty(slot);
            break;
        }
        while (m_ring->PutFull(slot, CSceneManager::PlayRangeTag(field, frame), wait) == kSceneCaptureRingBusy
               && !ShouldStop(thread)) {
        }
    }
}

} // namespace orvia
