#pragma once

// ITextWindowView: the view window a text window's engine window was created
// in (the canvas view), as the text window uses it: it is redrawn after
// content changes, its view angle (its GL context and projection) is applied
// around work that needs a context when the calling thread has none, and its
// frame-buffer object takes the measuring render of a just-loaded window. The
// canvas view and the frame buffers' text views implement it.

#include "text/engine2d/EngineTypes.h"

#include <cstdint>
#include <memory>

class CGDIScroll;
class CLegacyRowBased;
class CNode;
class CPrimitive;
class CWindow2D;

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
    // UWM_DELETE_PRIMITIVE); false, leaving it to the caller, when it cannot.
    virtual bool PostDeletePrimitive(std::unique_ptr<CPrimitive>& primitive) { (void)primitive; return false; }
    // The view's marker-highlight flag: the left row-marker triangle under the
    // mouse is drawn highlighted only while it is set.
    virtual bool IsMarkerHighlightOn() const { return false; }
    // Binds the view's frame-buffer object on the calling thread's context
    // (it is pushed on the binding stack); false when the view has none, and
    // nothing is bound then.
    virtual bool BindFrameBufferObject() { return false; }
    // Pops the view's frame-buffer object and binds the one below again.
    virtual void UnbindFrameBufferObject() {}
    // The editing scroll bars of the text windows made in this view: the view
    // shows a scroll-bar widget for each bar as the bar says (place, range,
    // position, line and page steps, shown) and is told after every change;
    // the widget hands the user's scroll actions to CGDIScroll::HScroll or
    // VScroll. A removed bar is gone once RemoveScrollBar returns; a view that
    // goes away first calls CGDIScroll::Detach on every bar it shows.
    virtual void UpdateScrollBar(CGDIScroll& bar) { (void)bar; }
    virtual void RemoveScrollBar(CGDIScroll& bar) { (void)bar; }
    // The program-wide switch that lets editing scroll bars show (on unless changed).
    virtual bool ScrollBarsEnabled() const { return true; }
    // Lays the window out for its node when the node plays another
    // transformation than its scene's set (the view places it itself);
    // whether it could. A view without such a placement answers true.
    virtual bool LayOutForNode(CWindow2D& window, CNode& node)
    {
        (void)window;
        (void)node;
        return true;
    }
    // After a template field of the window changed: with advanced text
    // effects on, the effect nodes of that template (of every element for
    // null) are made as needed and go into the window's scene, so that new
    // characters animate too (TextWindowView.cpp).
    virtual void RefreshTextFXNodes(CWindow2D& window, CLegacyRowBased* rowBased);
    // A template element's own node gives way to its characters' nodes: the
    // view takes it out of the scene it shows (TextWindowView.cpp).
    virtual void DropNodeFromScene(CWindow2D& window, CNode& node);
    // An event number that text reached on the playout thread, to be fired
    // on the user-interface thread; false when the view cannot take it (the
    // window then fires it at once).
    virtual bool PostFrameEvent(int32_t event)
    {
        (void)event;
        return false;
    }

    // ---- what the editing frame of a selected text window reads ----
    // The view's client rectangle, pixels (empty while the view has no size).
    virtual engine2d::Rect32 GetClientRect() const { return {}; }
    // Whether keyboard focus lets the window edit with its selection mode:
    // the focus is on the view, on its frame window, or nowhere.
    virtual bool HasEditingFocus() const { return true; }
    // Whether the program's foreground window has this title (compared
    // without regard to case); the view answers for the dialogs it opens.
    virtual bool IsForegroundWindowTitled(const char* title) const { (void)title; return false; }
    // The view's last mouse point (view pixels) and its mouse-button flags
    // (bit 0: the left button is down).
    virtual engine2d::Point32 GetLastMousePoint() const { return {}; }
    virtual uint32_t GetMouseButtonFlags() const { return 0; }
    // The height of a window caption bar, pixels.
    virtual int32_t GetCaptionHeight() const { return 23; }
    // The program's restricted editing mode, and the access level of the
    // window's node in it (only levels below 3 may be edited there).
    virtual bool IsRestrictedEditing() const { return false; }
    virtual int32_t GetNodeAccessLevel(const CPrimitive& primitive) const { (void)primitive; return 0; }
};

} // namespace orvia
