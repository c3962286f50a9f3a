#pragma once

// CFullScreenTextCapture: while the canvas's current scene has its
// full-screen 2D text switch on, a capture of a text-window field shows
// its window expanded over the whole canvas: the window's node is selected,
// the view's "Expand 2D Window to Full Screen" runs (one step of the
// document's history) and the node's transparency at the view's frame is
// set to 0 for the capture. Restore (or the end of the scope) undoes the
// step and writes the transparency back.

#include <cstdint>

class CNode;

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

class IActiveCanvasView;

class CFullScreenTextCapture
{
public:
    // Nothing changes without a view, without a current scene whose switch
    // is on, for an element that is no text-window field, for a window that
    // is already full screen or has no node, or when the view's command
    // does not expand it.
    CFullScreenTextCapture(IActiveCanvasView* view, CDispatchObject* element);
    ~CFullScreenTextCapture();
    // Whether the window was expanded (and is not yet restored).
    bool Expanded() const { return m_node != nullptr; }
    void Restore();

    CFullScreenTextCapture(const CFullScreenTextCapture&) = delete;
    CFullScreenTextCapture& operator=(const CFullScreenTextCapture&) = delete;

private:
    bool Expand(CDispatchObject* element);

    IActiveCanvasView* m_view = nullptr;
    CNode* m_node = nullptr; // held while expanded
    double m_savedTransparency = 0.0;
};

} // namespace orvia::automation
