#pragma once

// CFrameBufferMasks: the mask resources a frame buffer keeps for every thread
// that renders for it (the canvas view's, the output scene manager's play
// thread, the playout threads): one CMaskingStructures per thread, made
// empty on the thread's first request, because GL objects belong to the
// context current on that thread. Only the lookup of the calling thread's
// structure takes the registry lock; what a structure holds is used by its
// own thread alone. A structure goes with ReleaseForThisThread, with the
// end of its thread, or with this object.
//
// The mask target follows the drawing: its size is the current viewport's
// while the buffer draws into another target (viewport sizing), else the
// buffer's picture size; its samples are the back-end's antialias samples
// for a buffer other than number 0 and the current context's GL_SAMPLES for
// buffer 0. A change of either replaces it at the next request; a target
// that cannot be made sets the buffer's error "Mask generation failed!".

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace orvia {

class CFrameBuffer;
class CMaskingStructures;
class CMaskTarget;

class CFrameBufferMasks
{
public:
    explicit CFrameBufferMasks(CFrameBuffer& buffer);
    ~CFrameBufferMasks();
    CFrameBufferMasks(const CFrameBufferMasks&) = delete;
    CFrameBufferMasks& operator=(const CFrameBufferMasks&) = delete;

    CFrameBuffer& Buffer() const { return m_buffer; }

    // The calling thread's structure, made on first use.
    CMaskingStructures& ForThisThread();
    // The calling thread's target, made or replaced as needed; null on failure.
    CMaskTarget* GetMaskTarget();
    // Deletes the calling thread's structure. Without a current context the
    // back-end's render context is made current for it (nothing is deleted
    // in GL without one).
    void ReleaseForThisThread();
    // Threads that hold a structure now.
    size_t GetThreadCount() const;

    // The target's name: "Mask FB%d" and " PBuf" when drawn through pbuffers.
    QString TargetName() const;
    // The samples the next target gets (see above).
    int32_t GetSampleCount() const;
    void SetAntialiasSamples(int32_t samples) { m_antialiasSamples.store(samples); }
    // Set while the buffer draws a frame into a target other than its output.
    void SetViewportSizing(bool on) { m_viewportSizing.store(on); }
    bool IsViewportSizing() const { return m_viewportSizing.load(); }
    // How the back-end makes its render context current and releases it
    // again (for deleting GL objects from a thread without a context).
    void SetContextHooks(std::function<bool()> acquire, std::function<void()> release);

    // The registry the threads' exit clean-up finds (shared so that a thread
    // that ends after the buffer finds it gone).
    struct Registry
    {
        mutable std::mutex lock; // guards structures
        std::map<std::thread::id, std::unique_ptr<CMaskingStructures>> structures;
    };

private:
    CFrameBuffer& m_buffer;
    std::shared_ptr<Registry> m_registry;
    std::atomic<int32_t> m_antialiasSamples{0};
    std::atomic<bool> m_viewportSizing{false};
    std::mutex m_hookLock; // guards the two hooks
    std::function<bool()> m_acquireContext;
    std::function<void()> m_releaseContext;
};

} // namespace orvia
