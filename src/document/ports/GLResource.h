#pragma once

// IGLResource: an object the canvas document holds that owns GL objects of
// the canvas view's share group. It is released only while the canvas
// view's render context is current (CTimelineDoc::SetGLResource makes it
// current for the release), and is not used after its release.
//
// Implemented by: the canvas document's GL-owning objects, not built yet

namespace orvia {

class IGLResource
{
public:
    virtual ~IGLResource() = default;

    // Frees the GL objects and the resource itself.
    virtual void ReleaseGL() = 0;
};

} // namespace orvia
