// The two worker runs of the virtual output: the copy of captured frames into
// the shared frames, and the paced showing of the shared frames.

#include "output/framebuffer/OutputConsumerList.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/preview/FrameBufferPreview.h"
#include "output/virtual/FrameBufferVirtual.h"

#include "media/ipc/FastMemCopy.h"
#include "output/virtual/OutputFrameSink.h"
#include "platform/log/Logger.h"
#include "platform/timer/MonotonicSleep.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

namespace orvia {

namespace {

using Clock = std::chrono::steady_clock;

// The copy run waits for a captured frame without a time-out: the end of
// the runs aborts the capture ring (AbortRuns, the only place the abort
// flag is set), which ends the wait at once. Frames read straight into the
// shared frames never come through the ring, and the run then sleeps
// through the play instead of waking to look.
constexpr uint32_t kCopyRunCaptureWaitMs = CRingBuffer::kWaitForever;

} // namespace

bool CFrameBufferVirtual::FailRun(const char* what, bool didSomething)
{
    CLogger::Instance().Log(7, "FB", "FB%d: %s", GetNumber(), what);
    AbortRuns();
    SetStopRequested(true);
    SetErrorMessage(QStringLiteral("PLAY ABORTED - CRITICAL ERROR"));
    m_cueComplete.Set(); // StartOutput cannot stay blocked
    return didSomething;
}

bool CFrameBufferVirtual::CopyFrames()
{
    const uint32_t period = PeriodMs();
    bool copied = false;
    while (!m_abort.load()) {
        CPixelRingBuffer* captureRing = m_captureRing.get();
        CPixelRingBuffer* sharedRing = m_sharedRing.get();
        if (!captureRing || !sharedRing)
            return FailRun("the copy has no rings", copied);
        const int32_t captured = captureRing->GetFull(kCopyRunCaptureWaitMs);
        if (captured < 0)
            continue;
        int32_t shared = -1;
        while (!m_abort.load() && shared < 0)
            shared = m_lead.WaitForRoom(LeadWaitMs()) ? sharedRing->GetEmpty(period) : -1;
        if (shared < 0) {
            captureRing->PutEmpty(captured);
            break;
        }
        if (!CopyOneFrame(captured, shared))
            return FailRun("a captured frame does not fit its shared frame", copied);
        copied = true;
    }
    return copied;
}

bool CFrameBufferVirtual::CopyOneFrame(int32_t captureIndex, int32_t sharedIndex)
{
    CPixelBuffer* source = m_captureRing->GetBuffer(captureIndex);
    CPixelBuffer* target = m_sharedRing->GetBuffer(sharedIndex);
    // Without shared frames (refused) the ring is the play's own memory and
    // nothing is published.
    CFrameBufferSharedMemory* memory = HasSharedFrames() ? GetSharedMemory() : nullptr;
    if (!source || !target || source->GetSize() != target->GetSize() || !source->GetMemory() || !target->GetMemory())
        return false;
    const auto started = Clock::now();
    if (memory)
        memory->BeginWrite(sharedIndex);
    // The shared frame keeps the frame it held: only the rows changed since
    // then are copied.
    const auto slotIndex = static_cast<size_t>(sharedIndex);
    const int32_t held = slotIndex < m_sharedHeld.size() ? m_sharedHeld[slotIndex] : -1;
    const COutputDamage::RowSpan rows = RowsToRefresh(held, source->GetFrameTag());
    const size_t rowBytes = source->GetSize() / static_cast<size_t>(std::max(1, GetHeight()));
    const size_t offset = static_cast<size_t>(rows.y) * rowBytes;
    const size_t bytes = rows.rows == GetHeight() ? source->GetSize() : static_cast<size_t>(rows.rows) * rowBytes;
    FastMemCopy(target->GetMemory() + offset, source->GetMemory() + offset, bytes);
    if (slotIndex < m_sharedHeld.size())
        m_sharedHeld[slotIndex] = source->GetFrameTag();
    m_painted.Forget(slotIndex);
    target->SetFrameTag(source->GetFrameTag());
    if (memory)
        memory->EndWrite(sharedIndex, target->GetFrameTag());
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
    m_totalCopy.fetch_add(micros);
    int64_t longest = m_longestCopy.load();
    while (micros > longest && !m_longestCopy.compare_exchange_weak(longest, micros)) {
    }
    m_copied.fetch_add(1);
    m_captureRing->PutEmpty(captureIndex);
    QueueSharedFrame(sharedIndex);
    return true;
}

bool CFrameBufferVirtual::QueueSharedFrame(int32_t sharedIndex)
{
    // While a display run is on, readers see the frame once the run has
    // paced it, one frame a period on the output's clock (PublishShownFrame):
    // a renderer that draws a few frames back to back does not hand them on
    // in a burst. Outside a run (a play's preloaded frame, a play whose run
    // ended early) no run would publish it, and it is published at once.
    const bool publishedNow = !m_lead.Queued();
    const auto slot = static_cast<size_t>(sharedIndex);
    if (slot < m_sharedPublished.size())
        m_sharedPublished[slot] = publishedNow ? 1 : 0;
    if (publishedNow)
        PublishFrame(sharedIndex, m_sharedRing->GetBuffer(sharedIndex)->GetFrameTag());
    HRESULT queued = E_ABORT;
    while ((queued = m_sharedRing->PutFull(sharedIndex, PeriodMs())) == E_ABORT && !m_abort.load()) {
    }
    return queued == S_OK;
}

bool CFrameBufferVirtual::DisplayFrames()
{
    const double period = 1000.0 / GetFrameRate();
    m_display = DisplayClock{};
    m_display.periodMs = period;
    m_display.period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(period));
    m_display.unpaced = (m_outputState.load() & kStateUnpaced) != 0;
    m_display.width = GetWidth();
    m_display.height = GetHeight();
    m_display.waitMs = PeriodMs();
    CPixelRingBuffer* ring = m_sharedRing.get();
    if (!ring)
        return FailRun("the display has no ring", false);
    m_display.lendable = ring->GetSlotCount() > 1;
    // The frame the window kept from the last play is this run's lent one:
    // the first frame lent frees it.
    m_display.lentSlot = TakeParkedSlot();
    if (m_display.lentSlot >= 0 && !m_display.lendable)
        ReturnLentFrame(*ring);
    m_lastShown.store(-1);
    if (CVirtualOutputWnd* window = GetOutputWindow())
        window->SetSelfPaint(false);
    OutputConsumers().Restart();
    m_lead.Start();
    bool first = true;
    int64_t shown = 0;
    while (!m_abort.load()) {
        if (IsStopRequested() && shown == 0)
            break; // a stop before the first frame: nothing will be shown
        const int32_t index = ring->GetFull(m_display.waitMs);
        if (index >= 0) {
            CPixelBuffer* slot = ring->GetBuffer(index);
            if (!slot || !slot->GetMemory()) {
                ReturnLentFrame(*ring);
                return FailRun("a shared frame has no pixels", shown > 0);
            }
            // This output paces and shows the frame (its own consumer), then
            // the attached sinks take it.
            m_display.lent = false;
            const bool published = static_cast<size_t>(index) < m_sharedPublished.size() &&
                                   m_sharedPublished[static_cast<size_t>(index)] != 0;
            OutputConsumers().Consume(OutputFrame{slot->GetMemory(), m_display.width, m_display.height,
                                                  m_display.width * 4, GetPixelFormat(), slot->GetFrameTag()});
            if (first) {
                m_cueComplete.Set();
                first = false;
            }
            if (!published)
                PublishShownFrame(index, slot->GetFrameTag());
            m_lastShown.store(slot->GetFrameTag());
            SetCueFrame(slot->GetFrameTag());
            FireFrameEventChain(slot->GetFrameTag(), 1, 0);
            if (m_display.lent) {
                // The window shows this slot now: the one it held before is free.
                if (m_display.lentSlot >= 0 && m_display.lentSlot != index)
                    ring->PutEmpty(m_display.lentSlot);
                m_display.lentSlot = index;
            } else {
                ring->PutEmpty(index);
            }
            ++shown;
        } else {
            // Nothing came for a period: whatever the renderer was counted
            // ahead by has been published (or never reached the ring).
            m_lead.NoneQueued();
        }
        if (static_cast<int64_t>(m_lastShown.load()) + 1 >= m_frameLimit.load())
            AbortRuns();
    }
    ReturnLentFrame(*ring);
    ring->DiscardFull();
    m_lead.Stop();
    if (const CVirtualOutputWnd* window = GetOutputWindow(); window && shown > 0)
        CLogger::Instance().Log(3, "FB", "FB%d: %lld frames shown, %lld whole frames copied into its window so far",
                                GetNumber(), static_cast<long long>(shown),
                                static_cast<long long>(window->GetFrameCopies()));
    OutputConsumers().Stop();
    if (first)
        m_cueComplete.Set();
    return shown > 0;
}

void CFrameBufferVirtual::PublishShownFrame(int32_t sharedIndex, int32_t frame)
{
    PublishFrame(sharedIndex, frame);
    m_lead.Published();
}

void CFrameBufferVirtual::PublishFrame(int32_t sharedIndex, int32_t frame)
{
    FireFrameEventChain(frame, 100 + sharedIndex, 0);
    if (CFrameBufferSharedMemory* memory = HasSharedFrames() ? GetSharedMemory() : nullptr)
        memory->Publish(sharedIndex, frame);
}

void CFrameBufferVirtual::ReturnLentFrame(CPixelRingBuffer& ring)
{
    if (m_display.lentSlot < 0)
        return;
    CVirtualOutputWnd* window = GetOutputWindow();
    if (window && m_display.lendable && !window->KeepLentFrame()) {
        // No window shows it: not copied, the window keeps it lent.
        std::lock_guard lock(m_parkedLock);
        m_parkedSlot = m_display.lentSlot;
        m_display.lentSlot = -1;
        return;
    }
    if (window)
        window->ReleaseLentFrame();
    ring.PutEmpty(m_display.lentSlot);
    m_display.lentSlot = -1;
}

int32_t CFrameBufferVirtual::TakeParkedSlot()
{
    std::lock_guard lock(m_parkedLock);
    return std::exchange(m_parkedSlot, -1);
}

void CFrameBufferVirtual::HoldParkedSlot()
{
    std::lock_guard lock(m_parkedLock);
    if (m_parkedSlot < 0 || !m_sharedRing)
        return;
    if (m_sharedRing->GetSlotState(m_parkedSlot) == CRingBuffer::kQueuedEmpty &&
        m_sharedRing->TakeEmptySlot(m_parkedSlot))
        return;
    if (m_sharedRing->GetSlotState(m_parkedSlot) == CRingBuffer::kHeldEmpty)
        return;
    // Not to be had: the window copies it while its pixels are still there.
    if (CVirtualOutputWnd* window = GetOutputWindow())
        window->ReleaseLentFrame();
    m_parkedSlot = -1;
}

void CFrameBufferVirtual::SettleParkedFrame()
{
    std::lock_guard lock(m_parkedLock);
    if (m_parkedSlot < 0)
        return;
    if (CVirtualOutputWnd* window = GetOutputWindow())
        window->ReleaseLentFrame();
    if (m_sharedRing)
        m_sharedRing->PutEmpty(m_parkedSlot);
    m_parkedSlot = -1;
}

void CFrameBufferVirtual::ReturnParkedSlot()
{
    std::lock_guard lock(m_parkedLock);
    if (m_parkedSlot < 0)
        return;
    if (m_sharedRing)
        m_sharedRing->PutEmpty(m_parkedSlot);
    m_parkedSlot = -1;
}

void CFrameBufferVirtual::BeforeSharedFrameWritten()
{
    SettleParkedFrame();
}

void CFrameBufferVirtual::BeginFrame(int32_t, int64_t index)
{
    m_display.index = index;
}

void CFrameBufferVirtual::PaceFrame(int32_t)
{
    // Absolute deadlines one period apart keep the long-run rate exact (a
    // late frame is shown at once and the next keeps its place); a display
    // that fell four periods behind starts again from now.
    DisplayClock& clock = m_display;
    const bool later = clock.index > 0;
    if (!clock.unpaced && later)
        SleepUntilMonotonic(clock.deadline);
    clock.now = Clock::now();
    clock.deadline = (later && clock.now - clock.deadline < 4 * clock.period) ? clock.deadline + clock.period
                                                                               : clock.now + clock.period;
}

bool CFrameBufferVirtual::DeliverFrame(const OutputFrame& frame)
{
    DisplayClock& clock = m_display;
    bool show = true;
    if (clock.unpaced) {
        // Unpaced, the window shows a frame a period at most.
        clock.accumulated += clock.index > 0 ? std::chrono::duration<double, std::milli>(clock.now - clock.lastDrawn).count()
                                             : clock.periodMs;
        show = clock.accumulated > clock.periodMs;
        if (show)
            clock.accumulated = std::trunc(clock.accumulated - clock.periodMs);
    }
    clock.lastDrawn = clock.now;
    if (show)
        ShowFrame(frame.pixels);
    return true;
}

void CFrameBufferVirtual::StopConsuming()
{
    // Between runs the window paints the output's picture itself.
    if (CVirtualOutputWnd* window = GetOutputWindow())
        window->SetSelfPaint(true);
}

void CFrameBufferVirtual::ShowFrame(const uint8_t* pixels)
{
    if (m_display.lendable)
        m_display.lent = LendToWindow(pixels);
    else
        DrawToWindow(pixels, m_display.width, m_display.height);
    // The air frame shows in the preview clone window too, while it is open.
    GetPreview().DrawIntoClone(pixels, m_display.width, m_display.height);
}

void CFrameBufferVirtual::DrawToWindow(const uint8_t* pixels, int32_t width, int32_t height)
{
    CVirtualOutputWnd* window = GetOutputWindow();
    if (window && !window->IsAlive() && IsHidden())
        return;
    if (ShowOutputWindow(CVirtualOutputWnd::kShow) == 0 || !pixels)
        return;
    if ((window = GetOutputWindow()) != nullptr) {
        window->DrawFrame(pixels, width > 0 ? width : GetWidth(), height > 0 ? height : GetHeight());
        ReturnParkedSlot();
    }
}

bool CFrameBufferVirtual::LendToWindow(const uint8_t* pixels)
{
    CVirtualOutputWnd* window = GetOutputWindow();
    if (window && !window->IsAlive() && IsHidden())
        return false;
    if (ShowOutputWindow(CVirtualOutputWnd::kShow) == 0 || !pixels)
        return false;
    if ((window = GetOutputWindow()) == nullptr)
        return false;
    window->LendFrame(pixels, m_display.width, m_display.height);
    return true;
}

} // namespace orvia
