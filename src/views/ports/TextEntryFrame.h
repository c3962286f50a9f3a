#pragma once

// ITextEntryFrame: what the canvas view's typing needs of the main frame:
// its insert/overwrite state (handed to a text window's engine before every
// keystroke), the status panes "TRNS" (the keyboard's translation mode is on)
// and "LOCK" (the row-shift lock is on), and its legacy key-code table.
//
// The main window implements it and installs it as a service; without it
// the view types in insert mode and shows no pane.

#include <cstdint>

namespace orvia::views {

class ITextEntryFrame
{
public:
    virtual ~ITextEntryFrame() = default;
    // True while typed text goes in before the caret, false in overwrite mode.
    virtual bool IsInsertMode() const = 0;
    virtual void SetInsertMode(bool insert) = 0;
    // The "TRNS" pane is lit (on) or greyed.
    virtual void EnableTranslationPane(bool on) = 0;
    // The "LOCK" pane is lit (on) or greyed.
    virtual void EnableLockPane(bool on) = 0;
};

} // namespace orvia::views
