#pragma once

// The active canvas view's render context, borrowed for a scope: made
// current on the calling thread when the borrow starts and released again
// on every way out of the scope (a return, an exception), so no member
// leaves the view's context current behind it.

namespace orvia::automation {

class IElementCanvas;

class CCanvasContextBorrow
{
public:
    // The canvas the application installed.
    CCanvasContextBorrow();
    // `canvas` may be null: nothing is borrowed then.
    explicit CCanvasContextBorrow(IElementCanvas* canvas);
    ~CCanvasContextBorrow();
    CCanvasContextBorrow(const CCanvasContextBorrow&) = delete;
    CCanvasContextBorrow& operator=(const CCanvasContextBorrow&) = delete;

    // Whether the view's context is current for this scope.
    bool IsCurrent() const { return m_current; }
    // Whether there is an active canvas view (its context may still have
    // failed to become current).
    bool HasView() const { return m_hasView; }

private:
    IElementCanvas* m_canvas;
    bool m_hasView;
    bool m_current;
};

} // namespace orvia::automation
