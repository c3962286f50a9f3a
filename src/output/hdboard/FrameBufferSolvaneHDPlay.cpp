// CFrameBufferSolvaneHD: a play to the board. The start resets the board's
// last frame and starts its animation; each composed frame is read back
// into a pool item and written (the board's busy answers pace the play); the
// end leaves animation mode. The driver's notifications count the frames on
// air and report the ones it skipped as stream errors.

#include "output/hdboard/FrameBufferSolvaneHD.h"

#include "output/OutputConsumer.h"
#include "output/framebuffer/CaptureFrameItem.h"
#include "output/framebuffer/MemorySrc.h"
#include "output/hdboard/HdBoardClock.h"
#include "platform/log/Logger.h"

#include <GL/gl.h>

#include <cstring>

namespace orvia {

namespace {

constexpr int32_t kHdBusyRetryMs = 1;
constexpr int32_t kHdFinishWaitMs = 400;

bool HdWriteBusy(int32_t answer)
{
    return answer == SOLVANEHD_WRITE_BUSY || answer == SOLVANEHD_WRITE_BUSY_DMA;
}

} // namespace

bool CFrameBufferSolvaneHD::PrepareOutputBuffers(int32_t depth)
{
    CSimulatedFrameBuffer::PrepareOutputBuffers(depth);
    MakePool(depth);
    // The preloaded frames go to the board before its animation starts.
    m_inAnimation = IsOpen();
    if (m_inAnimation)
        Driver().EnterAnimation(GetBoardNum());
    return true;
}

bool CFrameBufferSolvaneHD::StartOutput(int32_t limit)
{
    CSimulatedFrameBuffer::StartOutput(limit);
    m_boardStarted = false;
    if (!IsOpen())
        return false;
    if (!m_pool)
        MakePool(kMinimumPreroll);
    m_inAnimation = true;
    CHdDriverLibrary::Process().ResetLastFrame(GetBoardNum());
    if (!Driver().Has(CHdDriverEntries::kStartAnimation))
        return false;
    m_boardStarted = Driver().StartAnimation(GetBoardNum()) != 0;
    if (!m_boardStarted)
        CLogger::Instance().Log(7, "SolvaneHD", "FB%d: board %d did not start its animation", GetNumber(),
                                GetBoardNum());
    return m_boardStarted;
}

void CFrameBufferSolvaneHD::PaceFrame(int32_t frame)
{
    // The board's busy answers pace a play to the board.
    if (!m_inAnimation)
        CSimulatedFrameBuffer::PaceFrame(frame);
}

int32_t CFrameBufferSolvaneHD::WriteFrame(const uint8_t* pixels, int32_t frame, bool plain)
{
    if (!IsOpen())
        return CHdDriverEntries::kMissingWrite;
    const int32_t board = GetBoardNum();
    const int64_t start = m_clock->NowMs();
    int32_t answer = plain ? Driver().WritePlainFrame(board, pixels) : Driver().WriteFrame(board, pixels, frame);
    while (HdWriteBusy(answer)) {
        if (IsCancelRequested() || m_clock->NowMs() - start >= kBusyLimitMs) {
            m_droppedFrames.fetch_add(1);
            CLogger::Instance().Log(7, "SolvaneHD", "FB%d: board %d stayed busy with frame %d%s: frame dropped",
                                    GetNumber(), board, frame, IsCancelRequested() ? " (play aborted)" : "");
            return answer;
        }
        m_clock->Sleep(kHdBusyRetryMs);
        answer = plain ? Driver().WritePlainFrame(board, pixels) : Driver().WriteFrame(board, pixels, frame);
    }
    if (answer == CHdDriverEntries::kMissingWrite) {
        m_droppedFrames.fetch_add(1);
        return answer;
    }
    m_framesWritten.fetch_add(1);
    uint32_t pointers = 0;
    ReadRegister(kBar0, kFramePointers, &pointers);
    return answer;
}

bool CFrameBufferSolvaneHD::DeliverFrame(const OutputFrame& frame)
{
    const bool delivered = CSimulatedFrameBuffer::DeliverFrame(frame);
    if (!m_inAnimation || !m_pool || frame.width != GetWidth() || frame.height != GetHeight())
        return delivered;
    CCaptureFrameItem* item = m_pool->GetFreeFrame();
    if (!item) {
        CLogger::Instance().Log(7, "SolvaneHD", "FB%d: no free frame item for frame %d", GetNumber(), frame.frame);
        return delivered;
    }
    const size_t bytes = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4u;
    if (static_cast<size_t>(item->GetSize()) >= bytes) {
        if (frame.pixels && frame.stride == frame.width * 4 && frame.format == kFrameFormatBgra) {
            std::memcpy(item->GetPixels(), frame.pixels, bytes);
        } else {
            // Drawn on the play's context, current here: read back as the board takes it.
            GLint alignment = 4;
            glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glReadPixels(0, 0, frame.width, frame.height, kFrameFormatBgra, GL_UNSIGNED_BYTE, item->GetPixels());
            glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        }
        item->SetFrameNumber(frame.frame);
        WriteFrame(reinterpret_cast<const uint8_t*>(item->GetPixels()), frame.frame, false);
    }
    m_pool->ReturnFrame(item);
    return delivered;
}

bool CFrameBufferSolvaneHD::FinishOutput(int32_t framesPlayed, uint32_t flags)
{
    if (m_inAnimation && IsOpen()) {
        Driver().ExitAnimation(GetBoardNum());
        m_clock->Sleep(kHdFinishWaitMs);
    }
    m_boardStarted = false;
    m_inAnimation = false;
    return CSimulatedFrameBuffer::FinishOutput(framesPlayed, flags);
}

void CFrameBufferSolvaneHD::OnFrameNotified(int32_t previous, int32_t frame)
{
    if (previous != -1) {
        for (int32_t missed = previous + 1; missed < frame; ++missed) {
            m_streamErrors.fetch_add(1);
            SignalStreamError(missed);
        }
    }
    m_lastOnAir.store(frame);
    m_framesOnAir.fetch_add(1);
}

} // namespace orvia
