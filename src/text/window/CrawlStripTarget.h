#pragma once

// CCrawlStripTarget: the off-screen colour a crawl's strip is drawn into: a
// texture made as the output's own colour is made (the same internal format
// and order of pixels, so that a copy between them moves pixels as they
// stand) and a frame-buffer object over it, without depth or stencil. Both
// belong to the context that made them; they go back through the deletion
// queue.

#include "platform/egl/GLHeaders.h"

#include <cstdint>

class CCrawlStripTarget
{
public:
    CCrawlStripTarget() = default;
    ~CCrawlStripTarget();
    CCrawlStripTarget(const CCrawlStripTarget&) = delete;
    CCrawlStripTarget& operator=(const CCrawlStripTarget&) = delete;

    // Makes the target on the current context (replacing one made before);
    // false, with nothing left made, when the driver refuses it.
    bool Make(int32_t width, int32_t height, GLint internalFormat, GLenum format);
    void Release();

    bool IsValid() const { return m_framebuffer != 0; }
    // Whether the target was made so, on the current context.
    bool Matches(int32_t width, int32_t height, GLint internalFormat, GLenum format, uint64_t context) const;

    GLuint Texture() const { return m_texture; }
    GLuint Framebuffer() const { return m_framebuffer; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // The order of the texture's pixels (GL_RGBA or GL_BGRA).
    GLenum Format() const { return m_format; }

private:
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    GLint m_internalFormat = 0;
    GLenum m_format = 0;
    uint64_t m_owner = 0;   // the id of the context that made it
};
