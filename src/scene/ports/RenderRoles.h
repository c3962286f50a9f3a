#pragma once

// What the render order and the render pass ask of primitives beyond the
// primitive base, in roles that the owning subsystems implement next to
// CPrimitive: the 3D template (ordering of its characters, the filter pass),
// the camera (its view frustum) and a light (selective lighting). The scene
// finds a role with a dynamic_cast; a primitive without it is treated as
// plainly as the role's comments say.
//
// Implemented by: the 3D text templates (ITemplateRenderRole: C3DTemplate)

#include <cstdint>

class CAnimationState;
class CPrimitive;

namespace orvia {

// A 3D template (type 24). Without the role a template orders its children
// with itself, is drawn as one piece, never goes through the filter pass
// and always passes its check.
class ITemplateRenderRole
{
public:
    virtual ~ITemplateRenderRole() = default;

    // The template's characters are ordered one by one in the z-map (the
    // template is then placed just before the first of them).
    virtual bool OrdersChildrenSeparately() const = 0;
    // The template draws all its characters itself in one draw.
    virtual bool DrawsAsOnePiece() const = 0;
    // The template is drawn after the others by the filter pass.
    virtual bool DrawsThroughFilterPass() const = 0;
    // The template's readiness check; a template that fails it is not drawn.
    virtual bool PassesCheck() const = 0;
    // Whether playback events may be keyed on the template's node.
    virtual bool CanKeyPlaybackEvents() const = 0;

    // ---- the filter pass (a template without these draws no alpha map) ----
    // Set while the template draws its alpha map; cleared for its colour draw.
    virtual void SetAlphaPass(bool on) { (void)on; }
    // The modelview matrix the template saved when it was last drawn; false
    // when it has none.
    virtual bool GetFilterModelview(double matrix[16]) const
    {
        (void)matrix;
        return false;
    }
    // The filter's strength handed to the alpha-map program.
    virtual float GetFilterValue() const { return 1.0f; }
    // Draws the template's characters for the alpha map (their third pass).
    virtual void DrawCharactersForAlphaMap() {}
};

// A camera: whether a primitive lies inside its view frustum, the current
// modelview matrix holding the primitive's transform.
class IViewFrustumRole
{
public:
    virtual ~IViewFrustumRole() = default;

    virtual bool IsInViewFrustum(CPrimitive& primitive) = 0;
};

// A text window (render category 16) as the render pass draws it: its pick
// flag (a window without it is not drawn in a picking pass) and the switch
// to the scene camera that some outputs ask for. Without the role a text
// window is always picked and keeps its own camera.
class ITextWindowRenderRole
{
public:
    virtual ~ITextWindowRenderRole() = default;

    virtual bool GetPickFlag() const = 0;
    // The two layout words the camera switch may change.
    virtual void GetLayoutWords(int32_t& first, int32_t& second) const = 0;
    virtual void SetLayoutWords(int32_t first, int32_t second) = 0;
    virtual void SetUseSceneCamera(bool use) = 0;
    // Lays the window out again after a camera switch.
    virtual void Refresh() = 0;
};

} // namespace orvia
