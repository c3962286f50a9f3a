#pragma once

// IVideoCaptureDialog: the video capture dialog of the outputs' capture
// channel, as the frame-buffer manager opens it ("Video capture"): made on
// first use and moved to the place the main window keeps for it, then
// shown. The capture subsystem implements it and installs it as a service;
// without it there is no dialog to show. User-interface thread only.
//
// Implemented by: CVideoCaptureDialogRunner (ui/sdboard/).

namespace orvia {

class IVideoCaptureDialog
{
public:
    virtual ~IVideoCaptureDialog() = default;
    // Makes the dialog when there is none yet and moves it to the main
    // window's place for it; false when it cannot be made.
    virtual bool Prepare() = 0;
    virtual void Show() = 0;
    // The manager that opened it goes: the dialog's window is destroyed.
    virtual void Destroy() = 0;
    // The outputs changed (the hardware configuration closed): the dialog
    // reads its output's capture settings again.
    virtual void Refresh() {}
};

} // namespace orvia
