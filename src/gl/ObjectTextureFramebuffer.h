#pragma once

// ObjectTextureFramebuffer: the target that one node of a scene is rendered
// into so that another node can show it as a texture (an object texture).
// A frame-buffer object of the texture's size with an RGBA8 colour texture
// and a depth/stencil buffer, made on the current context.
//
//     ObjectTextureFramebuffer target;
//     if (target.Create(256, 256)) {
//         target.Bind();     ...render the source node...
//         target.Unbind();   // the binding and viewport in use before come back
//         use target.Texture() on the surface that shows the node
//     }
//
// Bind remembers the frame buffers bound for drawing and reading and the
// viewport, so that rendering into the target in the middle of a frame
// leaves the frame's own target as it was. The objects belong to the
// context that made them (see MultisampleFramebuffer, which holds them).

#include "gl/MultisampleFramebuffer.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"

#include <string>

namespace orvia {

class ObjectTextureFramebuffer
{
public:
    ObjectTextureFramebuffer() = default;
    ObjectTextureFramebuffer(const ObjectTextureFramebuffer&) = delete;
    ObjectTextureFramebuffer& operator=(const ObjectTextureFramebuffer&) = delete;

    // Makes the target on the current context (replacing one made before);
    // false, with a log line and nothing allocated, for a size that is not
    // positive or too large, or without a current context with frame-buffer
    // objects.
    bool Create(int width, int height);
    void Destroy();
    bool IsValid() const { return m_target.IsValid(); }
    // Whether it was made on the context current on this thread.
    bool IsOnCurrentContext() const { return m_target.IsOnCurrentContext(); }

    // Binds the target for drawing and reading and sets the viewport to its
    // size; false when the target is not made. A second Bind before Unbind
    // keeps the first saved state.
    bool Bind();
    // Binds the frame buffers and the viewport saved by Bind again.
    void Unbind();
    bool IsBound() const { return m_bound; }

    GLuint Texture() const { return m_target.Texture(); }
    int Width() const { return m_target.Width(); }
    int Height() const { return m_target.Height(); }
    // Reads the colour texture back (top row first).
    bool Read(Image* image, std::string* error = nullptr);

private:
    MultisampleFramebuffer m_target;
    GLint m_savedDraw = 0;
    GLint m_savedRead = 0;
    GLint m_savedViewport[4] = {0, 0, 0, 0};
    bool m_bound = false;
};

} // namespace orvia
