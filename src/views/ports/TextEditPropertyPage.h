#pragma once

// ITextEditPropertyPage: the active text-edit property page (the text tools'
// page of the property bar), which keeps a pointer to the canvas view it
// types into and an input state of its own (a composition or a conversion
// that has not reached the text yet).
//
// A service of the text tools' property page, installed at start-up; without
// it (tools, tests) there is no page: nothing to reset, detach, mask, load
// or type into.
//
// Implemented by: orvia::ui::CTextEditPropPage (src/ui/texttools/)

#include <QString>

#include <cstdint>

class C3DTemplate;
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
    // The page's notifications of its field (change 0x1, selection change
    // 0x80000): the bits of `clear` go off and the mask it had is answered;
    // SetEventMask puts a mask back.
    virtual uint32_t ModifyEventMask(uint32_t clear) = 0;
    virtual void SetEventMask(uint32_t mask) = 0;
    // The page edits the template's text from now on (its field takes the
    // template's text). `update` is false for a template just inserted.
    virtual void LoadTemplate(C3DTemplate& active, bool update) = 0;
    // The field's selection replaced by the text as if typed (the template's
    // text changes with it); not an undo step of the field.
    virtual void ReplaceSelection(const QString& text) { (void)text; }
    // A key message (WM_KEYDOWN with a virtual key: the arrows, Insert,
    // Delete, Backspace) handed to the field; the template takes the caret
    // it leaves.
    virtual void ForwardKey(uint32_t message, uintptr_t key, intptr_t data)
    {
        (void)message;
        (void)key;
        (void)data;
    }
    // The template's text loaded into the field again; with
    // kLoadWithSelection the text's selection becomes the field's.
    static constexpr uint32_t kLoadWithSelection = 0x1;
    virtual void LoadRichText(C3DTemplate& active, uint32_t flags)
    {
        (void)active;
        (void)flags;
    }
    // The field takes text right to left.
    virtual bool IsRightToLeftEntry() const { return false; }
};

} // namespace orvia::views
