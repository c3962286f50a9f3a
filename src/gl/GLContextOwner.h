#pragma once

// GLContextOwner: what an off-screen render context knows of the view that
// owns it (the canvas view for a frame buffer's context): the view's own
// render context. The canvas view implements it.

class CGLContext;

namespace orvia {

class GLContextOwner
{
public:
    virtual ~GLContextOwner() = default;
    // The owner's render context, or null while it has none.
    virtual CGLContext* RenderContext() = 0;
};

} // namespace orvia
