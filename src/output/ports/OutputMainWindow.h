#pragma once

// IOutputMainWindow: the main window as a frame buffer and its scene
// managers tell it what happened to their messages: scenes added to an
// output (UWM_SCENES_ADDED), a message back on the canvas
// (UWM_ITEM_BACK_TO_CANVAS) or dropped from the output (UWM_ITEM_DROPPED),
// and the read of a message onto the canvas (UWM_READ_MESSAGE:
// by the number in the argument, or by the file the text names; a loading
// scene list and the buffer's own read send it). The main frame
// implements it and installs it as a service; without one the frame buffer
// only logs the message.
//
// It is also the application's side of two announcements of the frame buffer
// manager: all outputs are about to stop (the main frame is posted its stop
// command, ID_STOP, as an accelerator's), and a new output frame rate for every
// window that follows the canvas's time (UWM_FRAME_RATE_CHANGED). A frame buffer's
// stream errors are reported to it as well.
//
// Calls come from the user-interface thread (the read of a scene list) and
// from the output's play thread (the notices); an implementation answers the
// notices without waiting for another thread, so a play is never held up.

#include "platform/messaging/MessageNumbers.h"

#include <QString>

#include <cstdint>

namespace orvia {

class CFrameBuffer;
class CPlayItem;

class IOutputMainWindow
{
public:
    virtual ~IOutputMainWindow() = default;
    // Message `message` of frame buffer `number` about `item` (may be null)
    // with its argument (the message number of a read, else 0) and text; the
    // main window's answer (0 for a notice it ignores).
    virtual intptr_t SendOutputMessage(int32_t number, uint32_t message, int32_t argument, CPlayItem* item,
                                       const QString& text) = 0;
    // All outputs are stopping (the manager's StopAllOutputs, before its
    // buffers stop): queued to the main frame, never waited for.
    virtual void NotifyOutputsStopping() = 0;
    // The outputs' frame rate is now `framesPerSecond`: every registered time
    // window is told, before this returns.
    virtual void AnnounceFrameRate(float framesPerSecond) = 0;
    // The main window's stream-error report for `buffer`: it keeps the code
    // and shows it as the buffer's error message (positive: a stream error
    // of that output at the time; negative: a transfer's; 0 clears the
    // buffer's and its alternate buffer's message). `post`: the displayed
    // state of the outputs is to be refreshed.
    virtual void ReportStreamError(int32_t code, bool post, CFrameBuffer& buffer) = 0;
    // The buffer's row of the message status bar shows a change of `kind`
    // (0 the canvas message, 1 the output's, 2 the output cleared); false
    // when nothing showed it. Any thread; never waits for another.
    virtual bool UpdateOutputView(CFrameBuffer& buffer, int32_t kind)
    {
        (void)buffer;
        (void)kind;
        return false;
    }
    // A cut transition starts: the main window repaints its output window
    // at once, when it holds one; false when it holds none (the main window
    // of this program has none yet). Never waits for another thread.
    virtual bool RepaintOutputWindow() { return false; }
    // A message only frame buffer `number` used was dropped from it: the
    // main window takes it over and deletes it on its own thread (where the
    // canvas view's render context can be current for its GL objects).
    // False when it does not take it: the frame buffer deletes it itself.
    // Any thread; never waits for another.
    virtual bool TakeReleasedItem(int32_t number, CPlayItem* item)
    {
        (void)number;
        (void)item;
        return false;
    }
    // A read-next is waiting for the message on air to play out (its wait
    // keeps serving the user interface, so a swap can come in meanwhile).
    // User-interface thread.
    virtual bool IsReadNextInProgress() const { return false; }
};

} // namespace orvia
