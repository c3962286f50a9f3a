#pragma once

// IFontBar: the font bar (the font dialog bar) as the main window's creation
// makes it: the font bar's subsystem builds the bar with the main window as
// owner; the window docks it at the top, after "Pelmar Tools" and before
// the "Frame Buffer Toolbar" (floating instead while the program runs under
// automation), and the strict plug-in layout floats it hidden first of the
// four bars. The window's creation fails when the bar cannot be made.
//
// A service of the font bar's subsystem (src/ui/FontDlgBarMaker.h); without it the
// main window has no font bar and its creation goes on without one.
//
// Implemented by: CFontDlgBarMaker (ui/FontDlgBarMaker.h)

class QToolBar;
class QWidget;

namespace orvia::ui {

class IFontBar
{
public:
    virtual ~IFontBar() = default;
    // The new bar, owned by `owner`; null when it cannot be made.
    virtual QToolBar* CreateFontBar(QWidget* owner) = 0;
};

} // namespace orvia::ui
