#pragma once

// InputTexture: one texture handed to a consumer as an input (a texture
// source's input, an effect's picture of another object): its name, the GL
// texture it holds and, optionally, the target that owns the texture. With a
// target the texture is the one of its first colour attachment (the end of
// its resolve chain for a multisampled target); without one, `texture`.
// The texture is made by the frame buffer (a text window's picture,
// CFrameBuffer::PrepareInputTexture; a template's drawing, PrepareInputFbo)
// or from a frame a caller hands in (SetFrame: a decoded picture, a frame of
// a streaming input).
//
// The record owns both. GL objects belong to the context that made them:
// every call runs with that context current, and the owner deletes them
// there (ReleaseTexture, then drop the target) before the record goes.

#include "output/compositor/FrameBufferObject.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia {

struct InputTexture
{
    QString name;
    uint32_t texture = 0;
    std::unique_ptr<CFrameBufferObject> target;
    int32_t width = 0;  // of a texture made by SetFrame (0: not known)
    int32_t height = 0;

    // The texture a consumer binds (0 when none).
    uint32_t GetTextureId() const;
    // Deletes the record's own texture on the current context.
    void ReleaseTexture();
    // A frame of `width` x `height` pixels, 4 bytes each in `format`
    // (GL_RGBA or GL_BGRA), rows bottom first, becomes the record's texture
    // (RGBA8): the texture is kept and refilled while the size stays, made
    // again when it changes. False for an empty frame or size, another
    // format, or without a current context (the texture is left as it was).
    bool SetFrame(const uint8_t* pixels, int32_t frameWidth, int32_t frameHeight, uint32_t format);
};

} // namespace orvia
