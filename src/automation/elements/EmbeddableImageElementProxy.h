#pragma once

// CEmbeddableImageElementProxy: the element proxy of a picture-like
// element (a 2D image, a flipbook, a movie) that may live inside a 2D text
// window. Inside a window the picture is shown by one of the window's
// image elements, found through the window's embedded-object entry that
// holds the picture; its rectangle is that element's, in output pixels.
//
// Its name is the name of the picture's own node: a picture inside a text
// window has none, so it reads an empty name and a rename changes nothing
// (the window's node keeps its name). Update refreshes the picture's
// element in its window before the canvas is drawn.
//
// The picture is reached through its node's liveness token (inside a
// window, the window's node's): once the window no longer embeds it the
// proxy answers "invalid item".

#include "automation/elements/EmbeddableElementProxy.h"

namespace orvia::automation {

class CEmbeddableImageElementProxy : public CEmbeddableElementProxy
{
public:
    CEmbeddableImageElementProxy(CPrimitive* primitive, CNode* node) : CEmbeddableElementProxy(primitive, node) {}

    const char* ClassName() const override { return "CEmbeddableImageElementProxy"; }

    CDispatchObject* Rect() override;
    Variant GetName() override;
    void SetName(const Variant& name) override;
    void Update() override;

protected:
    CMyElementObj* GetEmbeddedElement(CWindow2D& window) const override;
};

} // namespace orvia::automation
