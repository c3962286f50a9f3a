#pragma once

// FramebufferTextureTarget: an object-texture target on the host driver, a
// frame-buffer object with a colour texture (ObjectTextureFramebuffer) made
// on the current context. A frame buffer's object-texture pool keeps these.

#include "gl/ObjectTextureFramebuffer.h"
#include "scene/ports/ObjectTextureResources.h"

namespace orvia {

class FramebufferTextureTarget final : public IObjectTextureTarget
{
public:
    // Makes the frame-buffer object on the current context; IsValid tells
    // whether the driver gave it.
    FramebufferTextureTarget(int32_t width, int32_t height) { m_framebuffer.Create(width, height); }

    bool IsValid() const { return m_framebuffer.IsValid(); }
    int32_t GetWidth() const override { return m_framebuffer.Width(); }
    int32_t GetHeight() const override { return m_framebuffer.Height(); }
    bool Bind() override { return m_framebuffer.Bind(); }
    void Unbind() override { m_framebuffer.Unbind(); }
    uint32_t GetTexture() const override { return m_framebuffer.Texture(); }
    ObjectTextureFramebuffer& Framebuffer() { return m_framebuffer; }

private:
    ObjectTextureFramebuffer m_framebuffer;
};

} // namespace orvia
