#pragma once

// IFrameWindow: the main frame's window as its read, transfer and play
// operations and the canvas view see it: status pane 0, coloured status
// texts, the position pane, the modeless
// error window of a failed read, the application's modal state and a
// repaint of the whole window. The
// main window implements it and installs it as a service.
//
// Without the service the texts go to the log: status texts on channel
// "StatusText" (level 3), error texts on channel "MessageBox" (level 3), and
// no modal prompt is ever open.

#include <QString>

#include <cstdint>

namespace orvia {

class IFrameWindow
{
public:
    virtual ~IFrameWindow() = default;

    // Status pane 0.
    virtual void ShowStatusMessage(const QString& text) = 0;
    // A status text in a colour (0x00BBGGRR; 0 the default colour).
    virtual void SetStatusText(const QString& text, uint32_t colour) = 0;
    // The position pane (the canvas view's readings of its mouse tools) in a
    // colour (0x00BBGGRR; 0 the pane's own colour).
    virtual void SetPositionText(const QString& text, uint32_t colour) = 0;
    // Closes the error window of an earlier read, if any.
    virtual void CloseErrorMessage() = 0;
    // Shows the text in a new modeless error window (closing the previous one).
    virtual void ShowErrorMessage(const QString& text) = 0;
    // A modal prompt of the application is open.
    virtual bool IsModalPromptOpen() const = 0;
    // The window is in play-out mode (editing is locked).
    virtual bool IsPlayoutMode() const = 0;
    // The whole window, its background too, is drawn again (after the
    // preference pages changed what it shows). A window that redraws itself
    // on every change has nothing more to do.
    virtual void RepaintWhole() {}
    // The performance meter's two status panes are shown or taken away, the
    // bar laid out again when `relayout`. A window without a status bar has
    // no meter.
    virtual void ShowPerformanceMeter(bool show, bool relayout)
    {
        (void)show;
        (void)relayout;
    }
    // An output's status or error text changed (`statusText`: the status
    // text): the panes that show them are drawn again.
    virtual void RefreshOutputStatus(bool statusText) { (void)statusText; }
};

} // namespace orvia
