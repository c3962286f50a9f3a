// CFrameBufferKor: a still or a cut effect shown out of the board's field
// memory. While another output plays, a still does not go as a picture
// blit: it is one frame of the animation source, which the field writer
// writes into both field buffers after a BA for two fields. A take's cut
// transition (and the picture under a crawl or roll the board scrolls, when
// the output has a cut effect) goes frame by frame through the same source.

#include "output/sdboard/FrameBufferKor.h"

#include "output/FrameBufferManager.h"
#include "output/framebuffer/CaptureFrameItem.h"
#include "output/framebuffer/MemorySrc.h"
#include "output/OutputConsumer.h"
#include "gl/PBufferContext.h"
#include "output/sdboard/BlixInterface.h"
#include "platform/log/Logger.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace orvia {

namespace {

// A free frame is waited for this many times, 100 ms each.
constexpr int32_t kFieldStillFrameTries = 30;
constexpr uint32_t kFieldStillFrameWaitMs = 100;
// The start is tried this many times, 100 ms apart.
constexpr int32_t kFieldStillStartTries = 11;
constexpr int32_t kFieldStillRetryMs = 100;
// The pass of one frame is waited for at most this many times 100 ms.
constexpr int32_t kFieldStillPassWaits = 30;
constexpr uint32_t kFieldStillPassWaitMs = 100;
constexpr uint32_t kFieldStillCancelWaitMs = 150;
// An effect's pass is given three waits more for each of its frames.
constexpr int32_t kFieldStillWaitsPerFrame = 3;
constexpr uint32_t kFieldStillBgra = kFrameFormatBgra;
constexpr uint32_t kFieldStillRgba = kFrameFormatRgba;

} // namespace

bool CFrameBufferKor::IsAnotherOutputPlaying() const
{
    IFrameBufferManager* manager = GetManager();
    if (!manager)
        return false;
    const int32_t count = manager->GetCount();
    for (int32_t number = 0; number <= count; ++number) {
        auto* output = dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(number));
        if (output && output != this && output->IsRunning())
            return true;
    }
    return false;
}

CCaptureFrameItem* CFrameBufferKor::TakeStillFrame()
{
    for (int32_t tries = 0; tries < kFieldStillFrameTries; ++tries) {
        if (CCaptureFrameItem* item = m_animationSource->GetFreeFrame())
            return item;
        m_animationSource->WaitForReturnedFrame(kFieldStillFrameWaitMs);
    }
    return nullptr;
}

bool CFrameBufferKor::PlayStillThroughFieldMemory(const uint32_t* pixels)
{
    return pixels && PlayThroughFieldMemory(pixels, true);
}

bool CFrameBufferKor::RenderEffectFrame(int32_t a, int32_t b, int32_t c, int32_t d)
{
    // A running play draws the transition in its own frames.
    if (IsRunning() || !m_interface || !m_interface->IsBooted())
        return CSimulatedFrameBuffer::RenderEffectFrame(a, b, c, d);
    return PlayThroughFieldMemory(nullptr, false);
}

bool CFrameBufferKor::QueueFieldMemoryFrames(const uint32_t* pixels, bool still, int32_t frames, bool* started)
{
    const size_t bytes = static_cast<size_t>(GetWidth()) * static_cast<size_t>(GetHeight()) * 4;
    const uint32_t format = GetPixelFormat() == kFieldStillBgra ? kFieldStillBgra : kFieldStillRgba;
    for (int32_t n = 0; n <= frames && !IsCancelRequested(); ++n) {
        CCaptureFrameItem* item = TakeStillFrame();
        if (!item)
            return false;
        if (still)
            std::memcpy(item->GetPixels(), pixels, bytes);
        else if (!RenderCutEffectFrame(n, reinterpret_cast<uint8_t*>(item->GetPixels()), format))
            std::memset(item->GetPixels(), 0, bytes);
        item->SetFrameNumber(n);
        m_animationSource->QueueFrame(item);
        for (int32_t attempt = 0; attempt < kFieldStillStartTries && !*started; ++attempt) {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(kFieldStillRetryMs));
            // An effect's first frame is in the field buffers before the board is told.
            *started = m_interface->StartPlay(frames + 1, !still);
        }
        if (!*started)
            return false;
    }
    return true;
}

bool CFrameBufferKor::PlayThroughFieldMemory(const uint32_t* pixels, bool still)
{
    if (!m_interface || !m_animationSource || (still && !pixels))
        return false;
    if (m_interface->IsTransferPlaying())
        m_interface->StopTransferPlayback();
    if (!m_interface->PrepareFieldMemory())
        return false;
    SetHardwareBusy(true);
    CPBufferContext* context = GetRenderContext(false);
    const bool madeCurrent = !still && context && !context->IsCurrent() && context->MakeCurrent(true);
    const int32_t frames = still ? 0 : PrepareCutEffect();
    bool started = false;
    if (still || frames > 0) {
        // A cancel left from an earlier play would make the writer wait on
        // negated frames for ever.
        SetCancelRequested(false);
        m_animationSource->SetFrameCount(m_animationSource->GetTotalFrames());
        m_interface->SetFieldSource(m_animationSource.get(), true);
        const bool queued = QueueFieldMemoryFrames(pixels, still, frames, &started);
        if (madeCurrent)
            context->MakeCurrent(false);
        if (started) {
            ThreadEvent& complete = m_interface->PlayComplete();
            const int32_t waits = kFieldStillPassWaits + (frames + 1) * kFieldStillWaitsPerFrame;
            int32_t waited = 0;
            if (!queued)
                m_interface->SetFieldLimit(0);
            while (!complete.Wait(kFieldStillPassWaitMs)) {
                if (IsCancelRequested() || ++waited >= waits) {
                    CLogger::Instance().Log(7, "BLIXCmd", "FB%d play through field memory ended early", GetNumber());
                    m_interface->StopFieldWriter();
                    complete.Wait(kFieldStillCancelWaitMs);
                    break;
                }
            }
            // The board shows the effect's last frame now.
            if (!still && queued && !IsCancelRequested())
                ReportBoardFrameChanged(GetCurrentFrame());
        }
        // Whatever the writer did not take goes back to the pool.
        m_animationSource->SetFrameCount(m_animationSource->GetTotalFrames());
        m_interface->SetFieldSource(m_preloadSource.get(), false);
    } else if (madeCurrent) {
        context->MakeCurrent(false);
    }
    SetHardwareBusy(false);
    return started;
}

} // namespace orvia
