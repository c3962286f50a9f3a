#pragma once

// Off-screen drawing resources of a frame buffer that scene passes use: a
// shader program the frame buffer builds, and a frame-buffer object with
// colour attachments and a depth attachment that can be sampled as
// textures. The frame buffer owns both; they belong to the calling thread's
// context (see MaskResources.h and FilterResources.h for who hands them out).

#include <cstdint>

namespace orvia {

class IOutputProgram
{
public:
    virtual ~IOutputProgram() = default;
    // Makes the program current; false when it cannot be used.
    virtual bool Use() = 0;
    // Back to the fixed pipeline.
    virtual void Stop() = 0;
    virtual bool IsInUse() const = 0;
    virtual void SetUniform(const char* name, int32_t value) = 0;
    // An ivec4 uniform.
    virtual void SetUniform4(const char* name, const int32_t values[4]) = 0;
    virtual void SetUniformFloat(const char* name, float value) = 0;
};

class IOutputTarget
{
public:
    virtual ~IOutputTarget() = default;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // Binds the target as GL_FRAMEBUFFER.
    virtual void Bind() = 0;
    // Selects the colour attachments drawn into: bit i for attachment i.
    virtual void DrawInto(uint32_t attachments) = 0;
    // Back to the draw buffers the target had before DrawInto.
    virtual void RestoreDrawBuffers() = 0;
    // Copies the region (window coordinates, whole pixels) of what was drawn
    // into the selected attachment so that it can be sampled.
    virtual void CopyRegion(int32_t left, int32_t bottom, int32_t right, int32_t top) = 0;
    // Binds the frame buffer that was bound below the target again.
    virtual void Unbind() = 0;
    // Binds colour attachment `attachment` (clamped to its edges when asked)
    // or the depth attachment to texture unit `unit`.
    virtual void BindColorTexture(int32_t unit, int32_t attachment, bool clamp) = 0;
    virtual void BindDepthTexture(int32_t unit) = 0;
    // Unbinds the texture of the unit.
    virtual void ReleaseTextureUnit(int32_t unit) = 0;
};

} // namespace orvia
