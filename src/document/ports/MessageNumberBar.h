#pragma once

// IMessageNumberBar: the message-number bar of the canvas frame as the
// canvas document uses it: the number (or, in message-naming mode, the
// name) it shows, the path of the message the bar names, and the step to
// the next (or an earlier) message file of the message folder. The bar's
// owner installs it as a service (message/MessageNumberModel.h holds the
// bar's text and its search); without one, a record in naming mode goes to
// the numbered file and the name does not advance.

#include <QString>

#include <cstdint>

namespace orvia {

class IMessageNumberBar
{
public:
    virtual ~IMessageNumberBar() = default;
    // The bar shows the text (a number, or a name in naming mode).
    virtual void SetText(const QString& text) = 0;
    // The message folder and the bar's file name with ".orv".
    virtual QString GetMessagePath() const = 0;
    // True when the bar now names an existing message file.
    virtual bool NextFile(int32_t step) = 0;
    // The main frame's read-previous: the bar steps `count` files back
    // (searching downwards from a number that names no file); true when it
    // now names an existing message file.
    virtual bool PreviousFile(int32_t count) = 0;
    // What the operator has typed into the bar and not yet confirmed goes
    // to the document now (a read of the current number is about to start);
    // true when there was such text. A bar that cannot be typed into has none.
    virtual bool CommitTypedText() { return false; }
};

} // namespace orvia
