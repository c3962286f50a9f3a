#pragma once

// Releasing the render objects the texture pool and the vertex buffers own:
// textures and buffers belong to the share group of every context, so any
// context may delete them. With a context current on the calling thread they
// are deleted at once through GL(-1); otherwise they wait in the deferred-
// deletion queue for the next thread that takes a context.

#include <cstdint>

class CGL;

namespace orvia {

// The CGL that made a GL object, noted when it was made: a host driver's
// objects belong to the share group of every Orvia context; another CGL's (a
// test's recording one) only to it. `host` is decided then, so that a maker
// that has gone since is never asked.
struct GLObjectMaker
{
    CGL* gl = nullptr;
    bool host = false;

    static GLObjectMaker Of(CGL* gl);
};

// Whether an Orvia context is current on the calling thread.
bool HasCurrentContext();

// Deletes (or queues) a texture; name 0 is nothing. True when it was
// deleted now, false when it was queued or was nothing.
bool ReleaseTextureName(uint32_t name);
// The same for `count` buffer names; zeros in the array are skipped.
bool ReleaseBufferNames(const uint32_t* names, int count);

// Textures and display-list ranges that `maker` made: a host driver's go
// back to the share group as above (at once with an Orvia context current,
// else queued); another CGL's are deleted through it while it is the calling
// thread's current CGL, and are otherwise nothing of the share group's.
void ReleaseTexturesOf(const GLObjectMaker& maker, const uint32_t* names, int count);
void ReleaseDisplayListsOf(const GLObjectMaker& maker, uint32_t first, int count);

} // namespace orvia
