#pragma once

// ITextEditPropertyPage: the active text-edit property page (the text tools'
// page of the property bar), which keeps a pointer to the canvas view it
// types into and an input state of its own (a composition or a conversion
// that has not reached the text yet).
//
// A service of the text tools' property page; without it (not built yet)
// there is no page: nothing to reset or detach.
//
// Implemented by: the text tools' property page, not built yet

class CMfcglView;

namespace orvia::views {

class ITextEditPropertyPage
{
public:
    virtual ~ITextEditPropertyPage() = default;
    // The page drops its pending input state.
    virtual void ResetPendingInput() = 0;
    // The view goes: the page forgets it (when it is the page's view).
    virtual void DetachView(const CMfcglView& view) = 0;
};

} // namespace orvia::views
