#pragma once

// Releasing the render objects the texture pool and the vertex buffers own:
// textures and buffers belong to the share group of every context, so any
// context may delete them. With a context current on the calling thread they
// are deleted at once through GL(-1); otherwise they wait in the deferred-
// deletion queue for the next thread that takes a context.

#include <cstdint>

namespace orvia {

// Whether an Orvia context is current on the calling thread.
bool HasCurrentContext();

// Deletes (or queues) a texture; name 0 is nothing. True when it was
// deleted now, false when it was queued or was nothing.
bool ReleaseTextureName(uint32_t name);
// The same for `count` buffer names; zeros in the array are skipped.
bool ReleaseBufferNames(const uint32_t* names, int count);

} // namespace orvia
