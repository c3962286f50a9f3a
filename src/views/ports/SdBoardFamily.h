#pragma once

// ISdBoardFamily: the older SD board family's part in the canvas view: the
// squeezeback dialog the view makes at its creation (and lets go of when it
// goes), the board object's locked memory and memory manager, which go with
// the view, and the squeezeback designer the view's command opens.
//
// A service of that board family's subsystem while its boards are in use;
// (src/ui/sdboard/SqueezebackFamily.h); without it the view has no squeezeback dialog, no board
// memory to let go of and no squeezeback device: the designer's command is
// greyed.
//
// Implemented by: src/ui/sdboard/SqueezebackFamily.h

class CMfcglView;

namespace orvia::views {

class ISdBoardFamily
{
public:
    virtual ~ISdBoardFamily() = default;
    virtual void CreateSqueezebackDialog(CMfcglView& view) = 0;
    // The view goes: its squeezeback dialog goes, and the board object
    // releases its locked memory and deletes its memory manager.
    virtual void ReleaseView(CMfcglView& view) = 0;
    // The frame-buffer manager has a buffer that supports squeezeback.
    virtual bool HasSqueezebackBuffer() const = 0;
    // The squeezeback designer, shown modally while the main frame has its
    // squeezeback device, then gone.
    virtual void RunSqueezebackDesigner(CMfcglView& view) = 0;
};

} // namespace orvia::views
