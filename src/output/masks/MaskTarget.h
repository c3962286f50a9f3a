#pragma once

// CMaskTarget: a frame buffer's mask target as the scene's mask passes use it
// (IOutputTarget): a frame-buffer object named "Mask FB%d" (with " PBuf" when
// drawn through pbuffers) with three colour textures (layers 1 to 4, layers
// 5 to 8, the masked object's picture) and a depth texture. A multisampled
// target draws into render buffers and is resolved into its " Blit"
// companion, whose textures are the ones sampled.
//
// Made, bound and deleted on the thread (and context) that asked for it.

#include "output/compositor/FrameBufferObject.h"
#include "scene/ports/OutputTarget.h"

#include <cstdint>

namespace orvia {

class CMaskTarget : public IOutputTarget
{
public:
    // Format flags: colour and depth textures, with the sample bits of 2, 4
    // or 8 samples.
    static uint32_t FlagsFor(int32_t samples);

    explicit CMaskTarget(const QString& name);
    ~CMaskTarget() override;

    // Makes the object at the size and format with its three colour
    // attachments; false when any part cannot be made.
    bool Create(int32_t width, int32_t height, uint32_t flags);
    bool Matches(int32_t width, int32_t height, uint32_t flags) const;
    CFrameBufferObject& Object() { return m_fbo; }

    int32_t GetWidth() const override { return m_fbo.Width(); }
    int32_t GetHeight() const override { return m_fbo.Height(); }
    void Bind() override;
    void DrawInto(uint32_t attachments) override;
    void RestoreDrawBuffers() override;
    void CopyRegion(int32_t left, int32_t bottom, int32_t right, int32_t top) override;
    void Unbind() override;
    void BindColorTexture(int32_t unit, int32_t attachment, bool clamp) override;
    void BindDepthTexture(int32_t unit) override;
    void ReleaseTextureUnit(int32_t unit) override;

    uint32_t GetDrawAttachments() const { return m_drawInto; }

private:
    void ApplyDrawBuffers();
    // The texture sampled for an attachment point (the companion's when
    // multisampled).
    GLuint SampledTexture(GLenum point) const;
    void BindUnit(int32_t unit, GLuint texture, bool clamp);

    CFrameBufferObject m_fbo;
    uint32_t m_drawInto = 0x1;
    uint32_t m_drawIntoBefore = 0x1;
};

} // namespace orvia
