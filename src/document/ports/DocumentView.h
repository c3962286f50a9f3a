#pragma once

// IDocumentView: a view of the canvas document (the canvas view, the
// timeline, the keyframe graph, the scene tree and the all-scenes view). The
// document delivers its change notifications to every attached view except
// the sender, on the user-interface thread.
//
// A view attaches itself with CTimelineDoc::AddView and detaches before it
// dies (RemoveView). The hint's low word is the change code, its high word
// the code's argument; the object is the code's (usually a node, sometimes a
// CNodeList or a scene, see CanvasHints.h).

#include <cstdint>

class CSceneGraph;
class CWindow2D;

namespace orvia {

class ICanvasCommandTarget;
class IDocumentFrame;

class IDocumentView
{
public:
    virtual ~IDocumentView() = default;

    virtual void OnUpdate(IDocumentView* sender, uint32_t hint, void* object) = 0;
    // The canvas view answers true: the document caches it as its canvas view.
    virtual bool IsCanvasView() const { return false; }
    // The view's own part in the document's commands (the canvas view's);
    // null for a view that takes no part in them.
    virtual ICanvasCommandTarget* CanvasCommands() { return nullptr; }
    // The canvas view makes its render context current; false without one.
    virtual bool MakeContextCurrent() { return false; }
    // A message was read into `scene`: the view checks what its objects
    // refer to (clips, movies, fonts) and reports what is missing.
    virtual void VerifyLoadedScene(CSceneGraph& scene) { (void)scene; }
    // The canvas view: whether its render context is current on this
    // thread, and letting go of it.
    virtual bool IsContextCurrent() const { return false; }
    virtual void ReleaseContext() {}
    // The modified state of the scene the view shows changed: a view that
    // sits in a frame with a title shows the state there.
    virtual void OnModifiedChanged(bool modified) { (void)modified; }
    // The canvas document closes: the canvas view closes the clock and timer
    // dialog it has open. Views without such a dialog have nothing to close.
    virtual void DropClockDialog() {}
    // The document forgets its views (its close) or goes: a view that keeps
    // the document lets go of it, and must not detach from it afterwards.
    virtual void OnDocumentForgotten() {}
    // The frame the view sits in; null for a view without one.
    virtual IDocumentFrame* GetParentFrame() const { return nullptr; }
    // A scene of the document's outputs committed a new play state (posted
    // by the scene, heard here on the user-interface thread): the playout
    // page shows the play button anew. Other views have nothing to show.
    virtual void OnPlayStateApplied() {}
    // The canvas view shows or hides its text edit control, and runs its
    // start-up object insertion (asked by the output through the document).
    // Views without them have nothing to do.
    virtual void ShowEditControl(bool show) { (void)show; }
    virtual void RunStartupInsert() {}
    // The canvas view: whether it holds the keyboard focus, and the Delete
    // key pressed in it (true when the view took it). Other views never
    // hold the focus for the document's Delete.
    virtual bool HasKeyboardFocus() const { return false; }
    virtual bool OnDeleteKey() { return false; }
    // The canvas view: whether it has an active 2D text window (the
    // selected node's, unless text editing is locked). Other views have none.
    virtual bool HasActiveTextWindow() const { return false; }
    // The canvas view clears a text window's background (null: its active
    // text window's), each part (image, colour background) with a background
    // undo event of its own; how many events it added. Other views clear none.
    virtual int32_t EraseWindowBackground(CWindow2D* window) { (void)window; return 0; }
};

} // namespace orvia
