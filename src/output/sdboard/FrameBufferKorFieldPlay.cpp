// CFrameBufferKor: a play out of the board's field memory. The play loop
// draws its frames into the preload source (DeliverFrame); the start hands
// that source to the board's field writer and sends BA, the end tells the
// writer how many frames there were and waits until it has shown them.

#include "output/sdboard/FrameBufferKor.h"

#include "output/framebuffer/MemorySrc.h"
#include "output/sdboard/BlixInterface.h"
#include "output/ports/OutputMainWindow.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "platform/log/Logger.h"

#include <chrono>
#include <thread>

namespace orvia {

namespace {

constexpr int32_t kKorStartTries = 10;
constexpr int32_t kKorStartRetryMs = 100;
constexpr uint32_t kKorEndWaitPerFrameMs = 40;
constexpr uint32_t kKorCancelWaitMs = 150;
// Waits in a row without a frame shown before the end stops waiting.
constexpr int32_t kKorStalledWaits = 5;

} // namespace

bool CFrameBufferKor::StartBoardPlayback()
{
    if (!m_interface)
        return false;
    for (int32_t attempt = 0; attempt < kKorStartTries; ++attempt) {
        if (m_interface->StartPlay(-1, false))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kKorStartRetryMs));
    }
    SetErrorMessage(QStringLiteral("FB%1 DID NOT START!").arg(GetNumber()));
    return false;
}

bool CFrameBufferKor::StartOutput(int32_t limit)
{
    CSimulatedFrameBuffer::StartOutput(limit);
    m_boardStarted = false;
    m_playStartFrame = GetCurrentFrame();
    m_cutEffectPlayed = HasCutEffectNow();
    if (!m_interface || !m_preloadSource || !m_interface->PrepareFieldMemory())
        return false;
    // The play loop holds a paused frame itself (it draws no new one), so
    // the board's pause list starts empty: the writer shows the held frame
    // until the next one comes.
    m_interface->ClearPauses();
    m_interface->SetFieldSource(m_preloadSource.get(), false);
    m_boardStarted = StartBoardPlayback();
    return m_boardStarted;
}

void CFrameBufferKor::PaceFrame(int32_t frame)
{
    // The board's fields pace a play out of field memory.
    if (!m_boardStarted)
        CSimulatedFrameBuffer::PaceFrame(frame);
}

bool CFrameBufferKor::FinishOutput(int32_t framesPlayed, uint32_t flags)
{
    if (m_boardStarted && m_interface) {
        // A finish after the frames are shown (the software play loop's, the
        // scene manager's) lets the writer show every frame drawn first: a
        // cancel then is the buffer's own request.
        const bool afterShown = (flags & kFinishAfterShown) != 0;
        const bool cancelled = ((flags & kFinishCancelled) != 0 && !afterShown) || IsCancelRequested();
        m_cutEffectPlayed = m_cutEffectPlayed || HasCutEffectNow();
        m_interface->SetFieldLimit(cancelled ? 0 : framesPlayed);
        ThreadEvent& complete = m_interface->PlayComplete();
        const uint32_t step = kKorEndWaitPerFrameMs * static_cast<uint32_t>(GetQueuedFrameCount());
        int32_t stalled = 0;
        int32_t shown = m_interface->GetPlayedFrames();
        while (!complete.Wait(step)) {
            if (IsCancelRequested()) {
                m_interface->SetFieldLimit(0);
                complete.Wait(kKorCancelWaitMs);
                break;
            }
            const int32_t now = m_interface->GetPlayedFrames();
            stalled = now == shown ? stalled + 1 : 0;
            shown = now;
            if (stalled >= kKorStalledWaits) {
                CLogger::Instance().Log(7, "BLIXCmd", "FB%d field writer showed %d of %d frames", GetNumber(), now,
                                        framesPlayed);
                CancelPlay();
                complete.Wait(kKorCancelWaitMs);
                break;
            }
        }
        if (m_preloadSource)
            m_preloadSource->SetFrameCount(m_preloadSource->GetTotalFrames());
        m_boardStarted = false;
        // The board shows the cut effect's last frame now.
        if (m_cutEffectPlayed && !cancelled)
            ReportBoardFrameChanged(m_playStartFrame);
        m_cutEffectPlayed = false;
    }
    const bool finished = CSimulatedFrameBuffer::FinishOutput(framesPlayed, flags);
    m_playContext.End();
    return finished;
}

bool CFrameBufferKor::HasCutEffectNow() const
{
    return GetCurrentEffect(true) != nullptr || GetCurrentEffect(false) != nullptr;
}

void CFrameBufferKor::ReportBoardFrameChanged(int32_t previous) const
{
    if (IOutputMainWindow* window = Service<IOutputMainWindow>())
        window->SendOutputMessage(GetNumber(), msg::UWM_BOARD_FRAME_CHANGED, previous, nullptr, QString());
}

void CFrameBufferKor::CancelPlay()
{
    if (!m_interface || !m_interface->IsFieldPlaybackRunning())
        return;
    m_interface->StopFieldWriter();
}

} // namespace orvia
