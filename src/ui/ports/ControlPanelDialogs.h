#pragma once

// IControlPanelDialogs: the dialogs of the control-panel device whose
// places the main window keeps: the video-capture dialog ("LE Video
// Capture") and the squeeze quick-key dialog ("Squeeze Quick Keys"), both
// top-level windows stored by "save all" and placed from their records when
// the device shows them.
//
// A service of the control-panel device; without it there are no such
// dialogs: nothing is stored or placed.
//
// Implemented by: src/ui/sdboard/BlixPanel.h (the squeeze quick keys and the
// video-capture dialog)

class QWidget;

namespace orvia::ui {

class IControlPanelDialogs
{
public:
    virtual ~IControlPanelDialogs() = default;
    // Null when the device has not made the dialog.
    virtual QWidget* VideoCaptureDialog() = 0;
    virtual QWidget* SqueezeQuickKeysDialog() = 0;
};

} // namespace orvia::ui
