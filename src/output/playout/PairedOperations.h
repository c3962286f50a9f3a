#pragma once

// CPairedOperations: the play operations that one frame buffer sends to its
// paired (alternate) buffer while it plays, queued first in, first out. The
// sender appends an operation and, with a time-out, waits until the peer has
// carried it out; the peer takes the operations in order on its own thread.
// Each operation keeps its own slot in the queue, so an operation sent
// without waiting is never overwritten by the next one before the peer has
// seen it. A wait that times out (or is cut short by a cancel) is logged.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace orvia {

class CPairedOperations
{
public:
    struct Operation
    {
        int32_t number = 0;
        uintptr_t argument = 0;
        uint64_t serial = 0;
    };
    // How a wait for the peer ended.
    enum class WaitResult { Done, NotWaited, TimedOut, Cancelled };

    // The operations, by number (GetName gives the name logged); 11 and
    // every number from 14 up are undefined.
    static constexpr int32_t kBeginPlay = 0;
    static constexpr int32_t kStartHardware = 1;
    // The stereo-geometry operations, for a pair that draws each eye's
    // geometry on its peer (2 to 6).
    static constexpr int32_t kBeginFrame = 2;
    static constexpr int32_t kDrawStencilInterlace = 3;
    static constexpr int32_t kEnableScene = 4;
    static constexpr int32_t kRenderBackground = 5;
    static constexpr int32_t kRenderNode = 6;
    static constexpr int32_t kEndFrame = 7;
    static constexpr int32_t kEndPlay = 8;
    static constexpr int32_t kCaptureScenes = 9;
    static constexpr int32_t kWait = 10;
    static constexpr int32_t kReleaseThreadData = 12;
    static constexpr int32_t kFinishHardware = 13;
    // A time-out that waits without limit.
    static constexpr uint32_t kWaitWithoutLimit = 0xFFFFFFFFu;
    static constexpr bool IsStereoGeometry(int32_t number) { return number >= kBeginFrame && number <= kRenderNode; }

    // The logged name of an operation number.
    static const char* GetName(int32_t number);

    // Appends an operation; the serial to wait for.
    uint64_t Post(int32_t number, uintptr_t argument);
    // Waits up to `timeoutMs` (0: not at all; 0xFFFFFFFF: without limit)
    // until the operation has been carried out, or until `cancelled`
    // answers true (asked every few milliseconds).
    WaitResult WaitDone(uint64_t serial, uint32_t timeoutMs, const std::function<bool()>& cancelled);

    // Peer side: waits up to `timeoutMs` until an operation is queued (true)
    // or WakeReceiver is called.
    bool WaitQueued(uint32_t timeoutMs);
    // Ends a WaitQueued at once (the receiver is to stop).
    void WakeReceiver();
    // Peer side: carries out every queued operation in order; the number run.
    int32_t Serve(const std::function<void(const Operation&)>& run);
    size_t GetQueuedCount() const;

private:
    mutable std::mutex m_lock; // guards the queue and the serials
    std::condition_variable m_changed;
    std::deque<Operation> m_queue;
    uint64_t m_nextSerial = 1;
    uint64_t m_doneSerial = 0;
    bool m_wake = false;
};

} // namespace orvia
