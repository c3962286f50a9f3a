#pragma once

// The ITV event control's "Timeline Add": a copy of an event joins the ITV
// event object of the canvas view's scene at the view's current frame,
// replacing the event held for that frame, with a key of "ITVEventType" at
// that frame, and the canvas document hears of it. A scene without an ITV
// event object gets one, named "ITVEvent", over the scene's whole length.
// Nothing happens without a view, a document, a scene, an active
// transformation of the object's node or an evaluable "ITVEventType".

class CITVEvent;
class CMfcglView;

namespace orvia::plugins {

// True when the event was added.
bool AddITVEventToTimeline(CMfcglView* view, const CITVEvent& event);

} // namespace orvia::plugins
