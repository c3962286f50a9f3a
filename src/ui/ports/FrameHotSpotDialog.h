#pragma once

// IFrameHotSpotDialog: the hot-spot half of the main frame's modeless
// dialogs (the colour picker's half is ui/ports/FrameDialogs.h). The main
// window's creation makes the dialog hidden, with the main window as owner,
// and fails when it cannot be made.
//
// A service; without it the main frame has no hot-spot dialog and its
// creation goes on without it.
//
// Implemented by: the touch subsystem (src/touch/dialogs/)

class QWidget;

namespace orvia::ui {

class IFrameHotSpotDialog
{
public:
    virtual ~IFrameHotSpotDialog() = default;
    // The hot-spot dialog, made hidden; false when it cannot be made.
    virtual bool CreateHotSpotDialog(QWidget* owner) = 0;
};

} // namespace orvia::ui
