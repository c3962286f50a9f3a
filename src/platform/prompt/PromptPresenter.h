#pragma once

// PromptPresenter: what shows a prompt to the user. The widgets layer
// implements it with a modal message box; tests use a fake. Both calls come
// on the user-interface thread only.
//
// What belongs to the presenter, not to the service: the box stays on top of
// every window; the canvas view's render context is let go while the box is
// up and made current again after it; the "Animation Ready" prompt opens
// where it was last closed (profile section "PromptPosition", "X" and "Y",
// ignored when the box would not fit on the screen) and its position is
// written back when it closes.

#include "platform/prompt/PromptRecord.h"

#include <cstdint>

namespace orvia {

// Added to the answer Present returns when the prompt has a check box
// (PromptRecord::checkBoxText) and the user ticked it.
inline constexpr int32_t kPromptCheckBoxTicked = 0x10000;

class PromptPresenter
{
public:
    virtual ~PromptPresenter() = default;

    // Shows the prompt (shownIcon, buttons, defaultButton, caption - the
    // application's title when empty) and returns the answer: the button
    // pressed, or the answer given to Dismiss. Runs a nested event loop, like
    // any modal box; messages keep being delivered meanwhile, so Present may
    // be entered again for another prompt before it returns.
    virtual int32_t Present(const PromptRecord& prompt) = 0;

    // Closes the prompt that Present shows for `promptId` (its opener closed
    // it), so that Present returns `answer`. Comes from inside Present's
    // loop; a prompt that is no longer shown is ignored.
    virtual void Dismiss(uint64_t promptId, int32_t answer) = 0;
};

} // namespace orvia
