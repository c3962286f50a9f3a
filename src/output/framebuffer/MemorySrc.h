#pragma once

// CMemorySrc: carries rendered frames from the thread that renders them to
// the thread that outputs them. A fixed pool of frames (CCaptureFrameItem)
// and a queue of filled ones: the renderer takes a free frame, renders into
// it, stamps it with its frame number and queues it; the consumer takes the
// oldest queued frame, outputs it and returns it to the pool. Frames are
// made only when the pool is resized, never during play.
//
// Frame size: for an owner of the HD board family (kind bit 0x40) width x
// height x 4 bytes of virtual memory; otherwise (height + 4) x width pixels
// on the heap (four spare lines).
//
// While tracking is on (the default), taking a ready frame whose number
// differs from the current one tells the main window (the frame buffer's
// frame-changed message, UWM_BOARD_FRAME_CHANGED, with the frame that was current
// before); taking none when one was wanted logs the late frame.
//
// Locks: the pool lock, then the queue lock (SetFrameCount and
// GetTotalFrames take both, in that order).

#include "platform/threads/ThreadEvent.h"

#include <cstdint>
#include <deque>
#include <mutex>

namespace orvia {

class CCaptureFrameItem;
class CFrameBuffer;

class CMemorySrc
{
public:
    CMemorySrc(int32_t standard, CFrameBuffer* owner, int32_t frames);
    virtual ~CMemorySrc();
    CMemorySrc(const CMemorySrc&) = delete;
    CMemorySrc& operator=(const CMemorySrc&) = delete;

    // The pool holds n frames (below 0 counts as 0); every queued frame is
    // back in the pool, unstamped, or deleted. False when n is not 0 and the
    // standard has no picture size.
    bool SetFrameCount(int32_t frames);
    CCaptureFrameItem* GetFreeFrame();
    void QueueFrame(CCaptureFrameItem* frame);
    // The oldest queued frame, or null (then, with `report`, the late frame
    // is logged).
    CCaptureFrameItem* GetReadyFrame(bool report);
    void ReturnFrame(CCaptureFrameItem* frame);
    // Waits up to `milliseconds` for a frame to be returned (pulsed by
    // every ReturnFrame); true when one was.
    bool WaitForReturnedFrame(uint32_t milliseconds) { return m_frameEvent.Wait(milliseconds); }
    int32_t GetTotalFrames() const;

    int32_t GetCurrentFrame() const { return m_current; }
    void SetCurrentFrame(int32_t frame) { m_current = frame; }
    void SetTracking(bool on) { m_tracking = on; }
    bool IsTracking() const { return m_tracking; }

private:
    int32_t FrameSize(bool* virtualMemory) const;

    CFrameBuffer* m_owner;
    bool m_tracking = true;
    int32_t m_current = -1;
    int32_t m_width = 0;
    int32_t m_height = 0;
    mutable std::mutex m_poolLock;  // guards m_pool; taken before m_queueLock
    mutable std::mutex m_queueLock; // guards m_queue
    std::deque<CCaptureFrameItem*> m_pool;
    std::deque<CCaptureFrameItem*> m_queue;
    ThreadEvent m_frameEvent{ThreadEvent::ResetMode::Automatic, false};
};

} // namespace orvia
