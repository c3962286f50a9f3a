#pragma once

// IClipFileWindows: the clip-file view's frame, whose place the main window
// keeps as "Clip File" (the record rewritten afresh by "save all"; the view
// is always 196 x 570, by default at the main frame's right edge).
//
// A service of the clip control panels; without it there is
// no clip-file view: nothing is stored or placed.
//
// Implemented by: the clip control panels' document type (src/ui/clipdevices/ClipPanelTemplate.h)

class QMdiSubWindow;

namespace orvia::ui {

class IClipFileWindows
{
public:
    virtual ~IClipFileWindows() = default;
    // The frame of the first clip-file view; null when none is open.
    virtual QMdiSubWindow* ClipFileFrame() = 0;
    // Message 1198 to every open panel: each has the main window place its
    // frame again (after a profile brought other window places).
    virtual void RepositionPanels() = 0;
};

} // namespace orvia::ui
