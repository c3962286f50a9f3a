#pragma once

// IMultiFxControl: the multi-effect control dialog, whose place the main
// window stores as "MultiFX Control" (shown) and restores (the stored
// top-left, else 800, 150; the dialog keeps its size).
//
// A service of the multi-effect subsystem; without it (not built yet) there
// is no dialog: nothing is stored or placed.
//
// Implemented by: the multi-effect subsystem, not built yet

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
