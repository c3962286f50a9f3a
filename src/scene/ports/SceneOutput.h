#pragma once

// ISceneOutput: a frame buffer (one output channel) as the scene sees it.
// The output subsystem's frame buffers implement it. A scene keeps a default
// output and lets each playout thread bind its own for the duration of a pass
// (CSceneGraph::BindFrameBuffer); the scene never owns an output.
//
// The interface is the output's identity and resources (number, fields, the
// mask, filter and object-texture resources, node capture, the editor view
// and the error text) plus three roles, each in its own header, so that code
// that needs one role includes only that one:
//   IOutputRenderState  what the render pass and the primitives' draw ask;
//   IOutputPlayTiming   what the timing of crawls, rolls and type-ons asks;
//   IOutputAutoFollow   what the scene's auto-follow list asks.

#include "scene/ports/OutputAutoFollow.h"
#include "scene/ports/OutputPlayTiming.h"
#include "scene/ports/OutputRenderState.h"

#include <cstdint>

class CNode;
class CPrimitive;
class CS;
class CSceneGraph;
class QString;

namespace orvia {

class CFrameBufferObject;
class ICanvasEditorView;
class IFilterResources;
class IMaskResources;
class IObjectTextureResources;
class ISceneManager;

class ISceneOutput : public IOutputRenderState, public IOutputPlayTiming, public IOutputAutoFollow
{
public:
    virtual ~ISceneOutput() = default;

    // The N of "FB%d".
    virtual int32_t GetNumber() const = 0;
    // The output's main scene manager (the one its messages play in); null
    // when it has none. A renamed scene is filed again there.
    virtual ISceneManager* GetMainSceneManager() = 0;
    // Field order of the output (option 27): true when field 1 is the
    // earlier field of a frame, false when field 2 is.
    virtual bool IsFieldOneFirst() const = 0;
    // The output plays field by field (its field-play byte).
    virtual bool IsFieldPlay() const = 0;
    // The output plays the scene right now (it is on air and moving).
    virtual bool IsAnimating(const CSceneGraph& scene) const = 0;
    // A full clear: the output drops what it holds of the scene.
    virtual void ForgetScene(CSceneGraph& scene) = 0;
    // A node with a primitive left the scene: the output forgets the
    // primitive it tracks (whichever it is).
    virtual void ClearTrackedPrimitive() = 0;
    // The output's stencil has its eighth layer bit for masks (without it,
    // masking mode 2 works with seven layers and masks' second draws only
    // switch the stencil test off).
    virtual bool HasEighthStencilLayer() const { return true; }
    // The calling thread's mask resources of this output (masking mode 4);
    // null when the output has none.
    virtual IMaskResources* GetMaskResources() { return nullptr; }
    // The calling thread's filter-pass resources of this output; null
    // without a filter target.
    virtual IFilterResources* GetFilterResources() = 0;
    // The calling thread's object-texture back end of this output (targets,
    // canvas view context); null when the output makes no object textures.
    virtual IObjectTextureResources* GetObjectTextureResources() = 0;
    // The field the output is drawing now (0 a whole frame, 1 or 2).
    virtual int32_t GetCurrentField() const { return 0; }
    // The output renders off line (an export or a thumbnail): playback
    // events fire but never pause or loop; and whether that off-line render
    // is an export (an animation or movie being saved).
    virtual bool IsRenderingOffline() const { return false; }
    virtual bool IsExporting() const { return false; }
    // A frame drawn now is due on air next, on the output's clock: drawn
    // late, it is late on air (false: the output takes each frame as soon as
    // it is drawn, unpaced, or still has frames drawn ahead to show first).
    virtual bool PlaysInTime() const { return true; }
    // Renders one node of the scene alone into an image (the scene's node
    // capture, mode 2); `pbuffer` asks for the form that draws on the
    // calling thread's pbuffer context and takes the argument. The output's
    // result, 0 when it cannot capture.
    virtual int32_t CaptureNode(CSceneGraph& scene, CNode& node, int32_t mode, void* argument, bool pbuffer)
    {
        (void)scene;
        (void)node;
        (void)mode;
        (void)argument;
        (void)pbuffer;
        return 0;
    }

    // Draws a 3D template's node into a target of the template's own (sized
    // to its clip on this output, CFrameBuffer::RenderTemplateToFbo); false
    // when nothing was drawn, or the output draws no templates.
    virtual bool RenderTemplateToTarget(CNode& node, CFrameBufferObject& target)
    {
        (void)node;
        (void)target;
        return false;
    }

    // ---- what a primitive's editor drawing asks of the output ----
    // The canvas view that shows the output, while the output has a main
    // frame and a canvas view; null otherwise (no editor drawing then).
    virtual ICanvasEditorView* GetEditorView() = 0;

    // The output's error message (the last failure an operation on its
    // scene left for the operator); empty text clears it.
    virtual void SetErrorMessage(const QString& text) = 0;

    // Whether real-time playback on this output is limited to movies of 576
    // lines (a taller movie's open warns the operator); no output of ours is.
    virtual bool LimitsMovieHeight() const { return false; }

    // Where the output's canvas, through its camera as it stands at
    // `frame`, shows a point of the screen on the plane the query names:
    // mode 0 the left edge, 1 the centre, 2 the right edge, half-way up;
    // `plane` kProjectionRestPlane (the characters' rest depth of the
    // advanced text effect), `reserved` 0. The scene's X and Y of that
    // point; false for another query or a view that cannot show it.
    static constexpr int32_t kProjectionRestPlane = 5;
    virtual bool QueryProjection(int32_t mode, int32_t plane, int32_t reserved, int32_t frame, double* x, double* y)
    {
        (void)mode;
        (void)plane;
        (void)reserved;
        (void)frame;
        (void)x;
        (void)y;
        return false;
    }
};

} // namespace orvia
