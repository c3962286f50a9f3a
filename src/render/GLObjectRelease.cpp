#include "render/GLObjectRelease.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/HostGL.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLDeletionQueue.h"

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
    orvia::ServiceOrDefault<GLDeletionQueue>().Release(GLObjectKind::Texture, name);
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
            orvia::ServiceOrDefault<GLDeletionQueue>().Release(GLObjectKind::Buffer, names[i]);
        }
    }
    return deleted;
}

GLObjectMaker GLObjectMaker::Of(CGL* gl)
{
    return {gl, dynamic_cast<CHostGL*>(gl) != nullptr};
}

namespace {

// Whether objects of a maker that is not the host's may be deleted through
// it on this thread.
bool IsThreadsGL(const GLObjectMaker& maker)
{
    return maker.gl && GL(ContextTypeCurrent) == maker.gl;
}

} // namespace

void ReleaseTexturesOf(const GLObjectMaker& maker, const uint32_t* names, int count)
{
    if (!names || count <= 0)
        return;
    if (maker.host) {
        for (int i = 0; i < count; ++i)
            ReleaseTextureName(names[i]);
    } else if (IsThreadsGL(maker)) {
        maker.gl->DeleteTextures(count, names);
    }
}

void ReleaseDisplayListsOf(const GLObjectMaker& maker, uint32_t first, int count)
{
    if (first == 0 || count <= 0)
        return;
    if (maker.host && !HasCurrentContext())
        orvia::ServiceOrDefault<GLDeletionQueue>().Release(GLObjectKind::DisplayLists, first, count);
    else if (maker.host)
        GL(ContextTypeCurrent)->DeleteLists(first, count);
    else if (IsThreadsGL(maker))
        maker.gl->DeleteLists(first, count);
}

} // namespace orvia
