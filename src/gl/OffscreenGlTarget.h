#pragma once

// COffscreenGlTarget: where a widget that draws with OpenGL draws without a
// display. It keeps a surfaceless context of its own, made on the first
// drawing (sharing with the engine's root context), and a frame-buffer
// object of the drawing's size: an RGBA colour buffer and, when asked, a
// 24-bit depth buffer, made again when the size changes. Draw borrows the
// context (ScopedContext), binds the frame with a viewport over all of it,
// runs the caller's drawing, and reads the picture back with its top row
// first, so the widget shows the same with or without a display.
// DrawUnread binds the same frame and reads nothing back: a pass whose
// result is not the picture (a pick in GL's selection mode).
//
//     COffscreenGlTarget target("Sample", COffscreenGlTarget::Depth::None);
//     QImage picture(w, h, QImage::Format_RGBA8888);
//     if (!target.Draw(w, h, [&] { ...GL calls... }, picture.bits(), picture.bytesPerLine()))
//         ...nothing drawn...
//
// A context that cannot be made is logged once on "Main" under the target's
// name and ends its drawings. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvia {

class EglContext;

class COffscreenGlTarget
{
public:
    enum class Depth
    {
        None,
        Buffer24,
    };

    COffscreenGlTarget(std::string name, Depth depth);
    ~COffscreenGlTarget();
    COffscreenGlTarget(const COffscreenGlTarget&) = delete;
    COffscreenGlTarget& operator=(const COffscreenGlTarget&) = delete;

    // Runs `draw` into a frame of `width` x `height` and reads the frame into
    // `rows`: RGBA bytes, `height` rows of `width` pixels, `stride` bytes
    // apart, the top row first. False, with `rows` untouched, when nothing
    // could be drawn: no context, the context held by another thread or the
    // frame incomplete.
    bool Draw(int width, int height, const std::function<void()>& draw, uint8_t* rows, std::ptrdiff_t stride);
    // Runs `draw` with the frame of `width` x `height` bound and its viewport
    // set, and reads nothing back. False when `draw` could not run.
    bool DrawUnread(int width, int height, const std::function<void()>& draw);
    // The context could not be made: no drawing will come.
    bool HasFailed() const { return m_failed; }

private:
    bool Run(int width, int height, const std::function<void()>& draw, uint8_t* rows, std::ptrdiff_t stride);
    bool MakeContext(int width, int height);
    bool MakeFrame(int width, int height);
    void ReleaseFrame();

    std::string m_name;
    Depth m_depth;
    std::unique_ptr<EglContext> m_context;
    unsigned m_framebuffer = 0;
    unsigned m_colourBuffer = 0;
    unsigned m_depthBuffer = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_failed = false;
};

} // namespace orvia
