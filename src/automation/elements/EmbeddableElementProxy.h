#pragma once

// CEmbeddableElementProxy: the element proxy of something that may live
// inside a 2D text window (a picture, a flipbook, a movie, a template
// field). When it does, Move places it within the window, in the window's
// own units, instead of keying its node; elsewhere it moves as any element.
//
// The window is the primitive of the element's node, found at each call
// through the node's liveness token, never kept.

#include "automation/elements/ElementProxy.h"

class CMyElementObj;
class CWindow2D;

namespace orvia::automation {

class CEmbeddableElementProxy : public CElementProxy
{
public:
    CEmbeddableElementProxy(CPrimitive* primitive, CNode* node) : CElementProxy(primitive, node) {}

    const char* ClassName() const override { return "CEmbeddableElementProxy"; }

    // In a window: the target (x, y) in output pixels over the window's
    // scale factors; relative, that pair is the offset. The element lands
    // on the target; TRUE when it moved. `frame` plays no part there.
    bool Move(int32_t x, int32_t y, int32_t frame, bool relative) override;

protected:
    // The object of the window's text engine that shows this element; null
    // when the window shows it nowhere. Called with the element reached.
    virtual CMyElementObj* GetEmbeddedElement(CWindow2D& window) const = 0;
    // The window the element lies in; null when its node holds none.
    // Called with the element reached.
    static CWindow2D* EmbeddingWindow(CNode* node);
};

} // namespace orvia::automation
