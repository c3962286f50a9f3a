#pragma once

// ISceneOutput: a frame buffer (one output channel) as the scene sees it.
// The output subsystem's frame buffers implement it. A scene keeps a default
// output and lets each playout thread bind its own for the duration of a pass
// (CSceneGraph::BindFrameBuffer); the scene never owns an output.

#include <cstdint>

class CNode;
class CPrimitive;
class CS;
class CSceneGraph;
class QString;

namespace orvia {

class ICanvasEditorView;
class IFilterResources;
class IMaskResources;
class IObjectTextureResources;

class ISceneOutput
{
public:
    virtual ~ISceneOutput() = default;

    // The N of "FB%d".
    virtual int32_t GetNumber() const = 0;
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
    virtual IFilterResources* GetFilterResources() { return nullptr; }
    // The calling thread's object-texture back end of this output (targets,
    // canvas view context); null when the output makes no object textures.
    virtual IObjectTextureResources* GetObjectTextureResources() { return nullptr; }
    // The field the output is drawing now (0 a whole frame, 1 or 2).
    virtual int32_t GetCurrentField() const { return 0; }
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

    // ---- what the render pass and the primitives' draw ask of the output
    // (the defaults answer for a plain output that shows one scene) ----
    // The output's word that switches the play bookkeeping of a pass off.
    virtual bool IsBookkeepingOff() const { return false; }
    // Event nodes are not drawn into this output.
    virtual bool ExcludesEvents() const { return false; }
    // The frame at which the triggers recorded by a pass fire.
    virtual int32_t GetCueFrame() const { return 0; }
    // The frame after the last one the scene rendered for the output.
    virtual void SetLastRenderedFrame(int32_t frame) { (void)frame; }
    // A node was drawn in the pass (its notification 6).
    virtual void NotifyNodeRendered(CNode* node) { (void)node; }
    // The output renders multisampled: the draw returns GL to this setting.
    virtual bool IsMultisampled() const { return true; }
    // The output keeps its own scene and shows this one now (the render
    // order then lets timeline controls and clips without a state draw).
    virtual bool ShowsOwnScene(const CSceneGraph& scene) const
    {
        (void)scene;
        return true;
    }
    // Text windows are drawn with the scene camera: the output asks for it,
    // or its current view angle is not the camera view.
    virtual bool WantsSceneCameraForText() const { return false; }
    // The output is in MultiFX mode: only MultiFX pages take part.
    virtual bool IsMultiFX() const { return false; }
    // The clip-render byte and the alternate mode that overrides it.
    virtual bool IsClipRender() const { return false; }
    virtual bool IsAlternateMode() const { return false; }
    // The matrix of the output's current view angle (16 doubles, column-major);
    // false when the output has none.
    virtual bool GetViewAngleMatrix(double matrix[16]) const { (void)matrix; return false; }
    // The canvas standard on which the output shows the scene; false when the
    // output keeps none.
    virtual bool GetCanvasStandard(const CSceneGraph& scene, CS* standard) const
    {
        (void)scene;
        (void)standard;
        return false;
    }

    // ---- what the timing of crawls, rolls and type-ons asks of the output ----
    // The output is a clone of another output (it has a clone parent).
    virtual bool IsClone() const { return false; }
    // The output's play-request switch.
    virtual bool IsPlayRequested() const { return false; }
    // The output is busy rendering.
    virtual bool IsRenderBusy() const { return false; }
    // The output's output-running switch.
    virtual bool IsOutputRunning() const { return false; }
    // The output draws fields (two passes a frame).
    virtual bool UsesFields() const { return false; }
    // The frame the output shows (on the scene's timeline).
    virtual int32_t GetDisplayFrame() const { return 0; }
    // The frame rate of the canvas view that shows the output; 0 without a view.
    virtual double GetViewFrameRate() const { return 0.0; }
    // The scene render flag of a scene: set, text windows draw front first
    // (backgrounds after the text, deferred characters last).
    virtual bool GetSceneRenderFlag(const CSceneGraph& scene) const { (void)scene; return true; }
    // A frame drawn twice: 1 while the frame buffer is in its record pass, 2
    // in its replay pass, 0 otherwise; and whether it is in a hardware or
    // software play run (its play-run flag).
    virtual int32_t GetFramePass() const { return 0; }
    virtual bool IsInPlayRun() const { return false; }
    // The output asks its text windows to lay out their text blocks again
    // (its re-layout request flag).
    virtual bool IsRelayoutRequested() const { return false; }
    // The output is a video-board output.
    virtual bool IsBoardOutput() const { return false; }
    // The output plays.
    virtual bool IsPlaying() const { return false; }

    // ---- what the scene's auto-follow list asks of the output ----
    // The output is in its special output mode: a scene is not enabled on
    // it when its auto-follow list is built.
    virtual bool IsSpecialOutputMode() const { return false; }
    // Enables the scene's primitives of the render categories `mask` at the
    // output's present frame, so that their bounds are current before the
    // followers are placed. A plain output has no present frame of its own:
    // it enables nothing.
    virtual void EnableScene(CSceneGraph& scene, int32_t mask)
    {
        (void)scene;
        (void)mask;
    }
    // Makes the GL context of the output's canvas view current on the
    // calling thread, which has none, for bounds computations; false (and
    // nothing changed) without a view. ReleaseViewContext gives it back.
    virtual bool MakeViewContextCurrent() { return false; }
    virtual void ReleaseViewContext() {}

    // ---- what a primitive's editor drawing asks of the output ----
    // The canvas view that shows the output, while the output has a main
    // frame and a canvas view; null otherwise (no editor drawing then).
    virtual ICanvasEditorView* GetEditorView() { return nullptr; }

    // The output's error message (the last failure an operation on its
    // scene left for the operator); empty text clears it.
    virtual void SetErrorMessage(const QString& text) { (void)text; }
};

} // namespace orvia
