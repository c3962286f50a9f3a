#pragma once

// IOutputRenderState: what the scene's render pass and the primitives' draw
// ask of the output they draw into (bookkeeping, events, cue frame, view
// angle, canvas standard, multisampling, clip render). The defaults answer
// for a plain output that shows one scene. Part of ISceneOutput.

#include <cstdint>

class CNode;
class CS;
class CSceneGraph;

namespace orvia {

class IOutputRenderState
{
public:
    virtual ~IOutputRenderState() = default;

    // The output's word that switches the play bookkeeping of a pass off.
    virtual bool IsBookkeepingOff() const { return false; }
    // Event nodes are not drawn into this output.
    virtual bool ExcludesEvents() const { return false; }
    // The frame at which the triggers recorded by a pass fire.
    virtual int32_t GetCueFrame() const = 0;
    // The frame after the last one the scene rendered for the output.
    virtual void SetLastRenderedFrame(int32_t frame) { (void)frame; }
    // A node was drawn in the pass (its notification 6).
    virtual void NotifyNodeRendered(CNode* node) { (void)node; }
    // The output renders multisampled: the draw returns GL to this setting.
    virtual bool IsMultisampled() const { return true; }
    // Full-scene anti-aliasing is on for the output (the setting that objects
    // anti-aliased as their output channel says follow).
    virtual bool IsAntialiased() const { return false; }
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
    // The resolution record of the output's current message becomes
    // `standard`; false when there is no current message to take it.
    virtual bool SetCurrentItemResolution(const CS& standard)
    {
        (void)standard;
        return false;
    }
    // The viewport the output draws its current view angle in (x, y, width,
    // height); false when it keeps none (the GL viewport of the drawing
    // stands).
    virtual bool GetViewAngleViewport(int32_t viewport[4]) const
    {
        (void)viewport;
        return false;
    }
    // The canvas the output's messages are laid out on (the editor's canvas,
    // in whose pixels objects give their sizes); false when the output shows
    // its messages on its own raster.
    virtual bool GetLayoutCanvas(CS* standard) const
    {
        (void)standard;
        return false;
    }
};

} // namespace orvia
