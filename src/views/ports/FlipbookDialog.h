#pragma once

// IFlipbookDialog: the "Flipbook Region" dialog of the canvas view's
// flipbook commands: the first and last file of a numbered image run and
// the flipbook's options. "Loo&p" and "&Embed Image Data On Save" of a new
// flipbook start as the operator last left them (kept for the process);
// the properties of an existing one show its own.
//
// Implemented by: src/ui/dialogs/FlipbookRegionDialogs.h (CFlipbookRegionDialogs),
// installed at start-up. Without it the flipbook commands do nothing.

#include <QString>

class QWidget;

namespace orvia::views {

struct FlipbookRegion
{
    QString firstFile;
    QString lastFile;
    bool loop = false;
    bool embedImageData = false;
    bool ignorePauses = false;
    // Only taken while the pauses are ignored.
    bool playToEnd = false;
    bool compressImageData = false;
    // Two images a frame.
    bool fieldBased = false;
};

class IFlipbookDialog
{
public:
    virtual ~IFlipbookDialog() = default;

    // Shows the dialog on `region` (for a new flipbook its loop and embed
    // options are replaced by the kept ones); true with the operator's
    // values in `region` on OK, false and `region` as it was otherwise.
    virtual bool EditRegion(FlipbookRegion* region, bool newFlipbook, QWidget* parent) = 0;
};

} // namespace orvia::views
