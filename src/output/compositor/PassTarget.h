#pragma once

// CPassTarget: the compositor's pass target "Offscreen FB<number>", which
// each pass of a frame drawn with CSceneManager::kRenderOffscreen draws its
// items into before the pass's picture goes over the frame. A colour texture
// with 24-bit depth and 8-bit stencil at the size of the frame composed
// through it; kept while that size stays, made again when it changes.
//
// Its GL objects belong to the context that made them: make, use and
// release it on the thread whose context made it (the buffer's render
// thread). A target that cannot be made is logged on channel "FBO" by the
// object and answered with null.

#include "output/compositor/FrameBufferObject.h"

#include <cstdint>
#include <memory>

namespace orvia {

class CPassTarget
{
public:
    // The target at `width` x `height`, made when missing or of another size
    // (needs a current context); null when it cannot be made.
    CFrameBufferObject* Ensure(int32_t bufferNumber, int32_t width, int32_t height);
    CFrameBufferObject* Get() const { return m_target.get(); }
    // Drops the target (on the context that made it).
    void Release() { m_target.reset(); }

private:
    std::unique_ptr<CFrameBufferObject> m_target;
};

} // namespace orvia
