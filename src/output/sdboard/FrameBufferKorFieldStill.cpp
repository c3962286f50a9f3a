// CFrameBufferKor: a still shown out of the board's field memory. While
// another output plays, the still does not go as a picture blit: it is one
// frame of the animation source, which the field writer writes into both
// field buffers after a BA for two fields.

#include "output/sdboard/FrameBufferKor.h"

#include "output/FrameBufferManager.h"
#include "output/framebuffer/CaptureFrameItem.h"
#include "output/framebuffer/MemorySrc.h"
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
    if (!m_interface || !pixels || !m_animationSource || !m_interface->PrepareFieldMemory())
        return false;
    // A cancel left from an earlier play would make the writer wait on
    // negated frames for ever.
    SetCancelRequested(false);
    m_animationSource->SetFrameCount(m_animationSource->GetTotalFrames());
    CCaptureFrameItem* item = TakeStillFrame();
    if (!item)
        return false;
    std::memcpy(item->GetPixels(), pixels, static_cast<size_t>(GetWidth()) * static_cast<size_t>(GetHeight()) * 4);
    item->SetFrameNumber(0);
    m_interface->SetFieldSource(m_animationSource.get(), true);
    m_animationSource->QueueFrame(item);
    bool started = false;
    for (int32_t attempt = 0; attempt < kFieldStillStartTries && !started; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(kFieldStillRetryMs));
        started = m_interface->StartPlay(1, false);
    }
    if (started) {
        ThreadEvent& complete = m_interface->PlayComplete();
        int32_t waits = 0;
        while (!complete.Wait(kFieldStillPassWaitMs)) {
            if (IsCancelRequested() || ++waits >= kFieldStillPassWaits) {
                CLogger::Instance().Log(7, "BLIXCmd", "FB%d still through field memory ended early", GetNumber());
                m_interface->StopFieldWriter();
                complete.Wait(kFieldStillCancelWaitMs);
                break;
            }
        }
    }
    // Whatever the writer did not take goes back to the pool.
    m_animationSource->SetFrameCount(m_animationSource->GetTotalFrames());
    m_interface->SetFieldSource(m_preloadSource.get(), false);
    return started;
}

} // namespace orvia
