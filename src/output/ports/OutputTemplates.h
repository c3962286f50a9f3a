#pragma once

// IOutputTemplateRenderer: a 3D template drawn into a frame-buffer object of
// its own, for an input texture or an object's texture layer (the template
// sized to its clip, evaluated at its frame, centred with its rotation and
// scale reset, then drawn through the current view angle's camera). The 3D
// templates subsystem implements it and installs it as a service; without
// it no template draws into a target (CFrameBuffer::RenderTemplateToFbo
// answers false). Called on the drawing thread with its context current.
//
// Implemented by: the 3D templates (CTemplateFboRenderer, installed by the
// application)

class CNode;

namespace orvia {

class CFrameBuffer;
class CFrameBufferObject;

class IOutputTemplateRenderer
{
public:
    virtual ~IOutputTemplateRenderer() = default;
    // False (the target unchanged, or deleted when it could not be made at
    // the clip's size) when nothing was drawn.
    virtual bool RenderTemplateToFbo(CFrameBuffer& buffer, CNode& node, CFrameBufferObject& fbo) = 0;
};

} // namespace orvia
