#pragma once

// CFrameBufferObject: a view's off-screen frame-buffer object (RGBA8 colour,
// depth with stencil) made on the current context, and the binding stack of
// the calling thread: Bind pushes the frame buffer bound before it, Unbind
// pops it and binds it again, so binds nest (a view's object inside an
// output's target). The object belongs to the context that made it; it is
// bound there only.

#include "gl/MultisampleFramebuffer.h"

#include <cstdint>

namespace orvia {

class Image;

class CFrameBufferObject
{
public:
    CFrameBufferObject() = default;
    CFrameBufferObject(const CFrameBufferObject&) = delete;
    CFrameBufferObject& operator=(const CFrameBufferObject&) = delete;

    // Makes the object on the current context; false (with a log line) when
    // the context has no frame-buffer objects or refuses the size.
    bool Create(int32_t width, int32_t height);
    bool IsValid() const { return m_target.IsValid(); }
    int32_t Width() const { return m_target.Width(); }
    int32_t Height() const { return m_target.Height(); }

    // Binds the object as the drawing and reading frame buffer (GL_FRAMEBUFFER)
    // and pushes the one bound before; false, nothing bound, without an object
    // or a current context.
    bool Bind();
    // Pops and binds the frame buffer below again; nothing when this thread
    // holds no binding of it.
    void Unbind();
    // The number of binds the calling thread holds (of any object).
    static size_t BindingDepth();

    // Reads the object's picture back; the context's own frame buffer is
    // bound afterwards.
    bool Read(Image* image);

private:
    MultisampleFramebuffer m_target;
};

} // namespace orvia
