#pragma once

// InputTexture: one texture handed to a consumer as an input (a texture
// source's input, an effect's picture of another object): its name, the GL
// texture it holds and, optionally, the target that owns the texture. With a
// target the texture is the one of its first colour attachment (the end of
// its resolve chain for a multisampled target); without one, `texture`.
//
// The record owns both. GL objects belong to the context that made them:
// delete them there (ReleaseTexture, then drop the target) before the record
// goes.

#include "output/render/FrameBufferObject.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia {

struct InputTexture
{
    QString name;
    uint32_t texture = 0;
    std::unique_ptr<CFrameBufferObject> target;

    // The texture a consumer binds (0 when none).
    uint32_t GetTextureId() const
    {
        if (!target)
            return texture;
        const CFrameBufferObject* end = target.get();
        while (end->GetCompanion())
            end = end->GetCompanion();
        return end->GetAttachmentTexture(GL_COLOR_ATTACHMENT0);
    }
    // Deletes the record's own texture on the current context.
    void ReleaseTexture()
    {
        if (texture != 0) {
            const GLuint name = texture;
            glDeleteTextures(1, &name);
            texture = 0;
        }
    }
};

} // namespace orvia
