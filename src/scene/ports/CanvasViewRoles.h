#pragma once

// The canvas view as scene code reaches it: after a transform activation
// that the user sees, the view brings its transport (play controls, frame
// counter, timeline range) up to date with the newly active transform.
//
// The view is found through its owner: the frame buffer that shows the
// scene (its document view) or, without a frame buffer, the scene's canvas
// document. An owner implements ICanvasViewOwner next to ISceneOutput or
// ISceneDocument; scene code finds it with a dynamic_cast. An owner without
// the role, or without a view, is left alone: nothing is refreshed.
//
// The same owners lend the view's GL context to a thread that has none
// (the scene's auto-follow pass measures bounds with it).

namespace orvia {

class ITransportView
{
public:
    virtual ~ITransportView() = default;
    // Brings the transport controls up to date with the scene's state.
    virtual void UpdateTransportState() = 0;
};

class ICanvasViewOwner
{
public:
    virtual ~ICanvasViewOwner() = default;
    // The canvas view of the owner, or null while it has none.
    virtual ITransportView* GetCanvasTransportView() = 0;
    // Makes the GL context of the owner's canvas view current on the calling
    // thread, which has none, so that bounds can be computed there; false
    // (and nothing changed) without a view. ReleaseCanvasViewContext gives
    // the context back.
    virtual bool MakeCanvasViewContextCurrent() { return false; }
    virtual void ReleaseCanvasViewContext() {}
};

} // namespace orvia
