#pragma once

// CFrameBufferContexts: the off-screen render contexts of one frame buffer:
// the primary one, sized for the output's standard, and an alternate one that
// takes a second size while the primary serves a running play. Both are
// CPBufferContext (an EGL pbuffer context of the process's share group), so
// textures and display lists are common with every other context. Sizing a
// context leaves it current on the calling thread with tightly packed reads
// (GL_PACK_ALIGNMENT 1); a context is current on one thread at a time.
//
// Standard rasters (width x height, pixel aspect, rate):
//   0 720x486 9/10 29.97   1 720x576 1067/1000 25   2 1920x1080 1/1 29.97
//   3 1280x720 1/1 59.94   4 2048x1556 1/1 24       5 3840x2160 1/1 24
//   6 the buffer's own     7 720x486 12/10 29.97    8 720x576 1422/1000 25
// Log lines go to channel "Main" (failures) and "SplashScreen" (lifetime).

#include "gl/CS.h"
#include "gl/SavedContextStack.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class CPBufferContext;

namespace orvia {

class CFrameBufferContexts
{
public:
    explicit CFrameBufferContexts(int32_t number);
    virtual ~CFrameBufferContexts();
    CFrameBufferContexts(const CFrameBufferContexts&) = delete;
    CFrameBufferContexts& operator=(const CFrameBufferContexts&) = delete;

    void SetNumber(int32_t number) { m_number = number; }
    // The raster of standard `number` (6: `own`); false for another number.
    static bool StandardRaster(int32_t number, const CS& own, CS* raster);

    // Makes the primary context (the alternate one while `running`) fit the
    // standard and leaves it current. An unknown standard logs
    // "SizePBufferContext failed, unknown resolution %d" and answers false.
    bool SizePBufferContext(int32_t standard, const CS& own, bool force, bool running = false);
    bool SizeContextFromCS(const CS& raster, bool force, bool running = false);
    // Told after the primary context took a raster through SizeContextFromCS
    // (with the force flag), while it is current: what follows the output's
    // size is made again (CFrameBuffer::ResizeOutputDependents).
    void SetResizeHandler(std::function<void(const CS&, bool)> handler) { m_onResized = std::move(handler); }
    // The multisample mode handed to every new context (0: none).
    void SetAntialias(int32_t mode) { m_antialias.store(mode); }
    int32_t GetAntialias() const { return m_antialias.load(); }

    // Capture contexts of `width` x `height`, left current; null when none
    // could be had. The alternate one is made or resized to the size. A
    // capture takes the primary one unless a play runs on it (`running`
    // with a primary made), so captures never disturb a running play; the
    // alternate-capture form keeps buffers numbered 1 and up off the
    // primary altogether.
    CPBufferContext* GetAlternateContext(int32_t width, int32_t height);
    CPBufferContext* GetCaptureContext(int32_t width, int32_t height, bool running);
    CPBufferContext* GetAlternateCaptureContext(int32_t width, int32_t height, bool running);
    // The size of whichever own context is current on the calling thread
    // (primary first); false with neither current.
    bool GetCurrentContextSize(int32_t* width, int32_t* height) const;
    // Unbinds the pixel-pack buffer on the primary context (made current for
    // it and released again when it was not); false without a primary.
    bool ReleasePixelPackBuffer();
    // After an antialias change: the context of the standard is made again
    // with the new multisample mode (SizePBufferContext).
    bool ApplyAntialias(int32_t mode, int32_t standard, const CS& own);

    // A new off-screen context for the raster with the buffer's multisample
    // mode, made (its pbuffer exists) before it is returned; null when it
    // cannot be made. Every context shares with the process's root one. A
    // back-end with contexts of its own kind gives them here.
    virtual std::unique_ptr<CPBufferContext> CreatePBufferContext(const CS& raster);
    // The primary context; with `create` and none yet, it is made for the
    // standard first (the caller's current context stays current). Null
    // when there is none.
    CPBufferContext* GetRenderContext(bool create, int32_t standard, const CS& own);
    // Nested users of a thread's context (CSavedContextStack): the context
    // current on the calling thread is saved, and the last one that thread
    // saved made current again.
    void SaveContext() { m_saved.Save(); }
    bool RestoreContext() { return m_saved.Restore(); }
    // Saves not yet restored on the calling thread.
    int32_t GetSavedCount() const { return m_saved.Count(); }

    CPBufferContext* GetPrimary() const { return m_primary.get(); }
    CPBufferContext* GetAlternate() const { return m_alternate.get(); }
    // Contexts made so far (both slots), for tests and the log.
    int32_t GetCreatedCount() const { return m_created; }

    // 0 when a primary context was deleted, 1 when there was none (or the
    // alternate's answer when that is not 0).
    int32_t DeletePBuffer();
    int32_t DeleteAlternatePBuffer();
    // Releases whichever of the two is current on the calling thread.
    void ReleaseCurrent();
    bool IsOwnContextCurrent() const;

private:
    bool EnsurePBufferContext(std::unique_ptr<CPBufferContext>& slot, const CS& raster, const char* which);

    std::unique_ptr<CPBufferContext> m_primary;
    std::unique_ptr<CPBufferContext> m_alternate;
    int32_t m_number = 0;
    std::atomic<int32_t> m_antialias{0};
    int32_t m_created = 0;
    CSavedContextStack m_saved;
    std::function<void(const CS&, bool)> m_onResized;
};

} // namespace orvia
