#include "output/compositor/InputTexture.h"

#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

uint32_t InputTexture::GetTextureId() const
{
    if (!target)
        return texture;
    const CFrameBufferObject* end = target.get();
    while (end->GetCompanion())
        end = end->GetCompanion();
    return end->GetAttachmentTexture(GL_COLOR_ATTACHMENT0);
}

void InputTexture::ReleaseTexture()
{
    if (texture != 0) {
        const GLuint released = texture;
        glDeleteTextures(1, &released);
        texture = 0;
    }
    width = 0;
    height = 0;
}

bool InputTexture::SetFrame(const uint8_t* pixels, int32_t frameWidth, int32_t frameHeight, uint32_t format)
{
    if (!pixels || frameWidth <= 0 || frameHeight <= 0 || (format != GL_RGBA && format != GL_BGRA) ||
        !EglContext::Current())
        return false;
    // Errors of earlier calls are not this upload's.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool sameSize = texture != 0 && glIsTexture(texture) && width == frameWidth && height == frameHeight;
    if (sameSize) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frameWidth, frameHeight, format, GL_UNSIGNED_BYTE, pixels);
    } else {
        ReleaseTexture();
        GLuint made = 0;
        glGenTextures(1, &made);
        glBindTexture(GL_TEXTURE_2D, made);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frameWidth, frameHeight, 0, format, GL_UNSIGNED_BYTE, pixels);
        texture = made;
        width = frameWidth;
        height = frameHeight;
    }
    const bool uploaded = glGetError() == GL_NO_ERROR;
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return uploaded;
}

} // namespace orvia
