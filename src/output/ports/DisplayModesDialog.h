#pragma once

// IDisplayModesDialog: the dialog in which the operator picks the mode of a
// GPU output's display (its usable modes, the current one selected), opened
// by the output's advanced settings when no vendor panel runs for it. The
// user-interface subsystem implements it and the application installs it;
// without it the advanced settings open nothing.
//
// Run blocks the calling (user-interface) thread until the dialog closes;
// true when the operator chose a mode and the display took it.

namespace orvia {

namespace Output {
class Display;
}

class IDisplayModesDialog
{
public:
    virtual ~IDisplayModesDialog() = default;
    virtual bool Run(Output::Display& display, void* parent) = 0;
};

} // namespace orvia
