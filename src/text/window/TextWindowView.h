#pragma once

// ITextWindowView: the view window a text window's engine window was created
// in (the canvas view), as the text window uses it: it is redrawn after
// content changes, its view angle (its GL context and projection) is applied
// around work that needs a context when the calling thread has none,. The canvas view implements it.

#include <cstdint>
#include <memory>

class CPrimitive;

namespace orvia {

class ITextWindowView
{
public:
    virtual ~ITextWindowView() = default;

    // Marks the view for redrawing.
    virtual void Invalidate() = 0;
    // Whether the view has a current view angle (a render context) to apply.
    virtual bool HasViewAngle() const = 0;
    // Applies (true) or releases (false) the view angle on the calling thread.
    virtual void ApplyViewAngle(bool apply) = 0;
    // Takes a primitive to delete on the user-interface thread (the message
    // WM_USER+190); false, leaving it to the caller, when it cannot.
    virtual bool PostDeletePrimitive(std::unique_ptr<CPrimitive>& primitive) { (void)primitive; return false; }
    // The view's marker-highlight flag: the left row-marker triangle under the
    // mouse is drawn highlighted only while it is set.
    virtual bool IsMarkerHighlightOn() const { return false; }
};

} // namespace orvia
