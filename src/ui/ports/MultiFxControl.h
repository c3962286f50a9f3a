#pragma once

// IMultiFxControl: the multi-effect control dialog, whose place the main
// window stores as "MultiFX Control" (shown) and restores (the stored
// top-left, else 800, 150; the dialog keeps its size).
//
// Installed with the board tools at the main window's hardware set-up;
// without it there is no dialog: nothing is stored or placed.
//
// Implemented by: ui/sdboard/MultiFxDlg.h (CMultiFxDlg)

class QWidget;

namespace orvia::ui {

class IMultiFxControl
{
public:
    virtual ~IMultiFxControl() = default;
    // The dialog (a top-level window); null when it is not made.
    virtual QWidget* MultiFxDialog() = 0;
};

} // namespace orvia::ui
