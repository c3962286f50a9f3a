#pragma once

// CSceneCapture: a frame buffer's off-air capture of one scene for an
// exporter (an editing system's plug-in): the capture size, the render
// target it rounds up to, the scene's play item, its play-range ring (4
// bytes a pixel, in the ring's mode 33 with 15 slots, as every play range's
// ring) and the capture play that renders the scene frame by frame, from the
// buffer's current frame on, into that ring. The play runs on a thread of its own, so that
// the client's thread can wait on the ring while it fills; it waits for
// empty slots one frame period at a time and ends at the scene's last frame,
// on the end-of-capture request, or when the buffer goes.
//
// The ring's frames are 4-byte RGBA pixels, top row first, each slot tagged
// (field << 16) | frame like a range play's. While the play runs the buffer
// counts as playing (CFrameBuffer::IsPlaying), so no other play takes it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace orvia {

class CFrameBuffer;
class CFrameBufferObject;
class COutputPlayThread;
class CPlayItem;
class CPlayRangePixelRing;
class IPlayRangeRing;

// The capture play's two targets: the scene draws at the buffer's raster
// into `raster`, which is scaled into `scaled` (made at the capture's
// rounded-up size) when the capture's size differs. What the play's
// beginning took (the item's frame claim, its templates prepared) is noted
// so that its end lets go of exactly that.
struct SceneCaptureTargets
{
    CFrameBufferObject& raster;
    CFrameBufferObject& scaled;
    mutable bool claimed = false;
    mutable bool prepared = false;
};

class CSceneCapture
{
public:
    // The largest side a capture takes (the render targets' limit).
    static constexpr int32_t kMaxSide = 8192;
    // Render targets are made in whole steps of this many pixels a side.
    static constexpr int32_t kTargetStep = 8;
    // How long Start waits for the play to make its render target.
    static constexpr uint32_t kTargetWaitMs = 10000;
    // The ring's mode word and slot count, and its bytes a pixel.
    static constexpr uint32_t kRingMode = 33;
    static constexpr int32_t kRingSlots = 15;
    static constexpr int32_t kBytesPerPixel = 4;

    explicit CSceneCapture(CFrameBuffer& buffer);
    ~CSceneCapture();
    CSceneCapture(const CSceneCapture&) = delete;
    CSceneCapture& operator=(const CSceneCapture&) = delete;

    // True for sizes a capture takes: 1 to kMaxSide each.
    static bool IsCaptureSize(int32_t width, int32_t height);
    // `size` rounded up to the next whole target step.
    static int32_t TargetSide(int32_t size);

    // Ends a capture play still running, then records the size and the
    // item (not owned) and (re)makes the ring for the size. False, with
    // nothing prepared, for a size not taken or a ring that cannot be made
    // ("Cannot create ring buffer for PlayRange" on "FB").
    bool Prepare(int32_t width, int32_t height, CPlayItem& item);
    // The ring of the capture prepared for `item`; null for another item.
    IPlayRangeRing* Ring(const CPlayItem* item) const;
    // Starts the capture play from the buffer's current frame and waits
    // until it has its render target: false when nothing is prepared, the
    // item has no scene or ring, another play holds the buffer, or the
    // target cannot be made (the play has ended then).
    bool Start();
    // The end-of-capture request: the running play ends at its next wait.
    void RequestEnd(bool on);
    // Ends the play and its thread (joined); nothing is prepared after it.
    void Stop();
    // An item that goes is forgotten and its play asked to end (not waited
    // for: the play draws an item only under a frame claim and after
    // asking whether it is still the one prepared).
    void ForgetItem(const CPlayItem* item);

private:
    enum class TargetState
    {
        Waiting,
        Made,
        Failed
    };
    void RunPlay(COutputPlayThread& thread);
    // The frames of one play, once its target is made.
    void PlayFrames(COutputPlayThread& thread, CPlayItem& item, const SceneCaptureTargets& target);
    void ReportTarget(TargetState state);
    bool ShouldStop(const COutputPlayThread& thread) const;
    void EndPlay();

    CFrameBuffer& m_buffer;
    std::atomic<int32_t> m_width{0};
    std::atomic<int32_t> m_height{0};
    std::atomic<CPlayItem*> m_item{nullptr};
    std::unique_ptr<CPlayRangePixelRing> m_ring; // made by the first Prepare, kept
    std::atomic<bool> m_endRequested{false};
    std::atomic<bool> m_running{false};
    std::mutex m_targetLock; // guards m_target (the play reports, Start waits)
    std::condition_variable m_targetReported;
    TargetState m_target = TargetState::Waiting;
    std::mutex m_threadLock; // guards m_thread (made once, ended by Stop)
    std::unique_ptr<COutputPlayThread> m_thread;
};

} // namespace orvia
