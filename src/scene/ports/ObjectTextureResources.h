#pragma once

// The object-texture back end of a frame buffer as the scene uses it: a
// surface of one node can show another node of the same scene (an object
// snapshot). The scene decides which source node goes into which surface
// (CSceneGraph::GenerateObjectTextures); the frame buffer owns the targets
// the sources are rendered into, the canvas view whose context they are
// made on, and the program-wide choice between frame-buffer objects and the
// pbuffer.
//
// Targets are pooled by size and start frame: CSceneGraph::
// PrepareObjectTextureTargets makes them in advance when a scene joins a
// frame buffer's play map, so that playout does not allocate them.
// ISceneOutput::GetObjectTextureResources answers the calling thread's
// resources of the output, null when the output has none.

#include <cstdint>

class CNode;
class CPrimitive;
class CSceneGraph;

namespace orvia {

// One render-to-texture target: a frame-buffer object (or the pbuffer's
// surface) with a colour texture.
class IObjectTextureTarget
{
public:
    virtual ~IObjectTextureTarget() = default;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // Binds the target for drawing with the viewport set to its size; false
    // when it cannot be drawn into.
    virtual bool Bind() = 0;
    // Binds what was bound before Bind again (frame buffers and viewport).
    virtual void Unbind() = 0;
    // The colour texture (a GL texture name) that holds what was drawn.
    virtual uint32_t GetTexture() const = 0;
};

// A source rendered through the pbuffer rather than a target (the back end
// draws it there and copies it into the surface's texture).
struct PbufferSnapshotRequest
{
    CSceneGraph* scene = nullptr;
    CNode* source = nullptr;
    CPrimitive* target = nullptr;
    int32_t surface = 0; // 1-based
    int32_t layer = 0;
    int32_t frame = 0;
    int32_t field = 0;
};

class IObjectTextureResources
{
public:
    // Creation flags of the targets made in advance by
    // CSceneGraph::PrepareObjectTextureTargets.
    static constexpr uint32_t kPreparedTargetFlags = 0x2202;

    virtual ~IObjectTextureResources() = default;

    // The program-wide object-texture setting: frame-buffer objects (true)
    // or the pbuffer.
    virtual bool UsesFramebufferObjects() const { return true; }
    // The frame buffer's canvas view exists (object textures are made on its
    // render context).
    virtual bool HasCanvasView() const = 0;
    // Makes the view's render context current on the calling thread; false
    // when it cannot be made current. ReleaseViewContext gives it back: the
    // context current before (if any) is current again.
    virtual bool MakeViewContextCurrent() = 0;
    virtual void ReleaseViewContext() = 0;
    // The view window is drawn again (after object textures changed while
    // the scene is edited).
    virtual void InvalidateView() {}

    // The pooled target of the size and start frame, null when none was made.
    virtual IObjectTextureTarget* FindTarget(int32_t width, int32_t height, int32_t startFrame) = 0;
    // Makes the target (made on the current context); null when it cannot.
    virtual IObjectTextureTarget* CreateTarget(int32_t width, int32_t height, int32_t startFrame,
                                               uint32_t flags) = 0;
    // Renders the request's source through the pbuffer into the surface;
    // false when the frame buffer has no pbuffer path.
    virtual bool RenderThroughPbuffer(const PbufferSnapshotRequest& request)
    {
        (void)request;
        return false;
    }
    // The frame buffer's object-texture switch: its scenes show object
    // textures made by 3D templates.
    virtual void SetUseObjectTextures(bool on) { (void)on; }
};

} // namespace orvia
