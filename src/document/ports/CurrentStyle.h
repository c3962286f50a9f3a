#pragma once

// ICurrentStyle: the style record the style editor works on (the style
// editor page of the attached style view, or the main frame's style editor,
// whose play-out page shows it). The canvas document hands it out as its
// current style (CTimelineDoc::GetCurrentStyle); a scene with events to show
// has message 1618 posted to the style's window through it. A read into
// another frame buffer resets the play-out page's dynamic buttons and holds
// the page's refresh while it makes that buffer current.
//
// Implemented by: CPlayoutPageStyle (ui/properties), the properties view's
// playout page

#include <cstdint>

class CSceneGraph;

namespace orvia {

class ICurrentStyle
{
public:
    virtual ~ICurrentStyle() = default;

    // Posts `message` to the style's window with the scene and the output's
    // number (the window handles it on the user-interface thread, so any
    // thread may call it).
    virtual void PostToWindow(uint32_t message, CSceneGraph& scene, int32_t outputNumber) = 0;
    // The play-out page's buttons of the outputs' scenes and transitions
    // are dropped, to be built again for the frame buffers as they are then.
    virtual void ResetDynamicButtons() = 0;
    // The page's refresh flag: while it is clear the page does not follow
    // the document's changes.
    virtual void SetRefresh(bool on) = 0;
};

} // namespace orvia
