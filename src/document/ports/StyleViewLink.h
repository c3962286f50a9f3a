#pragma once

// IStyleView: the style editor's view attached to the canvas document (the
// style document and its views). While one is attached, every change
// notification of the canvas document also reaches the style document's
// views (except when the style view sent it), and when the canvas closes
// the style document applies its own text style again and refreshes its
// views.
//
// Handed to the document with CTimelineDoc::SetStyleView by the style
// document each time the open canvas document changes.
//
// Implemented by: ui/properties/StyleView (CStyleView)

#include <cstdint>

namespace orvia {

class ICurrentStyle;
class IDocumentView;

class IStyleView
{
public:
    virtual ~IStyleView() = default;

    // The style document's views hear the canvas document's notification.
    virtual void OnCanvasUpdate(IDocumentView* sender, uint32_t hint, void* object) = 0;
    // The canvas document closes.
    virtual void ReapplyOwnStyle() = 0;
    // The style record of the view's style editor; null when the view is
    // not one that edits a style.
    virtual ICurrentStyle* GetCurrentStyle() = 0;
};

} // namespace orvia
