#include "render/GLObjectRelease.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/gl/EglContext.h"
#include "platform/gl/GLDeletionQueue.h"

namespace orvia {

bool HasCurrentContext()
{
    return EglContext::Current() != nullptr;
}

bool ReleaseTextureName(uint32_t name)
{
    if (name == 0)
        return false;
    if (HasCurrentContext()) {
        GL(ContextTypeCurrent)->DeleteTextures(1, &name);
        return true;
    }
    GLDeletionQueue::Instance().Release(GLObjectKind::Texture, name);
    return false;
}

bool ReleaseBufferNames(const uint32_t* names, int count)
{
    if (!names || count <= 0)
        return false;
    const bool current = HasCurrentContext();
    bool deleted = false;
    for (int i = 0; i < count; ++i) {
        if (names[i] == 0)
            continue;
        if (current) {
            GL(ContextTypeCurrent)->DeleteBuffers(1, &names[i]);
            deleted = true;
        } else {
            GLDeletionQueue::Instance().Release(GLObjectKind::Buffer, names[i]);
        }
    }
    return deleted;
}

} // namespace orvia
